#include "FormClassRegistry.h"

#include <map>

namespace {

// Built on first use: registrations run while other translation units are still being initialised.
std::map<QString, QString>& Registry() {
    static std::map<QString, QString> registry;
    return registry;
}

} // namespace

TFormClassRegistration::TFormClassRegistration(const QString& ClassName, const QString& AccessData) {
    Registry()[ClassName] = AccessData;
}

QStringList RegisteredFormClasses() {
    QStringList names;
    for (const auto& [name, data] : Registry())
        names.append(name);
    return names;
}

QString FormClassAccessData(const QString& ClassName) {
    const auto found = Registry().find(ClassName);
    return found == Registry().end() ? QString() : found->second;
}

#include "SensitiveParams.h"

#include <QRegularExpression>
#include <utility>

namespace {

// Every procedure that carries a code or token belongs here.
constexpr std::pair<const char*, int> kSensitiveParams[] = {
    {"QLWU VALIDSIG", 1},   // the electronic signature code, enciphered
    {"PEK SIGN RECORD", 2}, // the same code, for every note signed
};

} // namespace

bool IsSensitiveParam(const QString& RPCName, int ParamNumber) {
    for (const auto& [name, number] : kSensitiveParams)
        if (number == ParamNumber && RPCName == QLatin1String(name))
            return true;
    return false;
}

QString MaskStartupSecrets(const QString& Text) {
    static const QRegularExpression password(QStringLiteral("(SSHPW=)\\S*"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(Text).replace(password, QStringLiteral("\\1") + kMaskedValue);
}

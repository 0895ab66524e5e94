/*
 * Keeps the set of inspectable objects now alive and turns field values into the records a debug
 * view shows. Constructors and the destructor enter and remove the object's address under one
 * mutex, which IsLive also takes. The field builders mask secrets by field name, and a separate
 * list holds the registered type names.
 */
#include "Inspectable.h"

#include <mutex>
#include <unordered_set>

namespace {

// Guards the live set; the type list is accessed without it.
std::mutex gMutex;

std::unordered_set<const IInspectable*>& LiveSet() {
    static auto* live = new std::unordered_set<const IInspectable*>; // outlives every object
    return *live;
}

QStringList& Types() {
    static QStringList types;
    return types;
}

// Matches anywhere in the name and in any case, so "PostCode" counts as a secret too.
bool HoldsSecret(const QString& Name) {
    static const char* const kSecretWords[] = {"code", "handle", "token", "password", "phrase", "pw"};
    for (const char* word : kSecretWords)
        if (Name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

IInspectable::IInspectable() {
    const std::lock_guard lock(gMutex);
    LiveSet().insert(this);
}

// Delegates so that the copy enters its own address in the set.
IInspectable::IInspectable(const IInspectable&) : IInspectable() {}

IInspectable::~IInspectable() {
    const std::lock_guard lock(gMutex);
    LiveSet().erase(this);
}

bool IInspectable::IsLive(const IInspectable* Object) {
    const std::lock_guard lock(gMutex);
    return Object && LiveSet().count(Object) > 0;
}

TInspectedField InspectedValue(const QString& Name, const QString& Value) {
    // An empty secret stays empty, so the view still tells unset from set.
    return {Name, false, HoldsSecret(Name) && !Value.isEmpty() ? QStringLiteral("********") : Value, nullptr};
}

TInspectedField InspectedValue(const QString& Name, qint64 Value) {
    // Goes through the text overload, so a number in a field named like a secret is masked as
    // well.
    return InspectedValue(Name, QString::number(Value));
}

TInspectedField InspectedBool(const QString& Name, bool Value) {
    return {Name, false, Value ? QStringLiteral("True") : QStringLiteral("False"), nullptr};
}

TInspectedField InspectedObject(const QString& Name, const IInspectable* Object) {
    return {Name, true, QString(), Object};
}

QStringList InspectableTypes() {
    return Types();
}

void RegisterInspectableType(const QString& QualifiedName) {
    if (!Types().contains(QualifiedName))
        Types() += QualifiedName;
}

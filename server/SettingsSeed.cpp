/*
 * Reads the settings part of the demo seed from JSON and writes it to the store in two separate
 * steps. From checks the entries and builds plain values without touching the database, so a wrong
 * entry is reported before anything is written. ApplyTo then hands those values to SettingsStore
 * inside one transaction.
 */
#include "SettingsSeed.h"

#include "HalvoStore.h"
#include "SettingsStore.h"

#include "platform/Exception.h"

#include <QJsonArray>

namespace {

// Thrown by the readers below with the place and the reason only. From catches it and adds the
// file's path, so the readers need not carry the path along. It is no Exception, so a reader
// called outside that try block would let it slip past handlers of Exception.
struct BadEntry {
    QString Why;
};

QString NonEmptyText(const QJsonValue& value, const QString& where) {
    if (!value.isString() || value.toString().isEmpty())
        throw BadEntry{QStringLiteral("%1 must be a non-empty text").arg(where)};
    return value.toString();
}

QJsonArray OptionalArray(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = object.value(key);
    // Only an absent key counts as an empty list; an explicit null is not undefined and is refused
    // as no array.
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw BadEntry{QStringLiteral("%1.%2 must be an array").arg(where, key)};
    return value.toArray();
}

QList<SeedParameter> ReadParameters(const QJsonObject& object, const QString& where) {
    QList<SeedParameter> parameters;
    const QJsonArray array = OptionalArray(object, QStringLiteral("parameters"), where);
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = QStringLiteral("%1.parameters[%2]").arg(where).arg(i);
        // An entry that is no object becomes an empty one here and then fails the check for
        // "value".
        const QJsonObject entry = array[i].toObject();
        const QJsonValue value = entry.value(QStringLiteral("value"));
        // The value has to be a text but may be empty, unlike the name and the instance.
        if (!value.isString())
            throw BadEntry{QStringLiteral("%1 needs a text \"value\"").arg(at)};
        const QJsonValue instance = entry.value(QStringLiteral("instance"));
        parameters += SeedParameter{
            NonEmptyText(entry.value(QStringLiteral("name")), at + QStringLiteral(".name")),
            {instance.isUndefined() ? QStringLiteral("1") : NonEmptyText(instance, at + QStringLiteral(".instance")),
             value.toString()}};
    }
    return parameters;
}

SettingsSeed::UserSettings User(const QJsonObject& object, const QString& where) {
    SettingsSeed::UserSettings user;
    user.Duz = object.value(QStringLiteral("duz")).toInteger();
    const QJsonValue code = object.value(QStringLiteral("signatureCode"));
    // A user without the key keeps an empty code, which ApplyTo skips; a code that is present but
    // empty is an error.
    if (!code.isUndefined())
        user.SignatureCode = NonEmptyText(code, where + QStringLiteral(".signatureCode"));
    user.Developer = object.value(QStringLiteral("developer")).toBool(false);
    user.Parameters = ReadParameters(object, where);
    return user;
}

} // namespace

SettingsSeed SettingsSeed::From(const QJsonObject& root, const QString& path) {
    try {
        SettingsSeed seed;
        seed.Parameters = ReadParameters(root, QStringLiteral("the seed"));
        for (const QJsonValue& patch : OptionalArray(root, QStringLiteral("patches"), QStringLiteral("the seed")))
            seed.Patches += NonEmptyText(patch, QStringLiteral("patches"));
        const QJsonObject versions = root.value(QStringLiteral("serverVersions")).toObject();
        for (auto it = versions.begin(); it != versions.end(); ++it)
            seed.ServerVersions += {it.key(), NonEmptyText(it.value(), QStringLiteral("serverVersions.") + it.key())};
        const QJsonArray users = root.value(QStringLiteral("users")).toArray();
        for (qsizetype i = 0; i < users.size(); ++i)
            seed.Users += User(users[i].toObject(), QStringLiteral("users[%1]").arg(i));
        return seed;
    } catch (const BadEntry& bad) {
        // The place is built up on the way down: a bad name in the first parameter of the third
        // user reads "users[2].parameters[0].name must be a non-empty text".
        throw Exception(QStringLiteral("The demo seed %1 is wrong: %2").arg(path, bad.Why));
    }
}

// Signature codes and developer flags are written with UPDATE, which changes nothing for a user
// who has no row yet; this is why the users have to come first.
void SettingsSeed::ApplyTo(HalvoStore& store, int iterations) const {
    SettingsStore settings(store);
    store.InTransaction([&] {
        for (const SeedParameter& parameter : Parameters)
            settings.AddSystemParameter(parameter.Name, parameter.Entry);
        for (const QString& patch : Patches)
            settings.AddPatch(patch);
        for (const auto& [option, version] : ServerVersions)
            settings.SetServerVersion(option, version);
        for (const UserSettings& user : Users) {
            // Without this test an empty code would be hashed and stored like a real one.
            if (!user.SignatureCode.isEmpty())
                settings.SetSignatureCode(user.Duz, user.SignatureCode, iterations);
            settings.SetDeveloper(user.Duz, user.Developer);
            for (const SeedParameter& parameter : user.Parameters)
                settings.AddUserParameter(user.Duz, parameter.Name, parameter.Entry);
        }
    });
}

#include "DemoSeed.h"

#include "platform/Exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct BadSeed {
    QString Why;
};

QJsonValue Field(const QJsonObject& object, const QString& key, QJsonValue::Type type, const QString& where) {
    const QJsonValue value = object.value(key);
    if (value.type() != type)
        throw BadSeed{QStringLiteral("%1 needs \"%2\" of the right type").arg(where, key)};
    return value;
}

QString Text(const QJsonObject& object, const QString& key, const QString& where) {
    const QString text = Field(object, key, QJsonValue::String, where).toString();
    if (text.isEmpty())
        throw BadSeed{QStringLiteral("%1 has an empty \"%2\"").arg(where, key)};
    return text;
}

QStringList Texts(const QJsonArray& array, const QString& where) {
    QStringList texts;
    for (const QJsonValue& value : array) {
        if (!value.isString() || value.toString().isEmpty())
            throw BadSeed{QStringLiteral("%1 must hold non-empty texts").arg(where)};
        texts += value.toString();
    }
    return texts;
}

NewUser User(const QJsonObject& object, const QStringList& options, qsizetype index) {
    const QString where = QStringLiteral("users[%1]").arg(index);
    NewUser user;
    const QJsonValue duz = Field(object, QStringLiteral("duz"), QJsonValue::Double, where);
    user.Duz = duz.toInteger();
    if (user.Duz <= 0 || user.Duz != duz.toDouble())
        throw BadSeed{where + QStringLiteral(" needs a positive whole \"duz\"")};
    user.Name = Text(object, QStringLiteral("name"), where);
    user.AccessCode = Text(object, QStringLiteral("accessCode"), where);
    user.VerifyCode = Text(object, QStringLiteral("verifyCode"), where);
    user.VerifyExpired = object.value(QStringLiteral("verifyExpired")).toBool(false);
    user.Contexts = Texts(Field(object, QStringLiteral("contexts"), QJsonValue::Array, where).toArray(),
                          where + QStringLiteral(".contexts"));
    for (const QString& context : user.Contexts)
        if (!options.contains(context))
            throw BadSeed{QStringLiteral("%1 names the context \"%2\", which is not an option").arg(where, context)};
    return user;
}

} // namespace

DemoSeed DemoSeed::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the demo seed %1: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull())
        throw Exception(QStringLiteral("The demo seed %1 is not JSON: %2 at byte %3")
                            .arg(path, error.errorString())
                            .arg(error.offset));
    try {
        const QJsonObject root = document.object();
        DemoSeed seed;
        const QString where = QStringLiteral("the seed");
        seed.Options = Texts(Field(root, QStringLiteral("options"), QJsonValue::Array, where).toArray(),
                             QStringLiteral("options"));
        const QJsonArray users = Field(root, QStringLiteral("users"), QJsonValue::Array, where).toArray();
        for (qsizetype i = 0; i < users.size(); ++i) {
            if (!users[i].isObject())
                throw BadSeed{QStringLiteral("users[%1] must be an object").arg(i)};
            seed.Users += User(users[i].toObject(), seed.Options, i);
        }
        return seed;
    } catch (const BadSeed& bad) {
        throw Exception(QStringLiteral("The demo seed %1 is wrong: %2").arg(path, bad.Why));
    }
}

void DemoSeed::ApplyTo(HalvoStore& store) const {
    store.InTransaction([&] {
        for (const QString& option : Options)
            store.AddOption(option);
        for (const NewUser& user : Users)
            store.AddUser(user);
    });
}

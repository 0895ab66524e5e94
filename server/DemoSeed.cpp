/*
 * Reads the demo data from a JSON file into plain values and later writes them to a store. The
 * reading helpers throw BadSeed with the place of the mistake, and Load turns that into an
 * Exception that also names the file. Load must read options and divisions before users, because
 * each user's contexts and divisions are checked against them. ApplyTo then writes everything in
 * one transaction, and DescribeUsers works from the loaded values alone.
 */
#include "DemoSeed.h"

#include "IamStore.h"

#include "platform/Exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// Thrown by helpers that know the place in the seed but not the file. Load catches it and adds the
// path, so these helpers must run inside its try block.
struct BadSeed {
    QString Why;
};

// A missing key gives a value of type Undefined, which matches none of the types asked for, so
// absent and mistyped fields are refused alike.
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

// Never a null text: the store binds a null text as SQL NULL.
QString OptionalText(const QJsonObject& object, const QString& key, const QString& fallback = QStringLiteral("")) {
    // A value that is not a string counts as missing and gives the fallback, without an error.
    return object.value(key).toString(fallback);
}

qint64 PositiveWhole(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = Field(object, key, QJsonValue::Double, where);
    // toInteger gives 0 for a number that is not a whole 64-bit one, so 2.5 is refused as 0, and
    // -3 is refused as negative.
    const qint64 number = value.toInteger();
    if (number <= 0 || number != value.toDouble())
        throw BadSeed{QStringLiteral("%1 needs a positive whole \"%2\"").arg(where, key)};
    return number;
}

int OptionalCount(const QJsonObject& object, const QString& key, int fallback, const QString& where) {
    // The fallback is for an absent key only. A key that is present must hold a valid count, so 0,
    // null or "30" in quotes is refused, not replaced.
    if (!object.contains(key))
        return fallback;
    return static_cast<int>(PositiveWhole(object, key, where));
}

ServerInfo ServerFrom(const QJsonObject& object) {
    const QString where = QStringLiteral("server");
    ServerInfo info;
    // A seed without "server" arrives here as an empty object; the names and counts then keep the
    // defaults that ServerInfo itself sets.
    info.Name = OptionalText(object, QStringLiteral("name"), info.Name);
    info.Volume = OptionalText(object, QStringLiteral("volume"), info.Volume);
    info.Uci = OptionalText(object, QStringLiteral("uci"), info.Uci);
    info.Domain = OptionalText(object, QStringLiteral("domain"), info.Domain);
    info.Production = object.value(QStringLiteral("production")).toBool(false);
    info.BrokerTimeOutSeconds =
        OptionalCount(object, QStringLiteral("brokerTimeOutSeconds"), info.BrokerTimeOutSeconds, where);
    // The lines are read directly and not through Texts, which would refuse the blank lines an
    // introduction may contain.
    if (object.contains(QStringLiteral("introText")))
        for (const QJsonValue& line : Field(object, QStringLiteral("introText"), QJsonValue::Array, where).toArray())
            info.IntroText += line.toString();
    info.VerifyCodeHelp = OptionalText(object, QStringLiteral("verifyCodeHelp"));
    info.LockOutAttempts = OptionalCount(object, QStringLiteral("lockOutAttempts"), info.LockOutAttempts, where);
    info.LockOutSeconds = OptionalCount(object, QStringLiteral("lockOutSeconds"), info.LockOutSeconds, where);
    info.HandleSeconds = OptionalCount(object, QStringLiteral("handleSeconds"), info.HandleSeconds, where);
    return info;
}

Division DivisionEntry(const QJsonObject& object, qsizetype index) {
    const QString where = QStringLiteral("divisions[%1]").arg(index);
    return Division{PositiveWhole(object, QStringLiteral("ien"), where), Text(object, QStringLiteral("name"), where),
                    Text(object, QStringLiteral("station"), where)};
}

// Reads a user's divisions, each of which must be among those the seed lists. A user without
// "divisions" gets an empty list. Mistakes are reported with both positions, counted from 0, such
// as "users[0].divisions[1]".
QList<UserDivision> UserDivisions(const QJsonObject& object, const QList<Division>& divisions, const QString& where) {
    QList<UserDivision> chosen;
    const QJsonArray array = object.value(QStringLiteral("divisions")).toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = QStringLiteral("%1.divisions[%2]").arg(where).arg(i);
        // An entry that is not an object becomes an empty one here and is then refused for its
        // missing "ien".
        const QJsonObject entry = array[i].toObject();
        const qint64 ien = PositiveWhole(entry, QStringLiteral("ien"), at);
        if (std::none_of(divisions.begin(), divisions.end(), [ien](const Division& d) { return d.Ien == ien; }))
            throw BadSeed{QStringLiteral("%1 names the division %2, which is not listed").arg(at).arg(ien)};
        chosen += UserDivision{ien, entry.value(QStringLiteral("default")).toBool(false)};
    }
    return chosen;
}

// Builds one user from its seed entry. The seed passed in is still being filled, but its Options
// and Divisions must be complete by now, or valid references would be refused.
NewUser User(const QJsonObject& object, const DemoSeed& seed, qsizetype index) {
    const QString where = QStringLiteral("users[%1]").arg(index);
    NewUser user;
    UserDetails& details = user.Details;
    details.Duz = PositiveWhole(object, QStringLiteral("duz"), where);
    details.Name = Text(object, QStringLiteral("name"), where);
    // Falls back to the name, so details.Name must be set before this line.
    details.StandardName = OptionalText(object, QStringLiteral("standardName"), details.Name);
    details.Title = OptionalText(object, QStringLiteral("title"));
    details.ServiceSection = OptionalText(object, QStringLiteral("serviceSection"));
    details.Language = OptionalText(object, QStringLiteral("language"));
    details.TimeOutSeconds = OptionalCount(object, QStringLiteral("timeOutSeconds"), details.TimeOutSeconds, where);
    details.PersonId = OptionalText(object, QStringLiteral("personId"));
    user.AccessCode = Text(object, QStringLiteral("accessCode"), where);
    user.VerifyCode = Text(object, QStringLiteral("verifyCode"), where);
    user.VerifyExpired = object.value(QStringLiteral("verifyExpired")).toBool(false);
    // The list of contexts is required but may be empty; a user without contexts is accepted.
    user.Contexts = Texts(Field(object, QStringLiteral("contexts"), QJsonValue::Array, where).toArray(),
                          where + QStringLiteral(".contexts"));
    for (const QString& context : user.Contexts)
        if (!seed.Options.contains(context))
            throw BadSeed{QStringLiteral("%1 names the context \"%2\", which is not an option").arg(where, context)};
    user.Divisions = UserDivisions(object, seed.Divisions, where);
    return user;
}

} // namespace

DemoSeed DemoSeed::Load(const QString& path) {
    QFile file(path);
    // The arg call with two texts fills both places in one pass, so a path that contains "%2" is
    // not altered by the second text.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the demo seed %1: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Only text that does not parse is caught here. A file with an array at the top level passes,
    // gives an empty root object and is refused below for its missing "options".
    if (document.isNull())
        throw Exception(QStringLiteral("The demo seed %1 is not JSON: %2 at byte %3")
                            .arg(path, error.errorString())
                            .arg(error.offset));
    try {
        const QJsonObject root = document.object();
        DemoSeed seed;
        const QString where = QStringLiteral("the seed");
        seed.Server = ServerFrom(root.value(QStringLiteral("server")).toObject());
        seed.VerifyIterations =
            OptionalCount(root, QStringLiteral("verifyCodeIterations"), seed.VerifyIterations, where);
        // Must come before the users, whose contexts are looked up in this list.
        seed.Options = Texts(Field(root, QStringLiteral("options"), QJsonValue::Array, where).toArray(),
                             QStringLiteral("options"));
        const QJsonArray divisions = root.value(QStringLiteral("divisions")).toArray();
        for (qsizetype i = 0; i < divisions.size(); ++i)
            seed.Divisions += DivisionEntry(divisions[i].toObject(), i);
        const QJsonArray users = Field(root, QStringLiteral("users"), QJsonValue::Array, where).toArray();
        for (qsizetype i = 0; i < users.size(); ++i) {
            if (!users[i].isObject())
                throw BadSeed{QStringLiteral("users[%1] must be an object").arg(i)};
            // The seed itself is passed along, so that the user can be checked against the options
            // and divisions read above.
            seed.Users += User(users[i].toObject(), seed, i);
        }
        seed.Settings = SettingsSeed::From(root, path);
        seed.Clinical = ClinicalSeed::From(root, path);
        seed.Encounter = EncounterSeed::From(root, path);
        seed.Vitals = VitalsSeed::From(root, path);
        seed.IamBindConstant = root.value(QStringLiteral("iamBindConstant")).toString();
        return seed;
    } catch (const BadSeed& bad) {
        throw Exception(QStringLiteral("The demo seed %1 is wrong: %2").arg(path, bad.Why));
    }
}

void DemoSeed::ApplyTo(HalvoStore& store) const {
    // An exception from any step leaves through the transaction, so a new database does not keep
    // half of the demo data. Options and divisions are written before the users that refer to
    // them.
    store.InTransaction([&] {
        store.SetServerInfo(Server);
        for (const QString& option : Options)
            store.AddOption(option);
        for (const Division& division : Divisions)
            store.AddDivision(division);
        for (const NewUser& user : Users)
            store.AddUser(user, VerifyIterations);
        Settings.ApplyTo(store, VerifyIterations);
        // The current date is taken when the seed is applied, not when it is loaded.
        Clinical.ApplyTo(store, QDate::currentDate());
        Encounter.ApplyTo(store);
        Vitals.ApplyTo(store);
        if (!IamBindConstant.isEmpty())
            IamStore(store).SetBindConstant(IamBindConstant);
    });
}

QStringList DemoSeed::DescribeUsers() const {
    QStringList lines;
    for (const NewUser& user : Users) {
        QStringList traits;
        // With one division or none there is nothing to choose, so only users with several are
        // marked.
        if (user.Divisions.size() > 1)
            traits += QStringLiteral("chooses among %1 divisions").arg(user.Divisions.size());
        if (user.VerifyExpired)
            traits += QStringLiteral("verify code expired, must be changed");
        if (!user.Contexts.contains(QStringLiteral("QL ZAMR GUI CHART")))
            traits += QStringLiteral("may not use Quorvel");
        // Signature codes are kept with the settings, not with the user, so they are matched by
        // Duz. A user without settings or with an empty signature code gets no remark.
        for (const SettingsSeed::UserSettings& settings : Settings.Users)
            if (settings.Duz == user.Details.Duz && !settings.SignatureCode.isEmpty())
                traits += QStringLiteral("signs with %1").arg(settings.SignatureCode);
        // Pads the codes to 24 characters and the name to 18, so that the lines form columns.
        // Longer text is not cut; it moves the rest of its line to the right.
        lines += QStringLiteral("%1;%2").arg(user.AccessCode, user.VerifyCode).leftJustified(24) +
                 user.Details.Name.leftJustified(18) + traits.join(QStringLiteral("; "));
    }
    return lines;
}

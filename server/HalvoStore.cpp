/*
 * Opens the SQLite database and keeps the server's settings, options, divisions, users and sign-on
 * handles in it. The constructor's order matters: the connection is opened and configured, the
 * schema is migrated, and only then is the access key read or made, since it lives in a table.
 * Users are found by a digest of the access code under that key, while the verify code is checked
 * against a hash in the user's row. Writes that belong together, such as a user with its contexts
 * and divisions, share a transaction.
 */
#include "HalvoStore.h"

#include "Credentials.h"
#include "SqlSupport.h"
#include "StoreSchema.h"

#include "platform/Exception.h"

#include <QSqlError>
#include <QVariant>

namespace {

const QString kAccessKeySetting = QStringLiteral("access_code_key");

// Qt keeps connections by name for the whole process, and adding one under a name in use replaces
// the earlier one. Counting up gives two stores in one process their own connections,
// halvod-store-1 and halvod-store-2.
QString NewConnectionName() {
    static int count = 0;
    return QStringLiteral("halvod-store-%1").arg(++count);
}

} // namespace

HalvoStore::HalvoStore(const QString& path) : FConnection(NewConnectionName()) {
    FDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
    FDatabase.setDatabaseName(path);
    // Tests read the file while halvod runs; a short wait beats an immediate "database is locked".
    FDatabase.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!FDatabase.open())
        throw Exception(QStringLiteral("Cannot open the database %1: %2").arg(path, FDatabase.lastError().text()));
    // SQLite keeps this setting per connection, not in the file, so it is made at each opening. It
    // has no effect inside a transaction, which is one more reason to issue it on its own before
    // the migration.
    RunQuery(FDatabase, QStringLiteral("PRAGMA foreign_keys = ON"));
    MigrateSchema(FDatabase);
    // Needs the settings table, so it has to follow the migration.
    FAccessKey = AccessKey();
}

HalvoStore::~HalvoStore() {
    FDatabase.close();
    // removeDatabase expects that no QSqlDatabase still refers to the connection. Assigning an
    // empty one drops the member's hold; without it Qt would warn that the connection is still in
    // use.
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnection);
}

// The key is made once per database, so codes hashed under it stay findable, and a copied
// database file is useless without its own key.
QByteArray HalvoStore::AccessKey() {
    const QString read = QStringLiteral("SELECT value FROM settings WHERE name = ?");
    QSqlQuery found = RunQuery(FDatabase, read, {kAccessKeySetting});
    if (found.next())
        return found.value(0).toByteArray();
    // Reached only while the settings table has no key, so normally at a database's first opening.
    // Later openings return the stored bytes above, and replacing them would leave the stored
    // access digests unmatched.
    const QByteArray key = NewSecretKey();
    RunQuery(FDatabase, QStringLiteral("INSERT INTO settings (name, value) VALUES (?, ?)"), {kAccessKeySetting, key});
    return key;
}

// The options table stands for the whole database. The settings table would not do, because the
// constructor has already put the access key there.
bool HalvoStore::IsEmpty() const {
    return !RunQuery(FDatabase, QStringLiteral("SELECT 1 FROM options LIMIT 1")).next();
}

// The leading :: in the body picks the global function that takes a database; a bare name would
// find this member instead.
void HalvoStore::InTransaction(const std::function<void()>& Work) {
    ::InTransaction(FDatabase, Work);
}

// The server's own values live in the settings table, one row each, as text.
QString HalvoStore::Setting(const QString& name) const {
    // A missing row and a stored empty text both come back as an empty string, so callers cannot
    // tell them apart.
    QSqlQuery query = RunQuery(FDatabase, QStringLiteral("SELECT value FROM settings WHERE name = ?"), {name});
    return query.next() ? query.value(0).toString() : QString();
}

// Storing a name again replaces its earlier row, which rests on the name being unique in the
// table.
void HalvoStore::SetSetting(const QString& name, const QString& value) {
    RunQuery(FDatabase, QStringLiteral("INSERT OR REPLACE INTO settings (name, value) VALUES (?, ?)"), {name, value});
}

// The names written here must match those in ReadServerInfo; a name changed on one side alone
// would make the reader fall back to its default.
void HalvoStore::SetServerInfo(const ServerInfo& info) {
    InTransaction([&] {
        SetSetting(QStringLiteral("server_name"), info.Name);
        SetSetting(QStringLiteral("volume"), info.Volume);
        SetSetting(QStringLiteral("uci"), info.Uci);
        SetSetting(QStringLiteral("domain"), info.Domain);
        SetSetting(QStringLiteral("production"), info.Production ? QStringLiteral("1") : QStringLiteral("0"));
        SetSetting(QStringLiteral("broker_time_out"), QString::number(info.BrokerTimeOutSeconds));
        // The lines "A" and "B" are stored as one text with a newline between them and split there
        // on reading, so a line that itself holds a newline comes back as two.
        SetSetting(QStringLiteral("intro_text"), info.IntroText.join(u'\n'));
        SetSetting(QStringLiteral("verify_code_help"), info.VerifyCodeHelp);
        SetSetting(QStringLiteral("lock_out_attempts"), QString::number(info.LockOutAttempts));
        SetSetting(QStringLiteral("lock_out_seconds"), QString::number(info.LockOutSeconds));
        SetSetting(QStringLiteral("handle_seconds"), QString::number(info.HandleSeconds));
    });
}

// A value never stored keeps the built-in default.
ServerInfo HalvoStore::ReadServerInfo() const {
    ServerInfo info;
    // Empty counts as never stored: saving an empty domain brings the default back at the next
    // read.
    const auto text = [&](const char* name, QString& value) {
        const QString stored = Setting(QString::fromLatin1(name));
        if (!stored.isEmpty())
            value = stored;
    };
    // An empty or non-numeric text fails to parse and leaves the default, whereas a stored "0"
    // parses and replaces it.
    const auto number = [&](const char* name, int& value) {
        bool ok = false;
        const int stored = Setting(QString::fromLatin1(name)).toInt(&ok);
        if (ok)
            value = stored;
    };
    text("server_name", info.Name);
    text("volume", info.Volume);
    text("uci", info.Uci);
    text("domain", info.Domain);
    // Unlike the other values this one does not fall back to the struct's default: whatever is not
    // "1", a missing row included, reads as false.
    info.Production = Setting(QStringLiteral("production")) == QStringLiteral("1");
    number("broker_time_out", info.BrokerTimeOutSeconds);
    const QString intro = Setting(QStringLiteral("intro_text"));
    if (!intro.isEmpty())
        info.IntroText = intro.split(u'\n');
    text("verify_code_help", info.VerifyCodeHelp);
    number("lock_out_attempts", info.LockOutAttempts);
    number("lock_out_seconds", info.LockOutSeconds);
    number("handle_seconds", info.HandleSeconds);
    return info;
}

void HalvoStore::AddOption(const QString& name) {
    RunQuery(FDatabase, QStringLiteral("INSERT INTO options (name) VALUES (?)"), {name});
}

bool HalvoStore::HasOption(const QString& name) const {
    return RunQuery(FDatabase, QStringLiteral("SELECT 1 FROM options WHERE name = ?"), {name}).next();
}

void HalvoStore::AddDivision(const Division& division) {
    RunQuery(FDatabase, QStringLiteral("INSERT INTO divisions (ien, name, station) VALUES (?, ?, ?)"),
             {division.Ien, division.Name, division.Station});
}

// The user's row goes in before the rows that refer to it by duz, and the shared transaction keeps
// a user from being left with only part of its contexts or divisions. Neither code is stored as
// typed: the access code becomes a digest that can be searched for, the verify code a hash made
// with the given number of iterations.
void HalvoStore::AddUser(const NewUser& user, int verifyIterations) {
    const UserDetails& details = user.Details;
    InTransaction([&] {
        RunQuery(FDatabase,
                 QStringLiteral("INSERT INTO users (duz, name, access_digest, verify_hash, verify_expired,"
                                " standard_name, title, service_section, language, time_out_seconds, person_id)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {details.Duz, details.Name, AccessCodeDigest(FAccessKey, user.AccessCode),
                  HashVerifyCode(user.VerifyCode, verifyIterations), user.VerifyExpired ? 1 : 0,
                  details.StandardName, details.Title, details.ServiceSection, details.Language,
                  details.TimeOutSeconds, details.PersonId});
        for (const QString& option : user.Contexts)
            RunQuery(FDatabase, QStringLiteral("INSERT INTO user_contexts (duz, option) VALUES (?, ?)"),
                     {details.Duz, option});
        for (const UserDivision& division : user.Divisions)
            RunQuery(FDatabase, QStringLiteral("INSERT INTO user_divisions (duz, ien, is_default) VALUES (?, ?, ?)"),
                     {details.Duz, division.Ien, division.IsDefault ? 1 : 0});
    });
}

namespace {

const QString kStoredUserColumns = QStringLiteral("SELECT duz, name, verify_expired, locked_until FROM users");

// Steps to the first row itself, so it must get a query that has not been stepped yet. The values
// are taken in the order of kStoredUserColumns.
std::optional<StoredUser> ReadStoredUser(QSqlQuery& query) {
    if (!query.next())
        return std::nullopt;
    return StoredUser{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toBool(),
                      query.value(3).toLongLong()};
}

} // namespace

// Works because the same code under the same key gives the same digest, so a plain equality test
// finds the row.
std::optional<StoredUser> HalvoStore::FindUserByAccessCode(const QString& accessCode) const {
    QSqlQuery query = RunQuery(FDatabase, kStoredUserColumns + QStringLiteral(" WHERE access_digest = ?"),
                               {AccessCodeDigest(FAccessKey, accessCode)});
    return ReadStoredUser(query);
}

std::optional<StoredUser> HalvoStore::FindUser(qint64 duz) const {
    QSqlQuery query = RunQuery(FDatabase, kStoredUserColumns + QStringLiteral(" WHERE duz = ?"), {duz});
    return ReadStoredUser(query);
}

std::optional<UserDetails> HalvoStore::ReadUserDetails(qint64 duz) const {
    QSqlQuery query = RunQuery(FDatabase,
                               QStringLiteral("SELECT duz, name, standard_name, title, service_section, language,"
                                              " time_out_seconds, person_id FROM users WHERE duz = ?"),
                               {duz});
    if (!query.next())
        return std::nullopt;
    // The values fill UserDetails in the order of its fields, so the SELECT list and the struct
    // have to stay in step.
    return UserDetails{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toString(),   query.value(4).toString(), query.value(5).toString(),
                       query.value(6).toInt(),      query.value(7).toString()};
}

// The row is fetched by duz and the comparison left to VerifyCodeMatches, not done in SQL. An
// unknown duz gives false.
bool HalvoStore::CheckVerifyCode(qint64 duz, const QString& verifyCode) const {
    QSqlQuery query = RunQuery(FDatabase, QStringLiteral("SELECT verify_hash FROM users WHERE duz = ?"), {duz});
    return query.next() && VerifyCodeMatches(query.value(0).toString(), verifyCode);
}

// One statement stores the new hash and ends the expired state, so the two cannot come apart. The
// iteration count is HashVerifyCode's default here, where AddUser passes its own.
void HalvoStore::SetVerifyCode(qint64 duz, const QString& verifyCode) {
    RunQuery(FDatabase, QStringLiteral("UPDATE users SET verify_hash = ?, verify_expired = 0 WHERE duz = ?"),
             {HashVerifyCode(verifyCode), duz});
}

// Asks whether this user was given the option; HasOption asks only whether the option exists.
bool HalvoStore::UserMayUseOption(qint64 duz, const QString& option) const {
    return RunQuery(FDatabase, QStringLiteral("SELECT 1 FROM user_contexts WHERE duz = ? AND option = ?"),
                    {duz, option})
        .next();
}

QList<Division> HalvoStore::UserDivisions(qint64 duz) const {
    // The default flag comes from the user's own row, so one division can be the default for one
    // user and not for another. The join drops an entry whose division does not exist.
    QSqlQuery query = RunQuery(FDatabase,
                               QStringLiteral("SELECT d.ien, d.name, d.station, u.is_default FROM user_divisions u"
                                              " JOIN divisions d ON d.ien = u.ien WHERE u.duz = ? ORDER BY d.ien"),
                               {duz});
    QList<Division> divisions;
    while (query.next())
        divisions += Division{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                              query.value(3).toBool()};
    return divisions;
}

// Counts one more failure and tells whether it brought on the lock. From a count of 0 with a limit
// of 3, the first two calls leave 1 and 2 and return false; the third reaches 3, stores lockUntil,
// sets the count back to 0 and returns true. After a lock the user thus has the full number of
// tries again. An unknown duz returns false.
bool HalvoStore::RecordFailedSignon(qint64 duz, int limit, qint64 lockUntil) {
    bool locked = false;
    InTransaction([&] {
        RunQuery(FDatabase, QStringLiteral("UPDATE users SET failed_signons = failed_signons + 1 WHERE duz = ?"),
                 {duz});
        // Read after the update and in the same transaction, so the count includes this failure.
        QSqlQuery count = RunQuery(FDatabase, QStringLiteral("SELECT failed_signons FROM users WHERE duz = ?"), {duz});
        locked = count.next() && count.value(0).toInt() >= limit;
        if (locked)
            RunQuery(FDatabase, QStringLiteral("UPDATE users SET failed_signons = 0, locked_until = ? WHERE duz = ?"),
                     {lockUntil, duz});
    });
    return locked;
}

// Lifts a lock as well as clearing the count, since locked_until goes back to 0 too.
void HalvoStore::ClearFailedSignons(qint64 duz) {
    RunQuery(FDatabase, QStringLiteral("UPDATE users SET failed_signons = 0, locked_until = 0 WHERE duz = ?"), {duz});
}

// The expiry must be on the same clock and in the same unit as the time later passed to
// TakeSignonHandle, which compares the two directly.
void HalvoStore::AddSignonHandle(const QByteArray& digest, qint64 duz, qint64 expiresAt) {
    RunQuery(FDatabase, QStringLiteral("INSERT INTO signon_handles (digest, duz, expires_at) VALUES (?, ?, ?)"),
             {digest, duz, expiresAt});
}

// A handle works once, because the lookup and the delete share a transaction. One that expires at
// 100 still gives its duz when now is 100 and nothing when now is 101; its row is gone after
// either call. An unknown digest also gives nothing.
std::optional<qint64> HalvoStore::TakeSignonHandle(const QByteArray& digest, qint64 now) {
    std::optional<qint64> duz;
    InTransaction([&] {
        QSqlQuery found = RunQuery(FDatabase,
                                   QStringLiteral("SELECT duz, expires_at FROM signon_handles WHERE digest = ?"), {digest});
        if (found.next() && found.value(1).toLongLong() >= now)
            duz = found.value(0).toLongLong();
        // Expired handles of anyone go with it, so the table only holds live ones.
        RunQuery(FDatabase, QStringLiteral("DELETE FROM signon_handles WHERE digest = ? OR expires_at < ?"),
                 {digest, now});
    });
    return duz;
}

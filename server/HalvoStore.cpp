#include "HalvoStore.h"

#include "Credentials.h"
#include "SqlSupport.h"
#include "StoreSchema.h"

#include "platform/Exception.h"

#include <QSqlError>
#include <QVariant>

namespace {

const QString kAccessKeySetting = QStringLiteral("access_code_key");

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
    RunQuery(FDatabase, QStringLiteral("PRAGMA foreign_keys = ON"));
    MigrateSchema(FDatabase);
    FAccessKey = AccessKey();
}

HalvoStore::~HalvoStore() {
    FDatabase.close();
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
    const QByteArray key = NewSecretKey();
    RunQuery(FDatabase, QStringLiteral("INSERT INTO settings (name, value) VALUES (?, ?)"), {kAccessKeySetting, key});
    return key;
}

bool HalvoStore::IsEmpty() const {
    return !RunQuery(FDatabase, QStringLiteral("SELECT 1 FROM options LIMIT 1")).next();
}

void HalvoStore::InTransaction(const std::function<void()>& Work) {
    ::InTransaction(FDatabase, Work);
}

void HalvoStore::AddOption(const QString& name) {
    RunQuery(FDatabase, QStringLiteral("INSERT INTO options (name) VALUES (?)"), {name});
}

bool HalvoStore::HasOption(const QString& name) const {
    return RunQuery(FDatabase, QStringLiteral("SELECT 1 FROM options WHERE name = ?"), {name}).next();
}

void HalvoStore::AddUser(const NewUser& user) {
    InTransaction([&] {
        RunQuery(FDatabase,
                 QStringLiteral("INSERT INTO users (duz, name, access_digest, verify_hash, verify_expired)"
                                " VALUES (?, ?, ?, ?, ?)"),
                 {user.Duz, user.Name, AccessCodeDigest(FAccessKey, user.AccessCode), HashVerifyCode(user.VerifyCode),
                  user.VerifyExpired ? 1 : 0});
        for (const QString& option : user.Contexts)
            RunQuery(FDatabase, QStringLiteral("INSERT INTO user_contexts (duz, option) VALUES (?, ?)"),
                     {user.Duz, option});
    });
}

std::optional<StoredUser> HalvoStore::FindUserByAccessCode(const QString& accessCode) const {
    QSqlQuery query = RunQuery(FDatabase,
                               QStringLiteral("SELECT duz, name, verify_expired FROM users WHERE access_digest = ?"),
                               {AccessCodeDigest(FAccessKey, accessCode)});
    if (!query.next())
        return std::nullopt;
    return StoredUser{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toBool()};
}

bool HalvoStore::CheckVerifyCode(qint64 duz, const QString& verifyCode) const {
    QSqlQuery query = RunQuery(FDatabase, QStringLiteral("SELECT verify_hash FROM users WHERE duz = ?"), {duz});
    return query.next() && VerifyCodeMatches(query.value(0).toString(), verifyCode);
}

bool HalvoStore::UserMayUseOption(qint64 duz, const QString& option) const {
    return RunQuery(FDatabase, QStringLiteral("SELECT 1 FROM user_contexts WHERE duz = ? AND option = ?"),
                    {duz, option})
        .next();
}

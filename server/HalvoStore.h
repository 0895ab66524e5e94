#pragma once

#include "Credentials.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A user as the sign-on sees one; the codes themselves never leave the store.
struct StoredUser {
    qint64 Duz = 0;
    QString Name;
    bool VerifyExpired = false;
    qint64 LockedUntil = 0; // seconds since the epoch; 0 when not locked
};

// What "ZEP GET USER INFO" tells about a user.
struct UserDetails {
    qint64 Duz = 0;
    QString Name;
    QString StandardName;
    QString Title;
    QString ServiceSection;
    QString Language;
    int TimeOutSeconds = 300;
    QString PersonId;
};

struct Division {
    qint64 Ien = 0;
    QString Name;
    QString Station;
    bool IsDefault = false; // for the user it was read for
};

struct UserDivision {
    qint64 Ien = 0;
    bool IsDefault = false;
};

struct NewUser {
    UserDetails Details;
    QString AccessCode;
    QString VerifyCode;
    bool VerifyExpired = false;
    QStringList Contexts;            // options the user may create as a context
    QList<UserDivision> Divisions;
};

// What the sign-on procedures tell about the server itself.
struct ServerInfo {
    QString Name = QStringLiteral("HALVO");
    QString Volume = QStringLiteral("HALVO");
    QString Uci = QStringLiteral("HLV");
    QString Domain = QStringLiteral("HALVO.INVALID");
    bool Production = false;
    int BrokerTimeOutSeconds = 3600;
    QStringList IntroText;
    QString VerifyCodeHelp;
    int LockOutAttempts = 3;    // failed sign-ons in a row that lock the account
    int LockOutSeconds = 600;
    int HandleSeconds = 20;     // lifetime of a one-time sign-on handle
};

// halvod's state: one SQLite file, brought to the latest schema on open. Failures throw
// Exception.
class HalvoStore {
public:
    explicit HalvoStore(const QString& path);
    ~HalvoStore();
    HalvoStore(const HalvoStore&) = delete;
    HalvoStore& operator=(const HalvoStore&) = delete;

    // No option at all: a new database, or one whose seeding failed and was rolled back.
    bool IsEmpty() const;
    // All of Work or none of it.
    void InTransaction(const std::function<void()>& Work);
    // The stores of other areas keep their tables in the same file (SettingsStore.h).
    QSqlDatabase& Database() { return FDatabase; }
    const QSqlDatabase& Database() const { return FDatabase; }

    void SetServerInfo(const ServerInfo& info);
    ServerInfo ReadServerInfo() const;

    void AddOption(const QString& name);
    bool HasOption(const QString& name) const;
    void AddDivision(const Division& division);

    // Codes are kept hashed (Credentials.h) and compared exactly as given.
    void AddUser(const NewUser& user, int verifyIterations = kVerifyCodeIterations);
    std::optional<StoredUser> FindUserByAccessCode(const QString& accessCode) const;
    std::optional<StoredUser> FindUser(qint64 duz) const;
    std::optional<UserDetails> ReadUserDetails(qint64 duz) const;
    bool CheckVerifyCode(qint64 duz, const QString& verifyCode) const;
    // A new verify code ends its expiry.
    void SetVerifyCode(qint64 duz, const QString& verifyCode);
    bool UserMayUseOption(qint64 duz, const QString& option) const;
    // The user's divisions in entry-number order.
    QList<Division> UserDivisions(qint64 duz) const;

    // Counts a failed sign-on; the attempt that reaches the limit locks the account until
    // lockUntil. Returns whether the account is now locked.
    bool RecordFailedSignon(qint64 duz, int limit, qint64 lockUntil);
    void ClearFailedSignons(qint64 duz);

    void AddSignonHandle(const QByteArray& digest, qint64 duz, qint64 expiresAt);
    // The handle's user, when it exists and has not expired at now. A handle is taken once:
    // whatever the answer, it is gone afterwards.
    std::optional<qint64> TakeSignonHandle(const QByteArray& digest, qint64 now);

private:
    QByteArray AccessKey();
    QString Setting(const QString& name) const;
    void SetSetting(const QString& name, const QString& value);

    QString FConnection;
    QSqlDatabase FDatabase;
    QByteArray FAccessKey;
};

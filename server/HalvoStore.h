#pragma once

#include <QByteArray>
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
};

struct NewUser {
    qint64 Duz = 0;
    QString Name;
    QString AccessCode;
    QString VerifyCode;
    bool VerifyExpired = false;
    QStringList Contexts; // options the user may create as a context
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

    void AddOption(const QString& name);
    bool HasOption(const QString& name) const;

    // Codes are kept hashed (Credentials.h) and compared exactly as given.
    void AddUser(const NewUser& user);
    std::optional<StoredUser> FindUserByAccessCode(const QString& accessCode) const;
    bool CheckVerifyCode(qint64 duz, const QString& verifyCode) const;
    bool UserMayUseOption(qint64 duz, const QString& option) const;

private:
    QByteArray AccessKey();

    QString FConnection;
    QSqlDatabase FDatabase;
    QByteArray FAccessKey;
};

/*
 * Checks an enciphered signature code for one user: the lock is read first, then the code is
 * compared, and a wrong code is counted and may start a lock. The count and the end of the lock
 * live in the user's row, and a right code resets both.
 */
#include "SignatureCodeGuard.h"

#include "CipherText.h"
#include "HalvoStore.h"
#include "RpcDispatcher.h"
#include "ServerClock.h"
#include "SettingsStore.h"
#include "SqlSupport.h"

#include "broker/wire/KOFCipher.h"

#include <QVariant>

const QString kSignatureLockedOut = QStringLiteral(
    "Too many wrong electronic signature codes: signing is locked for a while. Try again later.");

SignatureCodeCheck CheckSignatureCode(RpcContext& context, qint64 duz, const QString& enciphered) {
    HalvoStore& store = context.Store;
    const qint64 now = context.Clock.Now();
    QSqlQuery lock =
        RunQuery(store.Database(), QStringLiteral("SELECT signature_locked_until FROM users WHERE duz = ?"), {duz});
    // A lock until 1600 refuses at 1599 and no longer at 1600. A refused try is not counted.
    if (lock.next() && lock.value(0).toLongLong() > now)
        return SignatureCodeCheck::LockedOut;
    // Text that is not enciphered is not decrypted; it counts as a wrong code.
    const bool right = IsEnciphered(enciphered) && SettingsStore(store).SignatureCodeMatches(duz, Decrypt(enciphered));
    if (right) {
        RunQuery(store.Database(),
                 QStringLiteral("UPDATE users SET failed_signatures = 0, signature_locked_until = 0 WHERE duz = ?"),
                 {duz});
        return SignatureCodeCheck::Accepted;
    }
    const ServerInfo info = store.ReadServerInfo();
    store.InTransaction([&] {
        RunQuery(store.Database(),
                 QStringLiteral("UPDATE users SET failed_signatures = failed_signatures + 1 WHERE duz = ?"), {duz});
        QSqlQuery count =
            RunQuery(store.Database(), QStringLiteral("SELECT failed_signatures FROM users WHERE duz = ?"), {duz});
        // Locking zeroes the count, so a full set of tries follows the lock. With a limit of 3,
        // the third wrong code still answers Wrong and the next one LockedOut.
        if (count.next() && count.value(0).toInt() >= info.LockOutAttempts)
            RunQuery(store.Database(),
                     QStringLiteral("UPDATE users SET failed_signatures = 0, signature_locked_until = ? WHERE duz = ?"),
                     {now + info.LockOutSeconds, duz});
    });
    return SignatureCodeCheck::Wrong;
}

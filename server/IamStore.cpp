#include "IamStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"

#include <QVariant>

std::optional<IamStore::Binding> IamStore::FindBinding(const QString& secid) const {
    QSqlQuery q = RunQuery(FStore.Database(), QStringLiteral("SELECT duz, upn FROM iam_bindings WHERE secid = ?"), {secid});
    if (!q.next())
        return std::nullopt;
    return Binding{q.value(0).toLongLong(), q.value(1).toString()};
}

void IamStore::Bind(const QString& secid, qint64 duz, const QString& upn) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR REPLACE INTO iam_bindings (secid, duz, upn) VALUES (?, ?, ?)"),
             {secid, duz, upn});
}

bool IamStore::TakeAssertion(const QString& id, qint64 expiresAt, qint64 now) {
    bool taken = false;
    FStore.InTransaction([&] {
        // An expired assertion is refused on its times, so its identifier need not be kept.
        RunQuery(FStore.Database(), QStringLiteral("DELETE FROM used_assertions WHERE expires_at < ?"), {now});
        const QSqlQuery q = RunQuery(FStore.Database(),
                                     QStringLiteral("INSERT OR IGNORE INTO used_assertions (id, expires_at) VALUES (?, ?)"),
                                     {id, expiresAt});
        taken = q.numRowsAffected() == 1;
    });
    return taken;
}

QString IamStore::BindConstant() const {
    QSqlQuery q = RunQuery(FStore.Database(), QStringLiteral("SELECT value FROM iam_bind_constant"));
    return q.next() ? q.value(0).toString() : QString();
}

void IamStore::SetBindConstant(const QString& constant) {
    FStore.InTransaction([&] {
        RunQuery(FStore.Database(), QStringLiteral("DELETE FROM iam_bind_constant"));
        RunQuery(FStore.Database(), QStringLiteral("INSERT INTO iam_bind_constant (value) VALUES (?)"), {constant});
    });
}

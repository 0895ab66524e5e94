#include "NoteLinkStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

namespace {

bool Exists(const HalvoStore& store, const QString& statement, const QVariantList& values) {
    return RunQuery(store.Database(), statement, values).next();
}

} // namespace

void NoteLinkStore::AddSurgeryTitle(qint64 title) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR IGNORE INTO surgery_titles (title) VALUES (?)"), {title});
}

void NoteLinkStore::AddSurgeryCase(const SurgeryCase& c) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO surgery_cases (ien, dfn, procedure, at, surgeon) VALUES (?, ?, ?, ?, ?)"),
             {c.Ien, c.Dfn, c.Procedure, StoredText(c.At), StoredText(c.Surgeon)});
}

void NoteLinkStore::AddFlagAction(const FlagAction& a) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO flag_actions (action_ien, dfn, title, flag, flag_ien, action, at, note)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {a.ActionIen, a.Dfn, a.Title, a.Flag, a.FlagIen, a.Action, StoredText(a.At), StoredText(a.Note)});
}

void NoteLinkStore::RefuseNotes(qint64 dfn, const QString& reason) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR REPLACE INTO note_refusals (dfn, reason) VALUES (?, ?)"),
             {dfn, reason});
}

void NoteLinkStore::SetInactive(qint64 duz) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR IGNORE INTO inactive_persons (duz) VALUES (?)"), {duz});
}

bool NoteLinkStore::AnySurgeryTitle() const {
    return Exists(FStore, QStringLiteral("SELECT 1 FROM surgery_titles LIMIT 1"), {});
}

bool NoteLinkStore::IsSurgeryTitle(qint64 title) const {
    return Exists(FStore, QStringLiteral("SELECT 1 FROM surgery_titles WHERE title = ?"), {title});
}

QList<SurgeryCase> NoteLinkStore::SurgeryCases(qint64 dfn) const {
    QSqlQuery q = RunQuery(FStore.Database(),
                           QStringLiteral("SELECT ien, dfn, procedure, at, surgeon FROM surgery_cases"
                                          " WHERE dfn = ? ORDER BY ien"),
                           {dfn});
    QList<SurgeryCase> cases;
    while (q.next())
        cases += SurgeryCase{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString()};
    return cases;
}

QList<FlagAction> NoteLinkStore::FlagActions(qint64 dfn, qint64 title) const {
    QSqlQuery q = RunQuery(FStore.Database(),
                           QStringLiteral("SELECT action_ien, dfn, title, flag, flag_ien, action, at, note"
                                          " FROM flag_actions WHERE dfn = ? AND title = ? ORDER BY action_ien"),
                           {dfn, title});
    QList<FlagAction> actions;
    while (q.next())
        actions += FlagAction{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                              q.value(3).toString(),   q.value(4).toLongLong(), q.value(5).toString(),
                              q.value(6).toString(),   q.value(7).toString()};
    return actions;
}

std::optional<QString> NoteLinkStore::NoteRefusal(qint64 dfn) const {
    QSqlQuery q = RunQuery(FStore.Database(), QStringLiteral("SELECT reason FROM note_refusals WHERE dfn = ?"), {dfn});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

bool NoteLinkStore::IsInactive(qint64 duz) const {
    return Exists(FStore, QStringLiteral("SELECT 1 FROM inactive_persons WHERE duz = ?"), {duz});
}

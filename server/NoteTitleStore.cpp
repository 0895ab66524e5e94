/*
 * Stores note titles in note_titles and each user's own ordered choice of them in
 * user_note_titles. Single look-ups and the full list share one column list and one row reader, so
 * a title comes out the same either way. Boilerplate goes in as one newline-joined text and is
 * split into lines again on reading.
 */
#include "NoteTitleStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

namespace {

// ReadTitle takes these columns by position, 0 for ien up to 8 for boilerplate, so a change of
// order here must be made there too.
const QString kTitleColumns = QStringLiteral(
    "SELECT ien, name, print_name, consult, patient_flag, interdisciplinary, one_per_visit, cosignature_exempt,"
    " boilerplate FROM note_titles");

NoteTitle ReadTitle(const QSqlQuery& q) {
    // Splitting an empty text would give a list of one empty line, so a title without boilerplate
    // gets an empty list instead.
    const QString boilerplate = q.value(8).toString();
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toBool(),
            q.value(4).toBool(),     q.value(5).toBool(),   q.value(6).toBool(),   q.value(7).toBool(),
            boilerplate.isEmpty() ? QStringList() : boilerplate.split(u'\n')};
}

} // namespace

void NoteTitleStore::AddTitle(const NoteTitle& t) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO note_titles (ien, name, print_name, consult, patient_flag, interdisciplinary,"
                            " one_per_visit, cosignature_exempt, boilerplate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {t.Ien, t.Name, t.PrintName, t.Consult ? 1 : 0, t.PatientFlag ? 1 : 0, t.Interdisciplinary ? 1 : 0,
              t.OnePerVisit ? 1 : 0, t.CosignatureExempt ? 1 : 0, StoredText(t.Boilerplate.join(u'\n'))});
}

// Replaces the user's whole list: the delete and the inserts share one transaction, and an empty
// list just clears it. The index in the list, from 0, becomes the position PersonalTitles sorts
// by.
void NoteTitleStore::SetPersonalTitles(qint64 duz, const QList<PersonalTitle>& titles) {
    ::InTransaction(FStore.Database(), [&] {
        RunQuery(FStore.Database(), QStringLiteral("DELETE FROM user_note_titles WHERE duz = ?"), {duz});
        for (qsizetype i = 0; i < titles.size(); ++i)
            RunQuery(FStore.Database(),
                     QStringLiteral("INSERT INTO user_note_titles (duz, title, position, is_default) VALUES (?, ?, ?, ?)"),
                     {duz, titles[i].Title, static_cast<qint64>(i), titles[i].IsDefault ? 1 : 0});
    });
}

std::optional<NoteTitle> NoteTitleStore::Find(qint64 ien) const {
    QSqlQuery query = RunQuery(FStore.Database(), kTitleColumns + QStringLiteral(" WHERE ien = ?"), {ien});
    if (!query.next())
        return std::nullopt;
    return ReadTitle(query);
}

QList<NoteTitle> NoteTitleStore::Titles() const {
    QSqlQuery query = RunQuery(FStore.Database(), kTitleColumns + QStringLiteral(" ORDER BY name, ien"));
    QList<NoteTitle> titles;
    while (query.next())
        titles += ReadTitle(query);
    return titles;
}

QList<PersonalTitle> NoteTitleStore::PersonalTitles(qint64 duz) const {
    QSqlQuery query = RunQuery(FStore.Database(),
                               QStringLiteral("SELECT title, is_default FROM user_note_titles WHERE duz = ? ORDER BY position"),
                               {duz});
    QList<PersonalTitle> titles;
    while (query.next())
        titles += PersonalTitle{query.value(0).toLongLong(), query.value(1).toBool()};
    return titles;
}

/*
 * Keeps visits and their encounter data in the tables visits, visit_providers and visit_items, and
 * turns a stored visit back into reply lines. Save finds or makes the visit row first, because the
 * providers and items hang on its number. Items are matched by an identity that deleting and
 * adding share, so both hit the same row. EncounterLines reads the three tables back in the order
 * the rows were added. No method here opens a transaction, though Save and Delete run several
 * statements.
 */
#include "VisitStore.h"

#include "ClinicianStore.h"
#include "EncounterStore.h"
#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include <QVariant>

namespace {

// ReadVisit takes these columns by position, so the order here and there must change together. The
// callers append their own WHERE.
const QString kVisitColumns = QStringLiteral(
    "SELECT ien, dfn, location, visit_date, category, inpatient, parent, outside_location FROM visits");

// Dates are compared as numbers: "3261221.1" and "3261221.10" are the same moment.
const QString kSameDate = QStringLiteral("ABS(date_value - ?) < 0.0000005");

// A parent or outside location that was never set is NULL in the row and arrives here as 0 or an
// empty string.
StoredVisit ReadVisit(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toString(),
            q.value(4).toString(),   q.value(5).toBool(),     q.value(6).toLongLong(), q.value(7).toString()};
}

// A procedure is also told apart by its provider and modifiers; every other item by its code.
QString ItemIdentity(const SavedItem& item) {
    // The two placeholders must stay in step with the values that IdentityValues appends for the
    // same kind.
    return item.Kind == QStringLiteral("CPT") ? QStringLiteral(" AND provider = ? AND value9 = ?") : QString();
}

// Gives the values for "visit = ? AND kind = ? AND code = ?" plus ItemIdentity's clause: five for
// a procedure, three for any other item. Provider and modifiers pass through StoredText as they do
// when AddOrReplaceItem writes them, so that like is compared with like.
QVariantList IdentityValues(qint64 visit, const SavedItem& item) {
    QVariantList values{visit, item.Kind, item.Code()};
    if (item.Kind == QStringLiteral("CPT"))
        values += QVariantList{StoredText(item.Provider()), StoredText(item.Modifiers())};
    return values;
}

} // namespace

// The tolerance in kSameDate is half a step of the sixth decimal: 3261221.1 finds a visit stored
// as 3261221.10, while 3261221.100001 lies 0.000001 away and does not. Should several rows match,
// the lowest number wins.
std::optional<StoredVisit> VisitStore::Find(qint64 dfn, qint64 location, const QString& date,
                                            const QString& category) const {
    QSqlQuery query = RunQuery(FStore.Database(),
                               kVisitColumns + QStringLiteral(" WHERE dfn = ? AND location = ? AND category = ? AND ") +
                                   kSameDate + QStringLiteral(" ORDER BY ien"),
                               {dfn, location, category, date.toDouble()});
    if (!query.next())
        return std::nullopt;
    return ReadVisit(query);
}

bool VisitStore::HasVisit(qint64 dfn, qint64 location, const QString& date) const {
    QSqlQuery query = RunQuery(FStore.Database(),
                               QStringLiteral("SELECT COUNT(*) FROM visits WHERE dfn = ? AND location = ? AND ") + kSameDate,
                               {dfn, location, date.toDouble()});
    return query.next() && query.value(0).toInt() > 0;
}

std::optional<StoredVisit> VisitStore::FindByIen(qint64 ien) const {
    QSqlQuery query = RunQuery(FStore.Database(), kVisitColumns + QStringLiteral(" WHERE ien = ?"), {ien});
    if (!query.next())
        return std::nullopt;
    return ReadVisit(query);
}

qint64 VisitStore::Save(const VisitSaveList& list) {
    const QSqlDatabase& db = FStore.Database();
    qint64 ien = 0;
    // A visit that is found keeps the date text of its first save; of the fixed columns just the
    // inpatient flag is overwritten. Saved as "3261221.1" and sent again as "3261221.10", it still
    // reads "3261221.1".
    if (const std::optional<StoredVisit> visit = Find(list.Dfn, list.Location, list.Date, list.Category)) {
        ien = visit->Ien;
        RunQuery(db, QStringLiteral("UPDATE visits SET inpatient = ? WHERE ien = ?"), {list.Inpatient, ien});
    } else {
        // The date goes in twice: as text, to be sent back as it came, and as a number, which
        // kSameDate compares.
        QSqlQuery insert = RunQuery(db,
                                    QStringLiteral("INSERT INTO visits (dfn, location, visit_date, date_value, category,"
                                                   " inpatient) VALUES (?, ?, ?, ?, ?, ?)"),
                                    {list.Dfn, list.Location, list.Date, list.Date.toDouble(), list.Category, list.Inpatient});
        ien = insert.lastInsertId().toLongLong();
    }
    // A parent, outside location or answer that the list leaves out keeps its stored value; a save
    // does not clear what it does not mention.
    if (list.Parent)
        RunQuery(db, QStringLiteral("UPDATE visits SET parent = ? WHERE ien = ?"), {*list.Parent, ien});
    if (list.OutsideLocation)
        RunQuery(db, QStringLiteral("UPDATE visits SET outside_location = ? WHERE ien = ?"),
                 {StoredText(*list.OutsideLocation), ien});
    // The column names come from the reader's fixed table, never from the list.
    for (auto answer = list.Answers.cbegin(); answer != list.Answers.cend(); ++answer)
        RunQuery(db, QStringLiteral("UPDATE visits SET %1 = ? WHERE ien = ?").arg(answer.key()), {answer.value(), ien});
    // The list order counts here: of two providers marked primary, the later one ends up with the
    // flag.
    for (const SavedProvider& provider : list.Providers)
        SaveProvider(ien, provider);
    // Every deletion first: a changed procedure comes as its new line followed by its old one.
    for (const SavedItem& item : list.Items)
        if (item.Delete)
            DeleteItem(ien, item);
    // Runs after the deletions because a new line and its old one can share code, provider and
    // modifiers. Added first, the new row would be the one the deletion removes.
    for (const SavedItem& item : list.Items)
        if (!item.Delete) {
            AddOrReplaceItem(ien, item);
            // The problem belongs to the patient and not to the visit, so deleting the diagnosis
            // or the visit later leaves it in place.
            if (item.AddsProblem())
                AddProblem(list.Dfn, item);
        }
    return ien;
}

void VisitStore::SaveProvider(qint64 visit, const SavedProvider& provider) {
    const QSqlDatabase& db = FStore.Database();
    if (provider.Delete) {
        RunQuery(db, QStringLiteral("DELETE FROM visit_providers WHERE visit = ? AND provider = ?"), {visit, provider.Ien});
        return;
    }
    // Clearing comes before the insert, which then sets the flag on the one provider; the other
    // way round the new flag would be lost. With 5 primary and 7 sent as primary, 5 drops to 0 and
    // 7 becomes 1.
    if (provider.Primary)
        RunQuery(db, QStringLiteral("UPDATE visit_providers SET is_primary = 0 WHERE visit = ?"), {visit});
    // The conflict clause needs a unique key on visit and provider. Updating in place keeps the
    // row's position in EncounterLines, and a known provider sent without the primary mark loses
    // it.
    RunQuery(db,
             QStringLiteral("INSERT INTO visit_providers (visit, provider, is_primary) VALUES (?, ?, ?)"
                            " ON CONFLICT (visit, provider) DO UPDATE SET is_primary = excluded.is_primary"),
             {visit, provider.Ien, provider.Primary});
}

// The comment is a column of the item's row and goes with it. An item that is not stored deletes
// nothing.
void VisitStore::DeleteItem(qint64 visit, const SavedItem& item) {
    RunQuery(FStore.Database(),
             QStringLiteral("DELETE FROM visit_items WHERE visit = ? AND kind = ? AND code = ?") + ItemIdentity(item),
             IdentityValues(visit, item));
}

// Looks the item up by its identity, then updates that row or inserts a new one. An update keeps
// the id and with it the item's place in EncounterLines.
void VisitStore::AddOrReplaceItem(qint64 visit, const SavedItem& item) {
    const QSqlDatabase& db = FStore.Database();
    QSqlQuery found = RunQuery(db,
                               QStringLiteral("SELECT id, comment FROM visit_items WHERE visit = ? AND kind = ? AND code = ?") +
                                   ItemIdentity(item),
                               IdentityValues(visit, item));
    // Starts from the stored comment, so that a line without a comment of its own writes back what
    // was there; a new item starts empty.
    QString comment;
    qint64 id = 0;
    if (found.next()) {
        id = found.value(0).toLongLong();
        comment = found.value(1).toString();
    }
    if (item.Comment)
        comment = *item.Comment == QStringLiteral("@") ? QString() : *item.Comment;
    // The order is that of the columns in both statements below: the eight pieces fill code to
    // value9, then comes the comment. Index 5 is therefore piece 7 of the line, the column value7.
    QVariantList values;
    for (const QString& piece : item.Pieces)
        values += StoredText(piece);
    // Adding a diagnosis to the problem list is an instruction, not a property of the visit:
    // echoed, a reload and save would add the problem again.
    if (item.AddsProblem())
        values[5] = QStringLiteral("0");
    values += StoredText(comment);
    // An id of 0 means that no row was found. The update takes the id last, for its WHERE; the
    // insert takes visit and kind in front.
    if (id != 0) {
        values += id;
        RunQuery(db,
                 QStringLiteral("UPDATE visit_items SET code = ?, category = ?, narrative = ?, value5 = ?, provider = ?,"
                                " value7 = ?, value8 = ?, value9 = ?, comment = ? WHERE id = ?"),
                 values);
    } else {
        values = QVariantList{visit, item.Kind} + values;
        RunQuery(db,
                 QStringLiteral("INSERT INTO visit_items (visit, kind, code, category, narrative, value5, provider,"
                                " value7, value8, value9, comment) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 values);
    }
}

// In the lines "QLWJOV ACTPROB" answers: number, narrative, code, pieces 4 to 13 empty, the code
// system. A code the patient already has as a problem is not added again.
void VisitStore::AddProblem(qint64 dfn, const SavedItem& item) {
    EncounterStore encounters(FStore);
    // Section 2, counted from 0, is the third piece, where the lines built below carry the code.
    for (const QString& problem : encounters.ActiveProblems(dfn))
        if (problem.section(u'^', 2, 2) == item.Code())
            return;
    // The number is what stands before the first "^" of each stored line. The maximum runs over
    // the problems of all patients, so a new number repeats none of them.
    QSqlQuery last = RunQuery(FStore.Database(),
                              QStringLiteral("SELECT MAX(CAST(substr(text, 1, instr(text, '^') - 1) AS INTEGER))"
                                             " FROM active_problems"));
    // On an empty table MAX gives one row holding NULL, which reads as 0, so the first problem
    // gets number 1.
    const qint64 number = (last.next() ? last.value(0).toLongLong() : 0) + 1;
    // Pieces[2] is the narrative, piece 4 of the item line. Three pieces padded to thirteen put
    // the code system into piece 14.
    QStringList pieces{QString::number(number), item.Pieces[2], item.Code()};
    while (pieces.size() < 13)
        pieces += QString();
    pieces += QStringLiteral("10D");
    encounters.AddActiveProblems(dfn, {pieces.join(u'^')});
}

QStringList VisitStore::EncounterLines(const StoredVisit& visit) const {
    const QSqlDatabase& db = FStore.Database();
    // Location 12, date 3261221.1 and category A give "12;3261221.1;A".
    const QString visitString = QStringList{QString::number(visit.Location), visit.Date, visit.Category}.join(u';');
    const QString inpatient = visit.Inpatient ? QStringLiteral("1") : QStringLiteral("0");
    QStringList lines{QStringLiteral("HDR^%1^^%2").arg(inpatient, visitString),
                      QStringLiteral("VST^DT^") + visit.Date,
                      QStringLiteral("VST^HL^") + QString::number(visit.Location),
                      QStringLiteral("VST^VC^") + visit.Category,
                      QStringLiteral("VST^PS^") + inpatient};
    // A column name cannot be bound as a value, so it is put into the statement from the fixed tag
    // table. A value below 0 counts as not answered and gives no line, while 0 and 1 both do.
    for (const AnswerTag& tag : VisitAnswerTags()) {
        QSqlQuery answer = RunQuery(
            db, QStringLiteral("SELECT %1 FROM visits WHERE ien = ?").arg(QString::fromLatin1(tag.Column)), {visit.Ien});
        if (answer.next() && answer.value(0).toInt() >= 0)
            lines += QStringLiteral("VST^%1^%2").arg(QString::fromLatin1(tag.ReplyTag)).arg(answer.value(0).toInt());
    }
    // The inner join supplies the name; a provider without a row in users gives no line.
    QSqlQuery providers = RunQuery(db,
                                   QStringLiteral("SELECT vp.provider, u.name, vp.is_primary FROM visit_providers vp"
                                                  " JOIN users u ON u.duz = vp.provider WHERE vp.visit = ? ORDER BY vp.rowid"),
                                   {visit.Ien});
    // Name and flag go in with one arg call, so that a "%3" inside a name is not taken for a
    // placeholder.
    while (providers.next())
        lines += QStringLiteral("PRV^%1^^^%2^%3")
                     .arg(providers.value(0).toLongLong())
                     .arg(providers.value(1).toString(), providers.value(2).toBool() ? QStringLiteral("1") : QString());
    // Ten pieces, the tenth empty: the client puts the comment of the line after into the last one.
    QSqlQuery items = RunQuery(db,
                               QStringLiteral("SELECT kind, code, category, narrative, value5, provider, value7, value8,"
                                              " value9, comment FROM visit_items WHERE visit = ? ORDER BY id"),
                               {visit.Ien});
    while (items.next()) {
        QStringList pieces;
        for (int column = 0; column < 9; ++column)
            pieces += items.value(column).toString();
        pieces += QString();
        lines += pieces.join(u'^');
        // The comment line has to follow its item directly; its number is 1 for every item, so the
        // position alone ties the two together.
        const QString comment = items.value(9).toString();
        if (!comment.isEmpty())
            lines += QStringLiteral("COM^1^") + comment;
    }
    return lines;
}

// Removes the rows that refer to the visit before the visit itself. Visits that had it as parent
// stay and get parent 0, the same value that a visit without a parent reads as.
void VisitStore::Delete(qint64 ien) {
    const QSqlDatabase& db = FStore.Database();
    RunQuery(db, QStringLiteral("DELETE FROM visit_items WHERE visit = ?"), {ien});
    RunQuery(db, QStringLiteral("DELETE FROM visit_providers WHERE visit = ?"), {ien});
    RunQuery(db, QStringLiteral("UPDATE visits SET parent = 0 WHERE parent = ?"), {ien});
    RunQuery(db, QStringLiteral("DELETE FROM visits WHERE ien = ?"), {ien});
}

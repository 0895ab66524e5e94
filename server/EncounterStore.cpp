/*
 * Keeps the encounter settings, item types, code sets, problems, lexicon terms and GAF scores in
 * SQL tables reached through the HalvoStore's database. Lists whose order matters get a line
 * number when they are added, and the readers sort by it, so callers get them back in the order
 * they were given. A reader that finds no row returns defaults, an empty list or no value rather
 * than throwing. The writers start no transaction of their own; a caller that needs several writes
 * to stand together has to wrap them, as EncounterSeed::ApplyTo does.
 */
#include "EncounterStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"
#include "StoredText.h"

#include "platform/Exception.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Reads the first column alone, so the query passed in must select the wanted text first. The
// texts keep the query's order, and no rows give an empty list.
QStringList Texts(QSqlQuery query) {
    QStringList texts;
    while (query.next())
        texts += query.value(0).toString();
    return texts;
}

int NextLine(const HalvoStore& store, const QString& countQuery, const QVariantList& key) {
    QSqlQuery query = RunQuery(store.Database(), countQuery, key);
    return query.next() ? query.value(0).toInt() + 1 : 1;
}

// The query must stand on a row and select kind, ien, text and brings_procedure in that order,
// since the columns are read by position. Both item type queries below depend on this.
ItemType ReadItemType(const QSqlQuery& q) {
    return {q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toBool()};
}

} // namespace

// The returned name is the key under which AddCodeSet stores and CodeSet reads the codes. File and
// field are matched as exact texts: "9000010.13" with ".04" gives "exam result", while
// "9000010.13" with ".4" gives no value.
std::optional<QString> EncounterStore::CodeSetOf(const QString& file, const QString& field) {
    static const QHash<QString, QString> sets = {
        {QStringLiteral("9000010.11|.04"), QStringLiteral("immunization series")},
        {QStringLiteral("9000010.11|.06"), QStringLiteral("immunization reaction")},
        {QStringLiteral("9000010.12|.04"), QStringLiteral("skin test result")},
        {QStringLiteral("9000010.16|.06"), QStringLiteral("level of understanding")},
        {QStringLiteral("9000010.23|.04"), QStringLiteral("health factor level")},
        {QStringLiteral("9000010.13|.04"), QStringLiteral("exam result")}};
    const auto found = sets.constFind(file + u'|' + field);
    if (found == sets.cend())
        return std::nullopt;
    return *found;
}

// Writes the whole row, so a field left at its default in the argument overwrites the stored one.
// To change a single flag, read the row with Location() first and pass the other values back.
void EncounterStore::SetLocation(const EncounterLocation& l) {
    RunQuery(
        FStore.Database(),
        QStringLiteral("INSERT OR REPLACE INTO encounter_locations (location, ask_level, force_entry, always_checkout,"
                       " non_count, auto_visit_type, mental_health, default_provider) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {l.Location, l.AskLevel, l.ForceEntry, l.AlwaysCheckout, l.NonCount, l.AutoVisitType, l.MentalHealth,
         l.DefaultProvider});
}

void EncounterStore::AddFormLines(qint64 location, const QString& form, const QStringList& lines) {
    // The maximum is read once and then counted up in memory: with three lines stored, two new
    // ones become 4 and 5. Nothing else may add lines to the same form meanwhile.
    int line =
        NextLine(FStore, QStringLiteral("SELECT MAX(line) FROM encounter_form_lines WHERE location = ? AND form = ?"),
                 {location, form});
    for (const QString& text : lines)
        RunQuery(FStore.Database(),
                 QStringLiteral("INSERT INTO encounter_form_lines (location, form, line, text) VALUES (?, ?, ?, ?)"),
                 {location, form, line++, StoredText(text)});
}

// Lines are numbered separately for each kind. The IEN is stored beside the text that already
// begins with it, so that FindItemType can search by it without splitting texts.
void EncounterStore::AddItemType(const ItemType& type) {
    const int line =
        NextLine(FStore, QStringLiteral("SELECT MAX(line) FROM encounter_item_types WHERE kind = ?"), {type.Kind});
    RunQuery(FStore.Database(),
             QStringLiteral(
                 "INSERT INTO encounter_item_types (kind, line, ien, text, brings_procedure) VALUES (?, ?, ?, ?, ?)"),
             {type.Kind, line, type.Ien, type.Text, type.BringsProcedure});
}

// The type is the number 1 to 5 that "QLWJOV GET EXCLUDED" uses, not the kind's name; it is stored
// as passed.
void EncounterStore::AddExclusion(qint64 location, int type, qint64 ien) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO encounter_exclusions (location, type, ien) VALUES (?, ?, ?)"),
             {location, type, ien});
}

void EncounterStore::AddModifier(const Modifier& m) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO modifiers (ien, name, code) VALUES (?, ?, ?)"),
             {m.Ien, m.Name, m.Code});
}

void EncounterStore::SetProcedureModifiers(const QString& procedure, const QList<qint64>& modifiers) {
    // The old links go first, so the new list can be numbered from 1 and an empty list simply
    // clears the procedure. The delete and the inserts are separate statements, so without a
    // surrounding transaction a failure between them leaves the list incomplete.
    RunQuery(FStore.Database(), QStringLiteral("DELETE FROM procedure_modifiers WHERE procedure = ?"), {procedure});
    int line = 1;
    for (qint64 modifier : modifiers)
        RunQuery(FStore.Database(),
                 QStringLiteral("INSERT INTO procedure_modifiers (procedure, line, modifier) VALUES (?, ?, ?)"),
                 {procedure, line++, modifier});
}

// Splits "P^POSITIVE" into the code "P" and the name "POSITIVE", which CodeSet joins again. Pieces
// after the second are dropped.
void EncounterStore::AddCodeSet(const QString& codeSet, const QStringList& codes) {
    int line = NextLine(FStore, QStringLiteral("SELECT MAX(line) FROM code_set_codes WHERE code_set = ?"), {codeSet});
    for (const QString& code : codes)
        RunQuery(FStore.Database(),
                 QStringLiteral("INSERT INTO code_set_codes (code_set, line, code, name) VALUES (?, ?, ?, ?)"),
                 {codeSet, line++, code.section(u'^', 0, 0), StoredText(code.section(u'^', 1, 1))});
}

void EncounterStore::AddActiveProblems(qint64 dfn, const QStringList& lines) {
    int line = NextLine(FStore, QStringLiteral("SELECT MAX(line) FROM active_problems WHERE dfn = ?"), {dfn});
    for (const QString& text : lines)
        RunQuery(FStore.Database(), QStringLiteral("INSERT INTO active_problems (dfn, line, text) VALUES (?, ?, ?)"),
                 {dfn, line++, text});
}

// The second '^' piece is stored in upper case as the search key, next to the full line that
// searches return: "9000^Asthma 1^SYS^J45" gets the key "ASTHMA 1". A non-empty under files the
// lines as sub-terms of that code.
void EncounterStore::AddLexiconTerms(const QString& application, const QStringList& lines, const QString& under) {
    int line =
        NextLine(FStore, QStringLiteral("SELECT MAX(line) FROM lexicon_terms WHERE application = ?"), {application});
    // Prepared once: the generated families run to thousands of terms.
    const QString statement = QStringLiteral(
        "INSERT INTO lexicon_terms (application, line, term, text, under_code) VALUES (?, ?, ?, ?, ?)");
    QSqlQuery insert(FStore.Database());
    if (!insert.prepare(statement))
        throw Exception(QStringLiteral("Database: %1: %2").arg(statement, insert.lastError().text()));
    // A term without a parent needs an empty text here, not NULL. A null QString would be bound as
    // NULL, the comparison under_code = '' would not be true for it, and the term would vanish
    // from searches and counts.
    const QString underCode = under.isEmpty() ? QStringLiteral("") : under.toUpper();
    for (const QString& text : lines) {
        // The values must follow the column order of the statement. exec() resets the bind
        // position, so the next term fills the placeholders from the first one again.
        for (const QVariant& value :
             QVariantList{application, line++, text.section(u'^', 1, 1).toUpper(), text, underCode})
            insert.addBindValue(value);
        if (!insert.exec())
            throw Exception(QStringLiteral("Database: %1: %2").arg(statement, insert.lastError().text()));
    }
}

// OR IGNORE lets a DUZ be listed twice without an error.
void EncounterStore::SetInactiveProvider(qint64 duz) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR IGNORE INTO inactive_providers (duz) VALUES (?)"), {duz});
}

// A location without a row is no error: the result holds its number and the defaults, and the
// caller can't tell it from a location stored with those same values.
EncounterLocation EncounterStore::Location(qint64 location) const {
    QSqlQuery q =
        RunQuery(FStore.Database(),
                 QStringLiteral("SELECT ask_level, force_entry, always_checkout, non_count, auto_visit_type,"
                                " mental_health, default_provider FROM encounter_locations WHERE location = ?"),
                 {location});
    EncounterLocation l;
    l.Location = location;
    if (!q.next())
        return l;
    l.AskLevel = q.value(0).toInt();
    l.ForceEntry = q.value(1).toBool();
    l.AlwaysCheckout = q.value(2).toBool();
    l.NonCount = q.value(3).toBool();
    l.AutoVisitType = q.value(4).toBool();
    l.MentalHealth = q.value(5).toBool();
    l.DefaultProvider = q.value(6).toLongLong();
    return l;
}

QStringList EncounterStore::FormLines(qint64 location, const QString& form) const {
    return Texts(
        RunQuery(FStore.Database(),
                 QStringLiteral("SELECT text FROM encounter_form_lines WHERE location = ? AND form = ? ORDER BY line"),
                 {location, form}));
}

QList<ItemType> EncounterStore::ItemTypes(const QString& kind) const {
    QSqlQuery q = RunQuery(FStore.Database(),
                           QStringLiteral("SELECT kind, ien, text, brings_procedure FROM encounter_item_types"
                                          " WHERE kind = ? ORDER BY line"),
                           {kind});
    QList<ItemType> types;
    while (q.next())
        types += ReadItemType(q);
    return types;
}

// The kind is part of the search because the kinds number their items independently. One row is
// read, so an IEN should occur once within a kind.
std::optional<ItemType> EncounterStore::FindItemType(const QString& kind, qint64 ien) const {
    QSqlQuery q = RunQuery(FStore.Database(),
                           QStringLiteral("SELECT kind, ien, text, brings_procedure FROM encounter_item_types"
                                          " WHERE kind = ? AND ien = ?"),
                           {kind, ien});
    if (!q.next())
        return std::nullopt;
    return ReadItemType(q);
}

// Sorted by IEN, not by the order in which the exclusions were added.
QList<qint64> EncounterStore::Exclusions(qint64 location, int type) const {
    QSqlQuery q =
        RunQuery(FStore.Database(),
                 QStringLiteral("SELECT ien FROM encounter_exclusions WHERE location = ? AND type = ? ORDER BY ien"),
                 {location, type});
    QList<qint64> iens;
    while (q.next())
        iens += q.value(0).toLongLong();
    return iens;
}

std::optional<Modifier> EncounterStore::FindModifier(qint64 ien) const {
    QSqlQuery q =
        RunQuery(FStore.Database(), QStringLiteral("SELECT ien, name, code FROM modifiers WHERE ien = ?"), {ien});
    if (!q.next())
        return std::nullopt;
    return Modifier{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
}

// The order is the one given to SetProcedureModifiers. The inner join leaves out a link whose
// modifier has no row in the modifiers table.
QList<Modifier> EncounterStore::ProcedureModifiers(const QString& procedure) const {
    QSqlQuery q =
        RunQuery(FStore.Database(),
                 QStringLiteral("SELECT m.ien, m.name, m.code FROM procedure_modifiers p"
                                " JOIN modifiers m ON m.ien = p.modifier WHERE p.procedure = ? ORDER BY p.line"),
                 {procedure});
    QList<Modifier> modifiers;
    while (q.next())
        modifiers += Modifier{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
    return modifiers;
}

QStringList EncounterStore::CodeSet(const QString& codeSet) const {
    QSqlQuery q =
        RunQuery(FStore.Database(),
                 QStringLiteral("SELECT code, name FROM code_set_codes WHERE code_set = ? ORDER BY line"), {codeSet});
    QStringList codes;
    while (q.next())
        codes += q.value(0).toString() + u'^' + q.value(1).toString();
    return codes;
}

QStringList EncounterStore::ActiveProblems(qint64 dfn) const {
    return Texts(RunQuery(FStore.Database(),
                          QStringLiteral("SELECT text FROM active_problems WHERE dfn = ? ORDER BY line"), {dfn}));
}

// Finds top-level terms that contain the text, and sub-terms whose parent code equals it. With the
// terms above, "asthma" finds "Asthma 1", and "j45" finds the terms filed under "J45" although
// their own wording may not contain it. Sub-terms are not found by their wording. instr() is
// case-sensitive, hence the upper case on both sides, and it treats '%' and '_' as plain
// characters.
QStringList EncounterStore::LexiconMatches(const QString& application, const QString& text) const {
    return Texts(RunQuery(FStore.Database(),
                          QStringLiteral("SELECT text FROM lexicon_terms WHERE application = ?"
                                         " AND ((under_code = '' AND instr(term, ?) > 0) OR under_code = ?)"
                                         " ORDER BY line"),
                          {application, text.toUpper(), text.toUpper()}));
}

// Counts across the applications together and leaves sub-terms out, so the number can differ from
// the size of a LexiconMatches result for one application.
int EncounterStore::LexiconFrequency(const QString& text) const {
    QSqlQuery q = RunQuery(
        FStore.Database(),
        QStringLiteral("SELECT COUNT(*) FROM lexicon_terms WHERE under_code = '' AND instr(term, ?) > 0"),
        {text.toUpper()});
    return q.next() ? q.value(0).toInt() : 0;
}

// Reads the application's terms, sub-terms included, and returns the first whose leading piece is
// the number. Each call goes through the lines in turn, which costs time on a large lexicon.
std::optional<QString> EncounterStore::LexiconEntry(const QString& application, qint64 number) const {
    const QString ien = QString::number(number);
    for (const QString& line : Texts(RunQuery(
             FStore.Database(), QStringLiteral("SELECT text FROM lexicon_terms WHERE application = ? ORDER BY line"),
             {application}))) {
        QString first = line.section(u'^', 0, 0);
        // A leading '+' is dropped for the comparison alone: "+9000^Asthma" matches 9000, and the
        // line is returned with its '+'.
        if (first.startsWith(u'+'))
            first.remove(0, 1);
        if (first == ien)
            return line;
    }
    return std::nullopt;
}

// The table lists the exceptions, so a DUZ that was never added counts as active, even one that
// belongs to nobody.
bool EncounterStore::IsInactiveProvider(qint64 duz) const {
    return RunQuery(FStore.Database(), QStringLiteral("SELECT 1 FROM inactive_providers WHERE duz = ?"), {duz}).next();
}

// The fixed key 1 makes a later call replace the row instead of adding another, which lets the two
// readers below select without a condition.
void EncounterStore::SetGafPermission(bool allowed, const QString& reference) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT OR REPLACE INTO gaf_permission (only_row, allowed, reference) VALUES (1, ?, ?)"),
             {allowed, StoredText(reference)});
}

// Until a permission has been stored the answer is no.
bool EncounterStore::GafAllowed() const {
    QSqlQuery q = RunQuery(FStore.Database(), QStringLiteral("SELECT allowed FROM gaf_permission"));
    return q.next() && q.value(0).toBool();
}

QString EncounterStore::GafReference() const {
    QSqlQuery q = RunQuery(FStore.Database(), QStringLiteral("SELECT reference FROM gaf_permission"));
    return q.next() ? q.value(0).toString() : QString();
}

// Adds a score beside the patient's earlier ones. Nothing is checked here; the seed reader, for
// one, tests the 1 to 100 range before it gets this far.
void EncounterStore::AddGafScore(qint64 dfn, int score, const QString& determinedAt, qint64 staff, qint64 enteredBy,
                                 const QString& comment) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO gaf_scores (dfn, score, determined_at, staff, entered_by, comment)"
                            " VALUES (?, ?, ?, ?, ?, ?)"),
             {dfn, score, determinedAt, staff, enteredBy, StoredText(comment)});
}

// Newest first. The dates are stored as text but sorted as numbers, so "3240105.1" and
// "3240105.10" count as the same moment and the higher id, the later entry, comes first. A limit
// of 0 gives an empty list, and SQLite takes a negative one as no limit.
QList<GafScore> EncounterStore::GafScores(qint64 dfn, int limit) const {
    QSqlQuery q =
        RunQuery(FStore.Database(),
                 QStringLiteral("SELECT id, score, determined_at, staff, comment FROM gaf_scores WHERE dfn = ?"
                                " ORDER BY CAST(determined_at AS REAL) DESC, id DESC LIMIT ?"),
                 {dfn, limit});
    QList<GafScore> scores;
    while (q.next())
        scores += GafScore{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toLongLong(),
                           q.value(4).toString()};
    return scores;
}

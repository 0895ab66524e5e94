/*
 * Keeps parameters, signature codes, developer flags, font and window sizes, patches and server
 * versions in the SQLite tables of HalvoStore. The class reads the database anew on each call and
 * caches nothing here, so short-lived instances, such as the handlers make, see the same data.
 * Values are bound to placeholders and not pasted into the SQL, so client text cannot change a
 * statement.
 */
#include "SettingsStore.h"

#include "Credentials.h"
#include "HalvoStore.h"
#include "SqlSupport.h"

#include <QVariant>

namespace {

// Reads columns by position: a query passed in must select the instance first and the value
// second.
QList<ParameterEntry> ReadEntries(QSqlQuery& query) {
    QList<ParameterEntry> entries;
    while (query.next())
        entries += ParameterEntry{query.value(0).toString(), query.value(1).toString()};
    return entries;
}

} // namespace

// A plain insert, which does not replace an earlier value as the font size and version setters do.
void SettingsStore::AddSystemParameter(const QString& name, const ParameterEntry& entry) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO system_parameters (name, instance, value) VALUES (?, ?, ?)"),
             {name, entry.Instance, entry.Value});
}

void SettingsStore::AddUserParameter(qint64 duz, const QString& name, const ParameterEntry& entry) {
    RunQuery(FStore.Database(),
             QStringLiteral("INSERT INTO user_parameters (duz, name, instance, value) VALUES (?, ?, ?, ?)"),
             {duz, name, entry.Instance, entry.Value});
}

// The user's own entries replace the system's as a whole and are not merged by instance: if the
// system has instances 1 and 2 and the user has only 1, the result is the user's 1 alone. Rows
// come in rowid order, which matters because "QLWU PARAM" answers with the first one.
QList<ParameterEntry> SettingsStore::ParameterEntries(qint64 duz, const QString& name) const {
    QSqlQuery own = RunQuery(FStore.Database(),
                             QStringLiteral("SELECT instance, value FROM user_parameters WHERE duz = ? AND name = ?"
                                            " ORDER BY rowid"),
                             {duz, name});
    const QList<ParameterEntry> entries = ReadEntries(own);
    if (!entries.isEmpty())
        return entries;
    QSqlQuery system = RunQuery(
        FStore.Database(), QStringLiteral("SELECT instance, value FROM system_parameters WHERE name = ? ORDER BY rowid"),
        {name});
    return ReadEntries(system);
}

// Only the hash is stored, made by the same function that serves verify codes, so
// SignatureCodeMatches must check it with the matching VerifyCodeMatches.
void SettingsStore::SetSignatureCode(qint64 duz, const QString& code, int iterations) {
    RunQuery(FStore.Database(), QStringLiteral("UPDATE users SET signature_hash = ? WHERE duz = ?"),
             {HashVerifyCode(code, iterations), duz});
}

bool SettingsStore::SignatureCodeMatches(qint64 duz, const QString& code) const {
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT signature_hash FROM users WHERE duz = ?"), {duz});
    // An unknown user has no row and so never matches.
    return query.next() && VerifyCodeMatches(query.value(0).toString(), code);
}

void SettingsStore::SetDeveloper(qint64 duz, bool developer) {
    RunQuery(FStore.Database(), QStringLiteral("UPDATE users SET developer = ? WHERE duz = ?"),
             {developer ? 1 : 0, duz});
}

bool SettingsStore::IsDeveloper(qint64 duz) const {
    QSqlQuery query = RunQuery(FStore.Database(), QStringLiteral("SELECT developer FROM users WHERE duz = ?"), {duz});
    return query.next() && query.value(0).toBool();
}

// nullopt means that no size was saved, which "QLWCH LDFONT" answers with an empty line.
std::optional<int> SettingsStore::FontSize(qint64 duz) const {
    QSqlQuery query = RunQuery(FStore.Database(), QStringLiteral("SELECT size FROM user_font_sizes WHERE duz = ?"), {duz});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

void SettingsStore::SetFontSize(qint64 duz, int size) {
    // The replacing depends on a unique key over duz; without one, each save would add another
    // row.
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR REPLACE INTO user_font_sizes (duz, size) VALUES (?, ?)"),
             {duz, size});
}

// Empty both for a name never saved and for one saved with an empty size, which the size lines
// allow.
QString SettingsStore::Size(qint64 duz, const QString& name) const {
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT size FROM user_sizes WHERE duz = ? AND name = ?"), {duz, name});
    return query.next() ? query.value(0).toString() : QString();
}

// Sizes not in the list stay as they are. If a name occurs twice, the later entry replaces the
// earlier one, given a unique key over duz and name.
void SettingsStore::SaveSizes(qint64 duz, const QList<SavedSize>& sizes) {
    FStore.InTransaction([&] {
        for (const SavedSize& size : sizes)
            RunQuery(FStore.Database(),
                     QStringLiteral("INSERT OR REPLACE INTO user_sizes (duz, name, size) VALUES (?, ?, ?)"),
                     {duz, size.Name, size.Size});
    });
}

QList<SavedSize> SettingsStore::Sizes(qint64 duz) const {
    // Sorted by name, so the client gets the same order whatever order the sizes were saved in.
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT name, size FROM user_sizes WHERE duz = ? ORDER BY name"), {duz});
    QList<SavedSize> sizes;
    while (query.next())
        sizes += SavedSize{query.value(0).toString(), query.value(1).toString()};
    return sizes;
}

void SettingsStore::AddPatch(const QString& id) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT INTO patches (id) VALUES (?)"), {id});
}

bool SettingsStore::HasPatch(const QString& id) const {
    // The row's existence is the answer; the selected 1 is never read.
    return RunQuery(FStore.Database(), QStringLiteral("SELECT 1 FROM patches WHERE id = ?"), {id}).next();
}

void SettingsStore::SetServerVersion(const QString& option, const QString& version) {
    RunQuery(FStore.Database(), QStringLiteral("INSERT OR REPLACE INTO server_versions (option, version) VALUES (?, ?)"),
             {option, version});
}

QString SettingsStore::ServerVersion(const QString& option) const {
    QSqlQuery query =
        RunQuery(FStore.Database(), QStringLiteral("SELECT version FROM server_versions WHERE option = ?"), {option});
    return query.next() ? query.value(0).toString() : QString();
}

/*
 * Keeps a problem's revisions as rows of field and value beside its own line, which is not
 * rewritten. RevisedProblemLine works on a copy of that line and the edits alone, without the
 * database.
 */
#include "ProblemEditStore.h"

#include "HalvoStore.h"
#include "SqlSupport.h"

#include <QVariant>

// The IEN is the first piece of the text, not a column. The "^" in the pattern keeps 12 from
// matching "123^...".
std::optional<StoredProblem> ProblemEditStore::FindProblem(qint64 ien) const {
    QSqlQuery q = RunQuery(FStore.Database(), QStringLiteral("SELECT dfn, text FROM active_problems WHERE text LIKE ?"),
                           {QString::number(ien) + QStringLiteral("^%")});
    while (q.next()) {
        const QString text = q.value(1).toString();
        if (text.section(u'^', 0, 0) == QString::number(ien))
            return StoredProblem{q.value(0).toLongLong(), text};
    }
    return std::nullopt;
}

QHash<QString, QString> ProblemEditStore::Edits(qint64 ien) const {
    QSqlQuery q =
        RunQuery(FStore.Database(), QStringLiteral("SELECT field, value FROM problem_edits WHERE ien = ?"), {ien});
    QHash<QString, QString> edits;
    while (q.next())
        edits.insert(q.value(0).toString(), q.value(1).toString());
    return edits;
}

// Fields missing from the map keep the values of earlier revisions.
void ProblemEditStore::SaveEdits(qint64 ien, const QHash<QString, QString>& values) {
    FStore.InTransaction([&] {
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            RunQuery(FStore.Database(),
                     QStringLiteral("INSERT OR REPLACE INTO problem_edits (ien, field, value) VALUES (?, ?, ?)"),
                     {ien, v.key(), v.value()});
    });
}

QString RevisedProblemLine(const QString& line, const QHash<QString, QString>& edits) {
    QStringList pieces = line.split(u'^');
    // Short lines are padded so that pieces 12 and 13 exist below.
    while (pieces.size() < 14)
        pieces += QString();
    const auto external = [&](const char* field) {
        return edits.value(QString::fromLatin1(field)).section(u'^', 1, 1);
    };
    QString flag = pieces[12];
    // An edited .01 may empty the code, but an empty narrative keeps the old one. With the flag
    // "#$", a new .01 leaves "$".
    if (edits.contains(QStringLiteral(".01"))) {
        pieces[2] = external(".01");
        flag.remove(u'#');
    }
    if (!external(".05").isEmpty())
        pieces[1] = external(".05");
    if (edits.contains(QStringLiteral("80001")))
        flag.remove(u'$');
    if (edits.contains(QStringLiteral("80202")))
        pieces[13] = edits.value(QStringLiteral("80202")).section(u'^', 0, 0);
    pieces[12] = flag;
    return pieces.join(u'^');
}

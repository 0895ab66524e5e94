#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class HalvoStore;

// The problem filer's side of the active problems: the values a revision stored for a problem,
// over the problem's own line (EncounterStore ActiveProblems). Failures throw Exception.
struct StoredProblem {
    qint64 Dfn = 0;
    QString Line; // IEN^narrative^code^...^flag (13)^code system (14)
};

class ProblemEditStore {
public:
    explicit ProblemEditStore(HalvoStore& store) : FStore(store) {}

    std::optional<StoredProblem> FindProblem(qint64 ien) const;
    // Field number or "10," + n for a comment to internal^external (a comment's pieces).
    QHash<QString, QString> Edits(qint64 ien) const;
    // All or nothing.
    void SaveEdits(qint64 ien, const QHash<QString, QString>& values);

private:
    HalvoStore& FStore;
};

// The problem's line with what its revisions changed: the new code, narrative and code system,
// and the inactive-code flags ("#" ICD, "$" SNOMED CT) of each code replaced since dropped.
QString RevisedProblemLine(const QString& line, const QHash<QString, QString>& edits);

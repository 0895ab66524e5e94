#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// One encounter save list ("QLWJOV SAVE") taken apart. Reading checks the form of every line
// and throws RpcFault for the first one it cannot read, so a save is refused before anything
// is stored.

struct SavedProvider {
    qint64 Ien = 0;
    bool Delete = false;
    bool Primary = false;
};

// An item line: its kind ("POV", "CPT" ...), the sign, pieces 2 to 9 and the comment that the
// "COM" line of its number carries. Comment "@" clears; no comment line keeps the stored one.
struct SavedItem {
    QString Kind;
    bool Delete = false;
    QStringList Pieces; // pieces 2 to 9
    std::optional<QString> Comment;

    const QString& Code() const { return Pieces[0]; }
    // Piece 6, the provider; piece 9, a procedure's modifier list.
    const QString& Provider() const { return Pieces[4]; }
    const QString& Modifiers() const { return Pieces[7]; }
    bool AddsProblem() const { return Kind == QStringLiteral("POV") && Pieces[5] == QStringLiteral("1"); }
};

struct VisitSaveList {
    bool HasDfn = false;
    qint64 Dfn = 0;
    qint64 Location = 0;
    QString Date;     // as sent
    QString Category; // one letter
    bool Inpatient = false;
    std::optional<qint64> Parent;
    std::optional<QString> OutsideLocation;
    // Column names of the visit store ("sc", "shad" ...) with the answer 0 or 1.
    QMap<QString, int> Answers;
    QList<SavedProvider> Providers;
    QList<SavedItem> Items;
};

VisitSaveList ReadVisitSaveList(const QStringList& lines);

// The answer columns in the order the encounter reply lists them, with their reply tags.
struct AnswerTag {
    const char* Column;
    const char* ReplyTag;
};
const QList<AnswerTag>& VisitAnswerTags();

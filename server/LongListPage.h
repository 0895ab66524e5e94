#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One row of a table that the client pages through (a long list): the text it sorts and starts
// by, a number that orders equal texts, and the reply line.
struct LongListRow {
    QString Key;
    qint64 Id = 0;
    QString Line;
};

// The page after StartFrom (Direction 1, ascending) or before it (-1, nearest first), compared
// as the client sorts, without regard to case. StartFrom "" with -1 is the end of the table. A
// StartFrom "<number>^<text>" going forward starts after that row of the text: the client names
// its last row so when several rows share a name. Going back the number names the client's last
// row too, not the one it pages back from, so only the text counts there.
QStringList LongListPage(QList<LongListRow> rows, const QString& StartFrom, int Direction);

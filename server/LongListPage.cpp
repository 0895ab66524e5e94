#include "LongListPage.h"

#include "platform/StringList.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// As many rows as the client's list shows at a time, and a few more.
constexpr int kPageSize = 44;

struct StartRow {
    QString Key;
    qint64 Id = 0;
    bool Named = false; // the client named its row by number: equal texts are ordered by it
};

StartRow StartOf(const QString& StartFrom) {
    static const QRegularExpression namedRow(QStringLiteral("^(\\d{1,18})\\^(.*)$"));
    const QRegularExpressionMatch match = namedRow.match(StartFrom);
    if (!match.hasMatch())
        return {StartFrom};
    return {match.captured(2), match.captured(1).toLongLong(), true};
}

int Compare(const LongListRow& row, const StartRow& start) {
    const int byKey = CompareText(row.Key, start.Key);
    if (byKey != 0 || !start.Named)
        return byKey;
    return row.Id < start.Id ? -1 : (row.Id > start.Id ? 1 : 0);
}

} // namespace

QStringList LongListPage(QList<LongListRow> rows, const QString& StartFrom, int Direction) {
    std::sort(rows.begin(), rows.end(), [](const LongListRow& a, const LongListRow& b) {
        const int byKey = CompareText(a.Key, b.Key);
        return byKey != 0 ? byKey < 0 : a.Id < b.Id;
    });
    StartRow start = StartOf(StartFrom);
    if (Direction < 0)
        start.Named = false;

    QStringList page;
    if (Direction < 0) {
        const bool fromEnd = StartFrom.isEmpty();
        for (auto row = rows.crbegin(); row != rows.crend() && page.size() < kPageSize; ++row)
            if (fromEnd || Compare(*row, start) < 0)
                page += row->Line;
    } else {
        for (const LongListRow& row : rows)
            if (page.size() < kPageSize && Compare(row, start) > 0)
                page += row.Line;
    }
    return page;
}

#pragma once

#include "controls/ListViewport.h"
#include "controls/PieceListCore.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <ostream>
#include <vector>

// A view of a fixed number of rows that clamps its top row the way a list view does.
class FakeViewport : public IListViewport {
public:
    explicit FakeViewport(int RowsPerPage = 10) : FRowsPerPage(RowsPerPage) {}
    void Attach(TPieceListCore* List) { FList = List; }

    int TopRow() const override { return FTop; }
    void SetTopRow(int Row) override {
        const int count = FList ? FList->Count() : 0;
        FTop = std::clamp(Row, 0, std::max(count - FRowsPerPage, 0));
    }
    int RowsPerPage() const override { return FRowsPerPage; }
    bool ListHasFocus() const override { return Focused; }
    void SuspendDrawing() override { ++Suspended; }
    void ResumeDrawing() override { --Suspended; }
    void SelectionChanged() override {}
    void ScrollPosChanged() override {}
    void HideItemTip() override {}
    void PostShowItemTip(int Row) override {}
    // At once: the widget posts it for check-box lists, which a test runs the same way.
    void ReportClick(bool Posted) override {
        ++Clicks;
        if (FList)
            FList->Click();
    }

    bool Focused = true;
    int Suspended = 0;
    int Clicks = 0;

private:
    TPieceListCore* FList = nullptr;
    int FRowsPerPage;
    int FTop = 0;
};

// A list with its view.
struct ListUnderTest {
    explicit ListUnderTest(int RowsPerPage = 10) : View(RowsPerPage), List(View) { View.Attach(&List); }
    FakeViewport View;
    TPieceListCore List;
};

// A sorted server table "IEN^NAME" that answers pages the way the page procedures do: rows after
// StartFrom (direction 1), or before it (-1; the last rows for an empty StartFrom), never the
// StartFrom row itself, compared in capitals. Wired as OnNeedData -> ForDataUse.
class FakeTable {
public:
    struct Request {
        QString StartFrom;
        int Direction;
        bool operator==(const Request&) const = default;
        friend void PrintTo(const Request& R, std::ostream* Os) {
            *Os << '(' << '"' << R.StartFrom.toStdString() << "\", " << R.Direction << ')';
        }
    };

    explicit FakeTable(QStringList Names, int PageSize = 44) : FNames(std::move(Names)), FPageSize(PageSize) {
        std::sort(FNames.begin(), FNames.end(),
                  [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    }

    // 3000 names: 26 initials, numbered within each.
    static QStringList Names(int Count = 3000) {
        QStringList names;
        for (int i = 0; i < Count; ++i)
            names.append(QString(QChar(u'A' + i % 26)) + QStringLiteral("ROW%1").arg(i / 26, 4, 10, QChar(u'0')));
        return names;
    }

    QString Record(int Index) const { return QString::number(Index + 1) + u'^' + FNames[Index]; }
    const QStringList& Sorted() const { return FNames; }

    QStringList Page(const QString& StartFrom, int Direction) const {
        QStringList page;
        const QString key = StartFrom.toUpper();
        if (Direction > 0) {
            for (int i = 0; i < FNames.size() && page.size() < FPageSize; ++i)
                if (FNames[i].toUpper() > key)
                    page.append(Record(i));
        } else {
            for (int i = FNames.size() - 1; i >= 0 && page.size() < FPageSize; --i)
                if (key.isEmpty() || FNames[i].toUpper() < key)
                    page.append(Record(i));
            if (AscendingBackPages)
                std::reverse(page.begin(), page.end());
        }
        return page;
    }

    void Serve(TPieceListCore& List) {
        List.OnNeedData = [this, &List](QObject*, const QString& StartFrom, int Direction, int) {
            Requests.push_back({StartFrom, Direction});
            List.ForDataUse(Empty ? QStringList() : Page(StartFrom, Direction));
        };
    }

    std::vector<Request> Requests;
    bool AscendingBackPages = false;
    bool Empty = false;

private:
    QStringList FNames;
    int FPageSize;
};

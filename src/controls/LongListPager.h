#pragma once

#include <QString>
#include <QStringList>

class TPieceListCore;
enum class TScrollCode;

// Pages a long list through its OnNeedData: the server rows below the short list form a window
// of the table that moves as the user scrolls or types, trimmed to stay near 1000 rows.
class TLongListPager {
public:
    static constexpr int TrimAbove = 1000;
    static constexpr int StartTextLimit = 128;
    static constexpr int SentTextLimit = 64;

    explicit TLongListPager(TPieceListCore& List) : FList(List) {}

    bool InPageRequest() const { return FFromNeedData; }

    // Direction 1 asks for the rows after the last loaded one, -1 for those before the first,
    // 0 throws the loaded rows away and starts at StartFrom (the end text: at the end).
    void RequestData(int Direction, QString StartFrom);
    void ForDataUse(const QStringList& Page);
    void InitLongList(QString S);
    void ScrollLongList(TScrollCode Code, int& ScrollPos);
    // The scroll-bar position that shows the given top row.
    int AlphaPosition(int TopRow) const;
    // Start text that sorts just before S ("ROSE" gives "ROSD~"), as InitLongList sends it.
    QString StartTextBefore(QString S) const;

    // While the focus row moves through a long list the edge tests look one row ahead, and
    // the rows that arrive or go above the view are counted so the target row can follow.
    void BeginFocusMove() {
        FFocusMoving = true;
        FRowsMovedAbove = 0;
    }
    int EndFocusMove() {
        FFocusMoving = false;
        return FRowsMovedAbove;
    }

    // A page row inserted above the view during a request.
    void RowInsertedAbove() {
        ++FCurrentTop;
        ++FRowsMovedAbove;
    }
    void SetDetectLastEmpty(bool Value) { FDetectLastEmpty = Value; }

private:
    void Trim();
    void DeleteLoaded(int From, int To);
    bool NearUpperEdge() const;
    bool NearLowerEdge() const;
    void StepLines(bool Up, int Lines);

    TPieceListCore& FList;
    bool FFromNeedData = false;
    bool FFocusMoving = false;
    bool FDetectLastEmpty = false;
    int FCurrentTop = -1;
    int FLargeChange = 1;
    int FDirection = 0;
    int FInsertAt = 0;
    int FRowsMovedAbove = 0;

    QString FLastStartFrom;
    int FLastDirection = 0;
    int FLastInsertAt = 0;
    bool FLastEmpty = false;
    QString FLastEmptyStartFrom;
    int FLastEmptyDirection = 0;
    int FLastEmptyInsertAt = 0;
};

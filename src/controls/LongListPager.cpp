/*
 * Loads a long list page by page as it scrolls. InitLongList and the scroll methods call
 * RequestData, which trims, settles direction, start text and insert place, and calls OnNeedData;
 * the handler must pass its page to ForDataUse within that call, since pages are dropped while
 * FFromNeedData is false. Direction is -1 for rows above, 1 for rows below and 0 for a fresh
 * start. Rows before index FWaterMark are not part of the paging and are never removed here.
 */
#include "LongListPager.h"

#include "ListText.h"
#include "LongListAlphaTable.h"
#include "PieceListCore.h"

#include <algorithm>

namespace {

// Drawing stays off and the request state set while a page is asked for, also when the form's
// handler throws (a server error, say).
class TPageRequest {
public:
    TPageRequest(bool& Flag, IListViewport& Viewport) : FFlag(Flag), FViewport(Viewport) {
        FFlag = true;
        FViewport.SuspendDrawing();
    }
    ~TPageRequest() {
        FViewport.ResumeDrawing();
        FFlag = false;
    }

private:
    bool& FFlag;
    IListViewport& FViewport;
};

// "ASPIRIN", a Tab and "81 MG" become "ASPIRIN": what follows the first control character is not
// sent.
QString CutBeforeControlChar(const QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text.at(i).unicode() < 32)
            return Text.left(i);
    return Text;
}

} // namespace

// The caller's StartFrom counts only for direction 0 or while nothing is loaded; otherwise the
// first or last loaded row takes its place.
void TLongListPager::RequestData(int Direction, QString StartFrom) {
    TPieceListCore& list = FList;
    TPageRequest request(FFromNeedData, list.FViewport);
    FDirection = Direction;
    FLargeChange = list.LargeChange();
    // Trimming comes first because it can remove rows from which the start text and insert place
    // are taken below.
    if (list.Count() > TrimAbove)
        Trim();
    const bool loaded = list.Count() > list.FWaterMark;
    if (FDirection < 0) {
        if (loaded)
            StartFrom = list.DisplayText(list.FWaterMark);
    } else if (FDirection == 0) {
        DeleteLoaded(list.FWaterMark, list.Count() - 1);
        // The end marker turns into reading backwards from an empty text; any other start reads
        // forwards.
        if (StartFrom == LongListEndText()) {
            FDirection = -1;
            StartFrom.clear();
        } else {
            FDirection = 1;
        }
    } else if (loaded) {
        StartFrom = list.DisplayText(list.Count() - 1);
    }
    // With a lookup piece set, that piece of the matching row's raw data is sent in place of the
    // display text; without a match the text stays.
    if (list.FLookupPiece != 0) {
        const int match = list.FindItemByPrefix(StartFrom);
        if (match >= 0)
            StartFrom = Piece(list.FModel.Row(match).Raw, list.Delimiter(), list.FLookupPiece);
    }
    if (list.FCaseChanged)
        StartFrom = StartFrom.toUpper();
    StartFrom = CutBeforeControlChar(StartFrom.left(StartTextLimit));
    FInsertAt = FDirection == 1 ? list.Count() : list.FWaterMark;
    const QString sent = StartFrom.left(SentTextLimit);
    if (!list.FLongList || !list.OnNeedData)
        return;
    // With FDetectLastEmpty, a request equal in text, direction and insert place to the one last
    // answered by an empty page is not repeated, so scrolling on at the end of the data does not
    // ask again each time.
    if (FDetectLastEmpty && FLastEmpty && sent == FLastEmptyStartFrom && FDirection == FLastEmptyDirection &&
        FInsertAt == FLastEmptyInsertAt)
        return;
    FLastEmpty = false;
    // Noted before the call, because ForDataUse copies these from within it when the page is
    // empty.
    FLastStartFrom = sent;
    FLastDirection = FDirection;
    FLastInsertAt = FInsertAt;
    list.OnNeedData(list.FSender, sent, FDirection, FInsertAt);
}

// Drops loaded rows on the side the list scrolls away from. Going down, FCurrentTop moves along
// with its row: with FWaterMark 3 and top 53, 50 rows go, the top becomes 3 and FRowsMovedAbove
// falls by 50.
void TLongListPager::Trim() {
    const int first = FList.FWaterMark;
    const int last = FList.Count() - 1;
    if (FDirection < 0) {
        DeleteLoaded(std::max(FCurrentTop + FLargeChange, first), last);
    } else if (FDirection == 0) {
        DeleteLoaded(first, last);
    } else if (FCurrentTop > first) {
        const int above = FCurrentTop - first;
        DeleteLoaded(first, FCurrentTop - 1);
        FCurrentTop -= above;
        FRowsMovedAbove -= above;
    }
}

// Runs from the end, so a removal does not shift the rows still to go; From above To removes
// nothing.
void TLongListPager::DeleteLoaded(int From, int To) {
    for (int i = To; i >= From; --i)
        FList.RemoveAt(i);
}

void TLongListPager::ForDataUse(const QStringList& Page) {
    if (!FFromNeedData)
        return;
    if (Page.isEmpty()) {
        FLastEmpty = true;
        FLastEmptyStartFrom = FLastStartFrom;
        FLastEmptyDirection = FLastDirection;
        FLastEmptyInsertAt = FLastInsertAt;
        return;
    }
    TPieceListCore& list = FList;
    const QString first = list.FDisplay.Translate(Page.first());
    const QString last = list.FDisplay.Translate(Page.last());
    // The page's order is judged from its first and last rows alone, so the handler must pass
    // sorted pages.
    const int order = CompareOrdinalText(first, last, true);
    if (FDirection < 0) {
        // The server has nothing before the first loaded row: the top of the table.
        if (list.Count() > list.FWaterMark && SameText(last, list.DisplayText(list.FWaterMark)))
            return;
        // Each row goes in at the same place, above the one before: a descending page ends up
        // ascending as it is, an ascending one from its last row on.
        if (order >= 0)
            for (const QString& row : Page)
                list.InsertRow(FInsertAt, row);
        else
            for (auto row = Page.crbegin(); row != Page.crend(); ++row)
                list.InsertRow(FInsertAt, *row);
    } else if (FDirection > 0) {
        // Appending keeps the page's order, so here it is the descending page that is reversed.
        if (order <= 0)
            for (const QString& row : Page)
                list.AddRow(row);
        else
            for (auto row = Page.crbegin(); row != Page.crend(); ++row)
                list.AddRow(*row);
    }
}

// Makes a text that sorts just before S, so a page read onwards from it can include S: "ASPIRIN"
// becomes "ASPIRIM~".
QString TLongListPager::StartTextBefore(QString S) const {
    if (FList.FLookupPiece != 0) {
        const int match = FList.FindItemByPrefix(S);
        if (match >= 0)
            S = Piece(FList.FModel.Row(match).Raw, FList.Delimiter(), FList.FLookupPiece);
    }
    if (FList.FCaseChanged)
        S = S.toUpper();
    if (!S.isEmpty()) {
        const QChar lastChar = S.back();
        S.chop(1);
        S += QChar(lastChar.unicode() - 1);
        S += u'~';
    }
    return S;
}

void TLongListPager::InitLongList(QString S) {
    if (!FList.FLongList)
        return;
    S = StartTextBefore(S);
    RequestData(0, S);
    // An empty start shows the list from row 0, including rows before the water mark; any other
    // start puts the first paged row on top.
    const int top = S.isEmpty() ? 0 : FList.FWaterMark;
    FList.FViewport.SetTopRow(top);
    FList.FScrollPos = AlphaPosition(top);
    FList.FViewport.ScrollPosChanged();
}

// Moving the focus needs one row of room, scrolling a whole FLargeChange. With FWaterMark 3 and
// FLargeChange 10, top 12 is near the edge when scrolling (2 < 3) but not when the focus moves
// (11).
bool TLongListPager::NearUpperEdge() const {
    return (FFocusMoving ? FCurrentTop - 1 : FCurrentTop - FLargeChange) < FList.FWaterMark;
}

// Scrolling asks for more when less than two large changes remain: with FLargeChange 10 and top
// 40, a last row of 59 is near the edge and 60 is not.
bool TLongListPager::NearLowerEdge() const {
    const int last = FList.Count() - 1;
    return FFocusMoving ? FCurrentTop + FLargeChange >= last : last < FCurrentTop + 2 * FLargeChange;
}

void TLongListPager::ScrollLongList(TScrollCode Code, int& ScrollPos) {
    TPieceListCore& list = FList;
    list.FViewport.HideItemTip();
    FLargeChange = list.LargeChange();
    FCurrentTop = list.FViewport.TopRow();
    const bool up = Code == TScrollCode::scLineUp || Code == TScrollCode::scPageUp;
    const int lines = Code == TScrollCode::scLineUp || Code == TScrollCode::scLineDown ? 1 : FLargeChange;
    int top = FCurrentTop;
    switch (Code) {
    case TScrollCode::scPosition:
        RequestData(0, LongListAlphaTable(ScrollPos));
        top = ScrollPos <= 0                        ? 0
              : ScrollPos >= LongListAlphaCount - 1 ? std::max(list.Count() - FLargeChange, 0)
                                                    : list.FWaterMark;
        list.FFocusIndex = top;
        break;
    case TScrollCode::scLineUp:
    case TScrollCode::scPageUp:
    case TScrollCode::scLineDown:
    case TScrollCode::scPageDown:
        if (list.FHideSynonyms) {
            StepLines(up, lines);
            top = FCurrentTop;
        } else if (up) {
            if (NearUpperEdge())
                RequestData(-1, QString());
            top = std::max(FCurrentTop - lines, 0);
        } else {
            if (NearLowerEdge())
                RequestData(1, QString());
            // Worked out from FCurrentTop after the request, since Trim may have lowered it.
            top = std::min(FCurrentTop + lines, list.Count() - 1);
        }
        break;
    default:
        return;
    }
    list.FViewport.SetTopRow(std::max(top, 0));
    // At either end ScrollPos stays as passed in; between them it follows the row now on top.
    if (ScrollPos > 0 && ScrollPos < LongListAlphaCount - 1)
        ScrollPos = AlphaPosition(top);
}

// The edge is tested at each step, so one call can load several pages. The returns at the first
// and last row end the loop when too few visible rows remain.
void TLongListPager::StepLines(bool Up, int Lines) {
    // Hidden rows take no room, so only rows that show count as lines.
    for (int passed = 0; passed < Lines;) {
        if (Up) {
            if (FCurrentTop <= 0)
                return;
            if (NearUpperEdge())
                RequestData(-1, QString());
            --FCurrentTop;
        } else {
            if (NearLowerEdge())
                RequestData(1, QString());
            if (FCurrentTop >= FList.Count() - 1)
                return;
            ++FCurrentTop;
        }
        if (!FList.RowHidden(FCurrentTop))
            ++passed;
    }
}

// Finds the first entry at or after the row's text: "ASPIRIN" lies between "ARE" and "ASU" and
// gives 9. Rows before the water mark or past the end give 0.
int TLongListPager::AlphaPosition(int TopRow) const {
    if (TopRow < FList.FWaterMark || TopRow >= FList.Count())
        return 0;
    const QString text = FList.DisplayText(TopRow);
    for (int p = 1; p < LongListAlphaCount; ++p)
        if (CompareOrdinalText(LongListAlphaTable(p), text, true) >= 0)
            return p;
    return LongListAlphaCount - 1;
}

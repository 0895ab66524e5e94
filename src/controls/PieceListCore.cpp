/*
 * Keeps the rows, selection, focus row and check states of a list: FModel holds the rows, FDisplay
 * turns raw records into shown text, and IListViewport hears what to repaint. AddRow and InsertRow
 * end in InsertAt, DeleteRow in RemoveAt, and these two shift FItemIndex and FFocusIndex with the
 * rows. In a long list FWaterMark counts the short-list rows at the top; the server rows after
 * them come through FPager, during whose requests InPageRequest is true. SetFocusIndex scrolls and
 * moves the focus row, and DoChange reports each new FItemIndex.
 */
#include "PieceListCore.h"

#include "ListText.h"
#include "LongListAlphaTable.h"
#include "LongListPager.h"
#include "QLStrings.h"

#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// Keeps the focus-move state right when a page request throws.
class TFocusMove {
public:
    explicit TFocusMove(TLongListPager& Pager) : FPager(Pager) { FPager.BeginFocusMove(); }
    ~TFocusMove() {
        if (!FEnded)
            FPager.EndFocusMove();
    }
    // Ends the move early to get the count of rows that shifted above the view; FEnded then stops
    // the destructor from ending it a second time.
    int End() {
        FEnded = true;
        return FPager.EndFocusMove();
    }

private:
    TLongListPager& FPager;
    bool FEnded = false;
};

// Turns a flag on for one scope and puts its old value back on leaving, also when a page request
// throws.
class TExactSearch {
public:
    explicit TExactSearch(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TExactSearch() { FFlag = FOld; }

private:
    bool& FFlag;
    bool FOld;
};

} // namespace

// The pager only stores the reference to this list here, so it may be created before the members
// declared after it, such as FDisplay, exist.
TPieceListCore::TPieceListCore(IListViewport& Viewport)
    : FViewport(Viewport), FItems(std::make_unique<TQLStrings>(*this)),
      FPager(std::make_unique<TLongListPager>(*this)) {
}

// Defined here because unique_ptr needs the full types TQLStrings and TLongListPager to delete
// them, and the header only declares them.
TPieceListCore::~TPieceListCore() = default;

QString TPieceListCore::DisplayText(int Index) const {
    return Index >= 0 && Index < Count() ? FModel.Row(Index).Display : QString();
}

QString TPieceListCore::RawText(int Index) const {
    CheckIndex(Index);
    return FModel.Row(Index).Raw;
}

void TPieceListCore::SetPieces(const QString& Value) {
    FDisplay.SetPiecesText(Value);
    RebuildDisplay();
}

// The text is rebuilt too, because having tab stops decides between a Tab and a blank after each
// piece. If the new stops are refused, the exception leaves before any row is touched.
void TPieceListCore::SetTabPositions(const QString& Value) {
    FDisplay.SetTabPositionsText(Value);
    RebuildDisplay();
}

void TPieceListCore::SetTabPosInPixels(bool Value) {
    FDisplay.SetTabPosInPixels(Value);
    // Only the unit of the stops changed, so the row texts stay valid and a repaint is enough.
    FModel.AllRowsChanged();
}

void TPieceListCore::SetDelimiter(QChar Value) {
    FDisplay.SetDelimiter(Value);
    RebuildDisplay();
}

void TPieceListCore::SetListCharWidth(int Width) {
    FDisplay.SetAverageCharWidth(Width);
    FModel.AllRowsChanged();
}

// Turning sorting off leaves the rows in their present order. A long list is not reordered, since
// its rows follow the order of the table they are paged from.
void TPieceListCore::SetSorted(bool Value) {
    FSorted = Value;
    if (FSorted && !FLongList)
        RebuildDisplay();
}

void TPieceListCore::SetLongList(bool Value) {
    if (Value == FLongList)
        return;
    FLongList = Value;
    if (FLongList) {
        SetMultiSelect(false);
        // The rows the form put in before the list became long are its short list.
        FWaterMark = Count();
    } else {
        // With no server rows to tell apart the count goes to 0. Synonym hiding needs a long list,
        // so ApplySynonyms then brings the hidden rows back into view.
        FWaterMark = 0;
        FHideSynonyms = false;
        ApplySynonyms();
    }
}

// Check boxes and multiple selection exclude each other; turning one on turns the other off.
void TPieceListCore::SetCheckBoxes(bool Value) {
    FCheckBoxes = Value;
    if (Value)
        FMultiSelect = false;
    FModel.AllRowsChanged();
}

void TPieceListCore::SetMultiSelect(bool Value) {
    FMultiSelect = Value;
    if (Value)
        FCheckBoxes = false;
    FModel.AllRowsChanged();
}

void TPieceListCore::SetHideSynonyms(bool Value) {
    if (Value && !FLongList)
        throw Exception(QStringLiteral("Hide Synonyms only allowed on Long Lists"));
    FHideSynonyms = Value;
    // Hiding needs characters to look for, so an empty set goes back to the default pair.
    if (Value && FSynonymChars.isEmpty())
        FSynonymChars = QStringLiteral("<>");
    ApplySynonyms();
}

void TPieceListCore::SetSynonymChars(const QString& Value) {
    FSynonymChars = Value;
    if (Value.isEmpty())
        FHideSynonyms = false;
    ApplySynonyms();
}

bool TPieceListCore::RowHidden(int Index) const {
    return Index >= 0 && Index < Count() && FModel.Row(Index).Hidden;
}

// With "<>" the text "ASPIRIN <ASA>" is a synonym, while "DOSE > 5" is not, as it lacks "<". The
// order of the characters does not matter. OnSynonymCheck gets the answer by reference and may
// overrule it either way.
bool TPieceListCore::IsSynonymText(const QString& Text) const {
    if (!FHideSynonyms || FSynonymChars.isEmpty())
        return false;
    bool synonym = std::all_of(FSynonymChars.begin(), FSynonymChars.end(), [&](QChar c) { return Text.contains(c); });
    if (OnSynonymCheck)
        OnSynonymCheck(FSender, Text, synonym);
    return synonym;
}

// Works from the display texts already built, and reports only rows whose hidden state really
// changes.
void TPieceListCore::ApplySynonyms() {
    for (int i = 0; i < Count(); ++i) {
        const bool hidden = IsSynonymText(FModel.Row(i).Display);
        if (hidden != FModel.Row(i).Hidden) {
            FModel.EditRow(i).Hidden = hidden;
            FModel.RowChanged(i);
        }
    }
}

TPieceRow TPieceListCore::MakeRow(const QString& Raw) const {
    TPieceRow row;
    row.Raw = Raw;
    row.Display = FDisplay.Translate(Raw);
    // Must follow the translation, because the synonym test reads the shown text and not the raw
    // record.
    row.Hidden = IsSynonymText(row.Display);
    return row;
}

void TPieceListCore::RebuildDisplay() {
    for (int i = 0; i < Count(); ++i) {
        TPieceRow& row = FModel.EditRow(i);
        row.Display = FDisplay.Translate(row.Raw);
        row.Hidden = IsSynonymText(row.Display);
    }
    if (FSorted && !FLongList) {
        // The selection follows its row to the new place. Setting FLastItemIndex along with it
        // keeps DoChange from reporting a change of selection. The focus row follows only if it
        // was the selected row; otherwise it is cleared.
        const int selected = FModel.SortByDisplay(FItemIndex);
        FFocusIndex = FFocusIndex == FItemIndex ? selected : -1;
        FItemIndex = FLastItemIndex = selected;
        FViewport.SelectionChanged();
    } else {
        FModel.AllRowsChanged();
    }
}

// True for blank text as well as for the line of underscores, so it matches both rows of
// InsertSeparator when piece 2 is shown. An index outside the list also counts, as DisplayText is
// then empty.
bool TPieceListCore::IsSeparator(int Index) const {
    const QString text = DisplayText(Index).trimmed();
    return text.isEmpty() || text.startsWith(QStringLiteral("__"));
}

// Searches upwards from the end and stops at the first row that is not greater, so a new row goes
// after its equals: B added to A, B, C lands at index 2.
int TPieceListCore::SortedPlace(const QString& Display) const {
    int place = Count();
    while (place > 0 && CompareOrdinalText(FModel.Row(place - 1).Display, Display, true) > 0)
        --place;
    return place;
}

void TPieceListCore::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("List Index Out of Bounds"));
}

// During a page request the row is a server row and goes to the very end. Otherwise InsertRow puts
// it at the end of the short list and raises FWaterMark.
int TPieceListCore::AddRow(const QString& Raw) {
    if (FLongList)
        return FPager->InPageRequest() ? InsertAt(Count(), Raw) : InsertRow(FWaterMark, Raw);
    return InsertAt(FSorted ? SortedPlace(FDisplay.Translate(Raw)) : Count(), Raw);
}

int TPieceListCore::InsertRow(int Index, const QString& Raw) {
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count())
        throw Exception(QStringLiteral("List Index Out of Bounds"));
    if (FLongList) {
        if (FPager->InPageRequest()) {
            // FWaterMark stays as it is, since the row belongs to the server rows; the pager
            // counts it so that its top row and a focus move in progress can follow.
            FPager->RowInsertedAbove();
        } else {
            // Rows added by code always belong to the short list.
            Index = std::min(Index, FWaterMark);
            ++FWaterMark;
        }
    }
    return InsertAt(Index, Raw);
}

// A selected or focused row at or after Index moves down by one: inserting at 2 turns selection 2
// into 3. DoChange then reports the shifted index, although the selected record is the same.
int TPieceListCore::InsertAt(int Index, const QString& Raw) {
    FModel.InsertRow(Index, MakeRow(Raw));
    if (FItemIndex >= Index)
        ++FItemIndex;
    if (FFocusIndex >= Index)
        ++FFocusIndex;
    DoChange();
    return Index;
}

// Replaces the text only; the row's reference, object, check state and selected mark stay.
void TPieceListCore::PutRow(int Index, const QString& Raw) {
    CheckIndex(Index);
    TPieceRow& row = FModel.EditRow(Index);
    row.Raw = Raw;
    row.Display = FDisplay.Translate(Raw);
    row.Hidden = IsSynonymText(row.Display);
    FModel.RowChanged(Index);
}

void TPieceListCore::DeleteRow(int Index) {
    CheckIndex(Index);
    // Only a short-list row lowers the short-list count: lowering it for a server row would
    // turn the last short-list row into a server row, and the next trim would delete it.
    if (FLongList && !FPager->InPageRequest() && Index < FWaterMark)
        --FWaterMark;
    RemoveAt(Index);
}

// Rows after Index move up by one, so the indexes behind it drop by one, and a selection or focus
// on the removed row becomes -1. DoChange runs once both indexes fit the shorter list.
void TPieceListCore::RemoveAt(int Index) {
    FModel.RemoveRow(Index);
    if (FItemIndex == Index)
        FItemIndex = -1;
    else if (FItemIndex > Index)
        --FItemIndex;
    if (FFocusIndex == Index)
        FFocusIndex = -1;
    else if (FFocusIndex > Index)
        --FFocusIndex;
    DoChange();
}

void TPieceListCore::Clear() {
    FModel.RemoveAll();
    // The short list goes along with the server rows.
    FWaterMark = 0;
    FItemIndex = -1;
    FFocusIndex = -1;
    FViewport.SelectionChanged();
    DoChange();
}

TObject* TPieceListCore::RowObject(int Index) const {
    return Index >= 0 && Index < Count() ? FModel.Row(Index).Rec.UserObject : nullptr;
}

void TPieceListCore::SetRowObject(int Index, TObject* Object) {
    CheckIndex(Index);
    FModel.EditRow(Index).Rec.UserObject = Object;
    FModel.RowChanged(Index);
}

// The first piece of both rows is empty, so GetIEN gives 0 for them. Each AddRow puts its row at
// the end of the short list, which places the blank row above the line. Without a short list there
// is nothing to separate.
void TPieceListCore::InsertSeparator() {
    if (FWaterMark == 0)
        return;
    AddRow(QStringLiteral("^ "));
    AddRow(QStringLiteral("^") + QString(76, u'_'));
}

void TPieceListCore::ClearTop() {
    FViewport.SuspendDrawing();
    // Drawing resumes in the destructor, so an exception from a deletion cannot leave it
    // suspended.
    struct TResume {
        IListViewport& V;
        ~TResume() { V.ResumeDrawing(); }
    } resume{FViewport};
    // DeleteRow lowers FWaterMark with each short-list row, which is what ends the loop. Going
    // from the last row up leaves the indexes of the remaining short-list rows unchanged.
    while (FWaterMark > 0)
        DeleteRow(FWaterMark - 1);
}

// An index that names no row clears the selection instead of raising. The viewport is told even
// when the value is the same, while DoChange filters out repeats.
void TPieceListCore::SetItemIndex(int Value) {
    if (Value < 0 || Value >= Count())
        Value = -1;
    FItemIndex = Value;
    FViewport.SelectionChanged();
    DoChange();
}

bool TPieceListCore::Selected(int Index) const {
    if (Index < 0 || Index >= Count())
        return false;
    return FMultiSelect ? FModel.Row(Index).Selected : Index == FItemIndex;
}

void TPieceListCore::SetSelected(int Index, bool Value) {
    CheckIndex(Index);
    if (!FMultiSelect) {
        // With single selection, deselecting a row that is not the selected one changes nothing.
        if (Value)
            SetItemIndex(Index);
        else if (Index == FItemIndex)
            SetItemIndex(-1);
        return;
    }
    FModel.EditRow(Index).Selected = Value;
    FModel.RowChanged(Index);
    // The row touched last becomes ItemIndex, even when it was just deselected.
    FItemIndex = Index;
    FViewport.SelectionChanged();
    DoChange();
}

// One row less than a page, so that a row of the old view stays visible: 10 rows a page give 9.
// The minimum of 1 keeps page keys moving in a very low view.
int TPieceListCore::LargeChange() const {
    return std::max(FViewport.RowsPerPage() - 1, 1);
}

// Value is a row index or one of the two markers FocusHome and FocusEnd. A long list is scrolled
// first, since paging can change which index the wanted row has; the result is clamped to the list
// only after that.
void TPieceListCore::SetFocusIndex(int Value) {
    const int large = LargeChange();
    const int oldFocus = FFocusIndex;
    if (FLongList && (Value == FocusHome || Value == FocusEnd)) {
        int pos = Value == FocusHome ? 0 : LongListAlphaCount - 1;
        FPager->ScrollLongList(TScrollCode::scPosition, pos);
        FScrollPos = pos;
        FViewport.ScrollPosChanged();
        // The paging has replaced what the view shows, so the target is read from the new top row:
        // the first visible row for Home, the last for End.
        Value = Value == FocusHome ? FViewport.TopRow() : FViewport.TopRow() + large;
    } else if (FLongList) {
        // Distances 0 to large lie inside the view and need no scrolling.
        const int distance = Value - FViewport.TopRow();
        int pos = LongListAlphaCount / 2;
        TFocusMove move(*FPager);
        if (distance < 0) {
            // Page Up from the top row gives exactly this distance and scrolls as one page step.
            // Any other distance upwards goes line by line.
            if (distance == -large)
                FPager->ScrollLongList(TScrollCode::scPageUp, pos);
            else
                for (int i = 0; i < -distance; ++i)
                    FPager->ScrollLongList(TScrollCode::scLineUp, pos);
        } else if (distance > large) {
            // Page Down from the bottom row, at distance large, adds large once more. With 10 rows
            // a page that is 9 + 9 = 18, which scrolls as one page; distance 12 scrolls 3 lines.
            if (distance == 2 * large)
                FPager->ScrollLongList(TScrollCode::scPageDown, pos);
            else
                for (int i = 0; i < distance - large; ++i)
                    FPager->ScrollLongList(TScrollCode::scLineDown, pos);
        }
        // Rows that arrived above the view, or were trimmed from above it, moved the target.
        Value += move.End();
        if (distance < 0 || distance > large) {
            FScrollPos = pos;
            FViewport.ScrollPosChanged();
        }
        if (FHideSynonyms) {
            // Hidden rows are passed over in the direction of travel, judged against the focus row
            // before the move.
            const int step = Value < oldFocus ? -1 : 1;
            while (Value >= 0 && Value < Count() && RowHidden(Value))
                Value += step;
        }
    }
    if (Value == FocusEnd || Value >= Count())
        Value = Count() - 1;
    if (Value == FocusHome || Value < 0)
        Value = 0;
    FFocusIndex = Value;
    // A list that hides its selection and lacks the keyboard focus moves only its focus row;
    // ItemIndex and OnChange are left alone.
    if (FViewport.ListHasFocus() || !FHideSelection)
        SetItemIndex(Value);
    else
        FViewport.SelectionChanged();
    if (!FMultiSelect)
        ScrollIntoView(Value);
    if (FItemTipEnable)
        FViewport.PostShowItemTip(Value);
}

void TPieceListCore::ClearFocusRow() {
    FFocusIndex = -1;
    FViewport.SelectionChanged();
}

// Scrolls no further than needed: a row above the view becomes the top row, one below it the
// bottom row. With 10 rows a page, row 25 below the view gives top row 16.
void TPieceListCore::ScrollIntoView(int Row) {
    const int top = FViewport.TopRow();
    const int large = LargeChange();
    if (Row < top)
        FViewport.SetTopRow(Row);
    else if (Row > top + large)
        FViewport.SetTopRow(std::max(Row - large, 0));
}

// 0 stands for an index that names no row and for a first piece that is not a number.
qint64 TPieceListCore::GetIEN(int Index) const {
    if (Index < 0 || Index >= Count())
        return 0;
    bool ok = false;
    const qint64 ien = Piece(FModel.Row(Index).Raw, Delimiter(), 1).toLongLong(&ok);
    return ok ? ien : 0;
}

QVariant TPieceListCore::ItemID() const {
    if (FItemIndex < 0)
        return QString();
    return Piece(FModel.Row(FItemIndex).Raw, Delimiter(), 1);
}

int TPieceListCore::SelectByIEN(qint64 AnIEN) {
    for (int i = 0; i < Count(); ++i)
        if (GetIEN(i) == AnIEN) {
            SetItemIndex(i);
            return i;
        }
    return -1;
}

int TPieceListCore::SelectByID(const QString& AnID) {
    for (int i = 0; i < Count(); ++i)
        if (Piece(FModel.Row(i).Raw, Delimiter(), 1) == AnID) {
            SetItemIndex(i);
            return i;
        }
    return -1;
}

// Both the number and the text must match in the rows searched first; in a long list these are the
// short list. Only then is the table paged to AnItem, where the number alone decides.
int TPieceListCore::SetExactByIEN(qint64 AnIEN, const QString& AnItem) {
    const int searched = FLongList ? FWaterMark : Count();
    for (int i = 0; i < searched; ++i)
        if (GetIEN(i) == AnIEN && DisplayText(i) == AnItem) {
            SetItemIndex(i);
            return i;
        }
    if (!FLongList)
        return -1;
    InitLongList(AnItem);
    int found = SelectByIEN(AnIEN);
    if (found < 0 && !AnItem.isEmpty()) {
        // The second try repeats the paging with UseExactSearch on, which also changes how prefix
        // searches compare. The old setting returns when the scope ends.
        TExactSearch exact(FUseExactSearch);
        InitLongList(AnItem);
        found = SelectByIEN(AnIEN);
    }
    return found;
}

// Clears the selection when Text fits more than one row. With ROSE and ROSEMARY, the text "ROSE"
// gives -1, while "ROSEM" keeps SelectIndex.
int TPieceListCore::VerifyUnique(int SelectIndex, const QString& Text) {
    int result = SelectIndex;
    if (FLongList) {
        // Server rows come in text order, so a second match would stand right after the first;
        // looking at the next row is enough.
        if (SelectIndex >= 0 && SelectIndex + 1 < Count() && StartsWithText(DisplayText(SelectIndex + 1), Text))
            result = -1;
    } else {
        int matches = 0;
        for (int i = 0; i < Count(); ++i)
            if (StartsWithText(DisplayText(i), Text))
                ++matches;
        if (matches > 1)
            result = -1;
    }
    FFocusIndex = result;
    SetItemIndex(result);
    return result;
}

int TPieceListCore::FirstRowWithPrefix(int From, const QString& S, bool Exact) const {
    for (int i = std::max(From, 0); i < Count(); ++i)
        if (Exact ? SameText(DisplayText(i), S) : StartsWithText(DisplayText(i), S))
            return i;
    return -1;
}

int TPieceListCore::FindItemByPrefix(const QString& S) const {
    if (S.isEmpty())
        return -1;
    if (!FLongList)
        return FirstRowWithPrefix(0, S, FUseExactSearch);
    // The short list takes part only while the scroll bar stands at its top, and there it is
    // matched by prefix even during an exact search.
    if (FScrollPos == 0) {
        const int inShortList = FirstRowWithPrefix(0, S, false);
        if (inShortList >= 0 && inShortList < FWaterMark)
            return inShortList;
    }
    return FirstRowWithPrefix(FWaterMark, S, FUseExactSearch);
}

// Selects the first row that begins with S and makes it the top row, paging a long list when
// needed. Empty text or no match clears both selection and focus.
int TPieceListCore::SearchAndSelect(const QString& S) {
    int found = -1;
    if (!S.isEmpty() && !FLongList) {
        found = FindItemByPrefix(S);
    } else if (!S.isEmpty()) {
        if (FScrollPos == 0) {
            found = FirstRowWithPrefix(0, S, false);
            // A match among the server rows is dropped here, because the loaded window may not
            // contain the first match of the table.
            if (found >= FWaterMark)
                found = -1;
        }
        if (found < 0) {
            // The first and last server rows tell whether S falls inside the loaded window; if so,
            // no request is made.
            const bool loaded =
                Count() > FWaterMark && TextInRange(S, DisplayText(FWaterMark), DisplayText(Count() - 1));
            // Starting just before S lets a row equal to S arrive with the page.
            if (!loaded)
                FPager->RequestData(0, FPager->StartTextBefore(S));
            found = FirstRowWithPrefix(FWaterMark, S, false);
            FViewport.HideItemTip();
        }
    }
    SetItemIndex(found);
    // Set here as well, because DoChange leaves the focus row alone when nothing is selected, when
    // ItemIndex is unchanged, or inside a combo box.
    FFocusIndex = found;
    if (found >= 0)
        FViewport.SetTopRow(found);
    if (FLongList) {
        FScrollPos = FPager->AlphaPosition(FViewport.TopRow());
        FViewport.ScrollPosChanged();
    }
    FViewport.SelectionChanged();
    return found;
}

QVariant TPieceListCore::References(int Index) const {
    CheckIndex(Index);
    return FModel.Row(Index).Rec.Reference;
}

void TPieceListCore::SetReferences(int Index, const QVariant& Value) {
    CheckIndex(Index);
    FModel.EditRow(Index).Rec.Reference = Value;
}

int TPieceListCore::AddReference(const QString& Raw, const QVariant& Reference) {
    const int index = AddRow(Raw);
    FModel.EditRow(index).Rec.Reference = Reference;
    return index;
}

void TPieceListCore::InsertReference(int Index, const QString& Raw, const QVariant& Reference) {
    const int index = InsertRow(Index, Raw);
    FModel.EditRow(index).Rec.Reference = Reference;
}

int TPieceListCore::IndexOfReference(const QVariant& Reference) const {
    for (int i = 0; i < Count(); ++i)
        if (FModel.Row(i).Rec.Reference == Reference)
            return i;
    return -1;
}

bool TPieceListCore::Checked(int Index) const {
    return Index >= 0 && Index < Count() && FModel.Row(Index).Rec.CheckedState == cbChecked;
}

// A grayed row counts as not checked, so writing false leaves it grayed.
void TPieceListCore::SetChecked(int Index, bool Value) {
    if (Value != Checked(Index))
        SetCheckedState(Index, Value ? cbChecked : cbUnchecked);
}

TCheckBoxState TPieceListCore::CheckedState(int Index) const {
    return Index >= 0 && Index < Count() ? FModel.Row(Index).Rec.CheckedState : cbGrayed;
}

void TPieceListCore::SetCheckedState(int Index, TCheckBoxState Value) {
    CheckIndex(Index);
    // An unchanged state stops here, so OnClickCheck fires only for real changes, whether they
    // come from a click or from code.
    if (FModel.Row(Index).Rec.CheckedState == Value)
        return;
    FModel.EditRow(Index).Rec.CheckedState = Value;
    FModel.RowChanged(Index);
    if (OnClickCheck)
        OnClickCheck(FSender, Index);
}

QString TPieceListCore::CheckedString() const {
    if (!FCheckBoxes)
        return QString();
    QString text;
    for (int i = 0; i < Count(); ++i)
        text += QChar(u'0' + FModel.Row(i).Rec.CheckedState);
    return text;
}

// "12" on three rows gives checked, grayed, unchecked; characters past the last row are ignored.
// OnClickCheck fires for each row whose state changes.
void TPieceListCore::SetCheckedString(const QString& Value) {
    for (int i = 0; i < Count(); ++i) {
        const QChar c = i < Value.size() ? Value.at(i) : QChar(u'0');
        SetCheckedState(i, c == u'1' ? cbChecked : c == u'2' ? cbGrayed : cbUnchecked);
    }
}

void TPieceListCore::ToggleCheck(int Index) {
    if (!FCheckBoxes || Index < 0 || Index >= Count())
        return;
    SetCheckedState(Index, NextCheckState(FModel.Row(Index).Rec.CheckedState, FAllowGrayed, FGrayedToChecked));
}

void TPieceListCore::ForDataUse(const QStringList& Page) {
    FPager->ForDataUse(Page);
}

void TPieceListCore::ForDataUse(const TStringList& Page) {
    FPager->ForDataUse(Page.ToQStringList());
}

void TPieceListCore::InitLongList(const QString& S) {
    FPager->InitLongList(S);
}

void TPieceListCore::ScrollLongList(TScrollCode Code, int& ScrollPos) {
    // Set for this call alone and reset by the destructor, so the flag is also off again after an
    // exception. Focus moves call the pager directly and run without it.
    FPager->SetDetectLastEmpty(true);
    struct TReset {
        TLongListPager& P;
        ~TReset() { P.SetDetectLastEmpty(false); }
    } reset{*FPager};
    FPager->ScrollLongList(Code, ScrollPos);
    FScrollPos = ScrollPos;
    FViewport.ScrollPosChanged();
    FViewport.SelectionChanged();
}

// Each line is a separate scroll step, and pos carries the position from one step to the next.
void TPieceListCore::WheelLines(int Lines) {
    FViewport.HideItemTip();
    int pos = FScrollPos;
    for (int i = 0; i < std::abs(Lines); ++i)
        ScrollLongList(Lines > 0 ? TScrollCode::scLineUp : TScrollCode::scLineDown, pos);
}

bool TPieceListCore::KeyDown(int Key) {
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SelectFocusRow();
        return true;
    case Qt::Key_Space:
        SelectFocusRow();
        // Runs after the selection so that ItemIndex already names the focus row. Enter selects in
        // the same way but leaves the check box as it is.
        if (FCheckBoxes)
            ToggleCheck(FItemIndex);
        return true;
    case Qt::Key_PageUp:
        MoveFocusByKey(FFocusIndex - LargeChange());
        return true;
    case Qt::Key_PageDown:
        MoveFocusByKey(FFocusIndex + LargeChange());
        return true;
    case Qt::Key_Home:
        MoveFocusByKey(FocusHome);
        return true;
    case Qt::Key_End:
        MoveFocusByKey(FocusEnd);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        MoveFocusByKey(FFocusIndex - 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        MoveFocusByKey(FFocusIndex + 1);
        return true;
    default:
        return false;
    }
}

// Moves the focus row and then steps off a separator if it landed on one. FocusHome and FocusEnd
// are negative numbers, so they are tested before Target is compared with the old focus row;
// otherwise Home would count as a move upwards.
void TPieceListCore::MoveFocusByKey(int Target) {
    const int before = FFocusIndex;
    SetFocusIndex(Target);
    const int row = FFocusIndex;
    if (row < 0 || row >= Count() || !IsSeparator(row))
        return;
    // The blank and line rows between the short list and the server rows cannot be chosen:
    // go on past them in the direction of travel, or back when nothing lies beyond.
    const int step = Target == FocusHome ? 1 : Target == FocusEnd ? -1 : Target < before ? -1 : 1;
    for (const int direction : {step, -step}) {
        int next = row + direction;
        while (next >= 0 && next < Count() && IsSeparator(next))
            next += direction;
        if (next >= 0 && next < Count()) {
            // A second SetFocusIndex is used instead of a plain assignment so that selection and
            // scrolling follow to the row finally chosen.
            SetFocusIndex(next);
            return;
        }
    }
}

void TPieceListCore::SelectFocusRow() {
    // With check boxes or multiple selection, a list without a focus row starts at row 0; a plain
    // list then does nothing.
    if (FFocusIndex < 0 && (FCheckBoxes || FMultiSelect) && Count() > 0) {
        FFocusIndex = 0;
        FViewport.SelectionChanged();
    }
    if (FFocusIndex < 0 || FFocusIndex >= Count())
        return;
    if (FMultiSelect)
        SetSelected(FFocusIndex, !Selected(FFocusIndex));
    else
        SetItemIndex(FFocusIndex);
    FViewport.ReportClick(FCheckBoxes);
}

void TPieceListCore::MouseDownOnRow(int Row, int X) {
    FViewport.HideItemTip();
    if (Row < 0 || Row >= Count())
        return;
    if (FMultiSelect)
        SetSelected(Row, !Selected(Row));
    else
        SetItemIndex(Row);
    // Set explicitly, since DoChange moves the focus row only for a new selection outside a combo
    // box.
    FFocusIndex = Row;
    FViewport.SelectionChanged();
    // The check box reacts to X from 0 to 14, or to the whole line with CheckEntireLine. Toggling
    // before Click lets OnClick see the new state.
    if (FCheckBoxes && (FCheckEntireLine || X < CheckGutterWidth))
        ToggleCheck(Row);
    Click();
}

void TPieceListCore::RightClickRow(int Row) {
    // A press below the last row clears the selection.
    if (FRightClickSelect && !FIsPartOfComboBox)
        SetItemIndex(Row >= 0 && Row < Count() ? Row : -1);
}

void TPieceListCore::Click() {
    if (OnClick)
        OnClick(FSender);
    DoChange();
}

int TPieceListCore::RowAtY(int Y, int RowHeight) const {
    if (Y < 0 || RowHeight <= 0)
        return -1;
    const int top = FViewport.TopRow();
    // With rows 16 pixels high and top row 5, Y = 40 gives 5 + 2 = 7. This division holds only
    // while no row can be hidden.
    if (!FHideSynonyms)
        return std::min(top + Y / RowHeight, Count());
    // Hidden rows take no height, so the visible ones are counted off one at a time. In the same
    // example with row 6 hidden, rows 5 and 7 use up 32 pixels and the answer is 8.
    int row = top;
    for (int remaining = Y; row < Count(); ++row) {
        if (RowHidden(row))
            continue;
        if (remaining < RowHeight)
            return row;
        remaining -= RowHeight;
    }
    return Count();
}

void TPieceListCore::DoChange() {
    if (FItemIndex == FLastItemIndex)
        return;
    // Stored before the handlers run, so a handler that sets the same ItemIndex again does not
    // start another OnChange.
    FLastItemIndex = FItemIndex;
    // Inside a combo box the focus row stays where it is, and losing the selection does not clear
    // it either.
    if (!FIsPartOfComboBox && FItemIndex != -1) {
        FFocusIndex = FItemIndex;
        FViewport.SelectionChanged();
    }
    if (OnChange)
        OnChange(FSender);
}

/*
 * Drives a combo box's behaviour between an edit field, reached through the host, and a piece
 * list. Typed text is matched to a row and completed, with the added tail selected; navigation
 * keys and clicks go the other way, from the list's row to the edit text. For long lists, matching
 * waits while a key is down and is caught up by Enter, the pause timer or leaving the field. With
 * check boxes the edit text is the joined text of the checked rows, and changes are judged by
 * comparing the marks at opening and closing.
 */
#include "ComboCore.h"

#include "PieceListCore.h"

#include <algorithm>

TComboCore::TComboCore(TPieceListCore& List, IComboHost& Host, IKeyPauseTimer& Timer)
    : FList(List), FHost(Host), FTimer(Timer) {
}

void TComboCore::SetListItemsOnly(bool Value) {
    FListItemsOnly = Value;
    // Check boxes imply list items only, so allowing free text turns them off.
    if (!Value && CheckBoxes())
        SetCheckBoxes(false);
}

void TComboCore::SetCharsNeedMatch(int Value) {
    FCharsNeedMatch = std::clamp(Value, 1, 15);
}

bool TComboCore::CheckBoxes() const {
    return FList.CheckBoxes();
}

void TComboCore::SetCheckBoxes(bool Value) {
    FList.SetCheckBoxes(Value);
    if (Value) {
        // Switching check boxes off again does not restore the earlier FListItemsOnly.
        FListItemsOnly = true;
        FHost.SetEditText(CheckedText());
    }
}

QString TComboCore::RowText(int Index) const {
    // With check boxes the edit shows all checked rows, whatever Index is.
    return CheckBoxes() ? CheckedText() : FList.DisplayText(Index);
}

QString TComboCore::CheckedText() const {
    QString text;
    int checked = 0;
    for (int i = 0; i < FList.Count(); ++i)
        if (FList.Checked(i)) {
            if (checked++ > 0)
                text += QStringLiteral(", ");
            text += FList.DisplayText(i);
        }
    // Called each time the text is built, even with nothing checked, when the count is 0.
    if (OnCheckedText)
        OnCheckedText(FList.Sender(), checked, text);
    return text;
}

int TComboCore::ItemIndex() const {
    return FList.ItemIndex();
}

void TComboCore::SetItemIndex(int Value) {
    const int before = FList.ItemIndex();
    FList.SetItemIndex(Value);
    // Read back, since the focus and the text must follow the row the list really holds, not the
    // one asked for.
    const int now = FList.ItemIndex();
    if (now < 0)
        FList.ClearFocusRow();
    else
        FList.SetFocusIndex(now);
    FHost.SetEditText(now < 0 ? QString() : RowText(now));
    FHost.SelectAllEditText();
    if (now != before && FSetItemIndexOnChange)
        FireChange();
}

void TComboCore::SetChecked(int Index, bool Value) {
    FList.SetChecked(Index, Value);
    if (Value)
        FListItemsOnly = true;
}

void TComboCore::SetTextAutoComplete(const QString& Text) {
    FHost.SetEditText(Text);
    // MatchEditText treats the text left of the caret as typed; at the end, that is all of Text.
    FHost.SetCaretPosition(Text.size());
    MatchEditText();
}

void TComboCore::FireChange() {
    if (OnChange)
        OnChange(FSender);
}

bool TComboCore::KeyPauseWanted() const {
    return FList.LongList() || OnKeyPause;
}

void TComboCore::EditChanged() {
    // While a key is held over a long list, each repeat would ask the server for a page.
    if (FList.LongList() && FKeyIsDown) {
        // Remembered until Enter, KeyPauseElapsed or EditExit runs the match.
        FChangePending = true;
        return;
    }
    MatchEditText();
}

void TComboCore::MatchEditText() {
    FChangePending = false;
    const QString text = FHost.EditText();
    const int caret = FHost.CaretPosition();
    // With free text and the caret at the start, nothing counts as typed; going on would replace
    // the text with an empty one.
    if (!FListItemsOnly && !text.isEmpty() && caret == 0)
        return;
    QString typed = text.left(caret);
    FLastInput = typed;
    int match = -1;
    // With FCharsNeedMatch at 3, "ab" is not searched while no row is selected. Once one is,
    // shorter text is searched too, so the selection does not stay on a row that no longer fits.
    if (typed.size() >= FCharsNeedMatch || FList.ItemIndex() > -1)
        match = FList.SearchAndSelect(typed);
    if (FUniqueAutoComplete)
        match = FList.VerifyUnique(match, typed);
    if (FListItemsOnly && match == -1 && !typed.isEmpty()) {
        // Only list rows may be entered: the last text that matched comes back.
        typed = FLastFound;
        // Selects the earlier row again, as the failed search may have moved the selection. This
        // path returns without a change event.
        const int again = FList.SearchAndSelect(typed);
        FHost.SetEditText(RowText(again));
        if (!CheckBoxes())
            FHost.SelectEditText(typed.size(), FHost.EditText().size() - typed.size());
        return;
    }
    // Also reached in list-only mode when nothing is typed, which empties a plain edit.
    if (match == -1) {
        FHost.SetEditText(CheckBoxes() ? CheckedText() : typed);
        FHost.SetCaretPosition(FHost.EditText().size());
    } else {
        FHost.SetEditText(RowText(match));
        FLastFound = typed;
        // Selects the completed tail so that the next key overwrites it: "ap" matched to "apple"
        // selects 3 characters from position 2.
        if (!CheckBoxes())
            FHost.SelectEditText(typed.size(), FHost.EditText().size() - typed.size());
    }
    if (!CheckBoxes())
        FireChange();
}

void TComboCore::ShowSelectedRow() {
    const int selected = FList.ItemIndex();
    if (selected < 0)
        return;
    FHost.SetEditText(RowText(selected));
    // The full row text becomes the fallback for a later entry that matches nothing.
    FLastFound = FHost.EditText();
}

bool TComboCore::EditKeyDown(int Key, Qt::KeyboardModifiers Modifiers) {
    FKeyIsDown = true;
    // The pause is measured from the last key release, so a new key cancels the running count.
    FTimer.Stop();
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    // The delayed match has to run before Enter selects, or the row would belong to older text.
    if (enter && FList.LongList() && FChangePending)
        MatchEditText();
    if (OnKeyDown) {
        OnKeyDown(FSender, Key, Modifiers);
        // A key that is 0 after the handler counts as dealt with.
        if (Key == 0)
            return true;
    }
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (FHost.DropDownStyle() && !FHost.DroppedDown())
            FHost.SetDroppedDown(true);
        if (FList.ItemIndex() < 0)
            FList.ClearFocusRow();
        if (FUniqueAutoComplete) {
            // Land the move on the first row the typed part fits.
            const int hit = FList.FindItemByPrefix(FHost.EditText().left(FHost.CaretPosition()));
            if (hit >= 0) {
                // Starts one row above the hit so that a step down lands on it: hit 4 sets row 3.
                // For hit 0 there is no row above, so the focus is cleared instead.
                FList.SetItemIndex(hit - 1);
                if (hit > 0)
                    FList.SetFocusIndex(hit - 1);
                else
                    FList.ClearFocusRow();
            }
        }
        FList.KeyDown(Key);
        // The key moves the focus row; it has to be selected before ShowSelectedRow, which reads
        // the selected one.
        FList.SelectFocusRow();
        ShowSelectedRow();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FList.SelectFocusRow();
        ShowSelectedRow();
        if (FHost.DroppedDown() && CheckBoxes())
            CloseCheckDropDown(true, true);
        // Not consumed: a plain list that is still open is closed by EditKeyPress.
        return false;
    case Qt::Key_Escape:
        if (!FHost.DroppedDown())
            return false;
        // Cancelling must also put back the check marks from the time of opening.
        if (CheckBoxes())
            CloseCheckDropDown(false, true);
        else
            FHost.SetDroppedDown(false);
        return true;
    case Qt::Key_Backspace: {
        // The completed tail goes first, so the key takes back a typed character.
        const QString kept = FHost.EditText().left(FHost.CaretPosition());
        FHost.SetEditText(CheckBoxes() ? CheckedText() : kept);
        FHost.SetCaretPosition(FHost.EditText().size());
        FLastFound = FHost.EditText();
        // Left to the edit, which then deletes a character: "apple" with the caret after "ap" is
        // cut to "ap" and ends as "a".
        return false;
    }
    case Qt::Key_F4:
        if (!FHost.DropDownStyle())
            return false;
        FHost.SetDroppedDown(!FHost.DroppedDown());
        return true;
    case Qt::Key_Space:
        if (!CheckBoxes())
            return false;
        FList.ToggleCheck(FList.ItemIndex());
        return true;
    default:
        return false;
    }
}

bool TComboCore::EditKeyPress(int Key) {
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    if (enter && FHost.DroppedDown()) {
        FHost.SetDroppedDown(false);
        return true;
    }
    // True means the character is swallowed; Space is let through without check boxes, as it may
    // be part of the typed text.
    return enter || Key == Qt::Key_Tab || (Key == Qt::Key_Space && CheckBoxes());
}

void TComboCore::EditKeyUp() {
    FKeyIsDown = false;
    if (KeyPauseWanted())
        FTimer.Start(FTimerInterval);
}

void TComboCore::KeyPauseElapsed() {
    // Stopped first, so one pause is reported once; the delayed match then runs before OnKeyPause,
    // whose handler sees the matched row.
    FTimer.Stop();
    if (FList.LongList() && FChangePending)
        MatchEditText();
    if (OnKeyPause)
        OnKeyPause(FSender);
}

void TComboCore::EditExit() {
    FKeyIsDown = false;
    // A running timer marks a pause that has not been handled yet. The delayed match is caught up,
    // but OnKeyPause is not called.
    if (!FTimer.Active())
        return;
    FTimer.Stop();
    if (FList.LongList() && FChangePending)
        MatchEditText();
}

void TComboCore::ListClick() {
    const int selected = FList.ItemIndex();
    if (selected > -1) {
        FList.SetFocusIndex(selected);
        ShowSelectedRow();
        if (!CheckBoxes())
            FHost.SelectAllEditText();
        FHost.FocusEdit();
    }
    // OnClick is called even with no row selected, and comes before OnChange.
    if (OnClick)
        OnClick(FSender);
    if (!CheckBoxes())
        FireChange();
}

void TComboCore::ListCheckChanged() {
    FHost.SetEditText(CheckedText());
    // With a drop-down the change waits for DropDownClosed, so several ticks give one event.
    if (!FHost.DropDownStyle())
        FireChange();
}

void TComboCore::DropDownOpened() {
    if (CheckBoxes())
        FCheckedState = FList.CheckedString();
}

void TComboCore::DropDownClosed() {
    // Compares the final marks with those at opening: a row ticked and unticked again is no
    // change.
    if (CheckBoxes() && FList.CheckedString() != FCheckedState)
        FireChange();
}

void TComboCore::CloseCheckDropDown(bool OK, bool Close) {
    // The marks are restored before closing, so a DropDownClosed raised by the close finds no
    // difference and reports no change.
    if (!OK)
        FList.SetCheckedString(FCheckedState);
    if (Close)
        FHost.SetDroppedDown(false);
    FHost.SetEditText(CheckedText());
}

#pragma once

#include "ComboHost.h"

#include <QString>
#include <Qt>
#include <functional>

class QObject;
class TPieceListCore;

// What a combo box does with typed text, keys and its list, apart from the widgets: matching the
// edit against the list as the user types (paging a long list only once the keys pause), the
// navigation keys, and the check-box mode whose edit shows the checked rows and whose drop-down
// is closed with OK or Cancel.
class TComboCore {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Modifiers)>;
    using TCheckedTextEvent = std::function<void(QObject* Sender, int NumChecked, QString& Text)>;

    static constexpr int DefaultTimerInterval = 500;

    TComboCore(TPieceListCore& List, IComboHost& Host, IKeyPauseTimer& Timer);

    void SetSender(QObject* Sender) { FSender = Sender; }
    TPieceListCore& List() { return FList; }

    bool ListItemsOnly() const { return FListItemsOnly; }
    void SetListItemsOnly(bool Value);
    // Stored as 1 to 15.
    int CharsNeedMatch() const { return FCharsNeedMatch; }
    void SetCharsNeedMatch(int Value);
    bool UniqueAutoComplete() const { return FUniqueAutoComplete; }
    void SetUniqueAutoComplete(bool Value) { FUniqueAutoComplete = Value; }
    bool SetItemIndexOnChange() const { return FSetItemIndexOnChange; }
    void SetSetItemIndexOnChange(bool Value) { FSetItemIndexOnChange = Value; }
    int TimerInterval() const { return FTimerInterval; }
    void SetTimerInterval(int Value) { FTimerInterval = Value; }
    // Check-box mode: the list's check boxes; only list rows may be entered.
    bool CheckBoxes() const;
    void SetCheckBoxes(bool Value);
    const QString& LastFound() const { return FLastFound; }

    int ItemIndex() const;
    void SetItemIndex(int Value);
    void SetChecked(int Index, bool Value);
    // The checked rows' texts joined by ", ", as OnCheckedText leaves them.
    QString CheckedText() const;
    // Sets the edit's text and matches it at once, caret at its end.
    void SetTextAutoComplete(const QString& Text);

    // From the edit.
    void EditChanged();
    // True when the key was used up and must not reach the edit.
    bool EditKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    void EditKeyUp();
    // A typed character; true when it is swallowed.
    bool EditKeyPress(int Key);
    void EditExit();
    void MatchEditText();
    // From the timer.
    void KeyPauseElapsed();

    // From the list.
    void ListClick();
    void ListCheckChanged();
    // The drop-down opened or closed (any way it closes).
    void DropDownOpened();
    void DropDownClosed();
    void CloseCheckDropDown(bool OK, bool Close);

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnKeyPause;
    TKeyEvent OnKeyDown;
    TCheckedTextEvent OnCheckedText;

private:
    QString RowText(int Index) const;
    void ShowSelectedRow();
    void FireChange();
    bool KeyPauseWanted() const;

    TPieceListCore& FList;
    IComboHost& FHost;
    IKeyPauseTimer& FTimer;
    QObject* FSender = nullptr;

    bool FListItemsOnly = false;
    int FCharsNeedMatch = 1;
    bool FUniqueAutoComplete = false;
    bool FSetItemIndexOnChange = true;
    int FTimerInterval = DefaultTimerInterval;
    bool FKeyIsDown = false;
    bool FChangePending = false;
    QString FLastFound;
    QString FLastInput;
    QString FCheckedState;
};

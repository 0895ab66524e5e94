#pragma once

#include <QString>

// What the combo logic needs from the widget around it: the edit, and the drop-down.
class IComboHost {
public:
    virtual ~IComboHost() = default;

    virtual QString EditText() const = 0;
    // Sets the text as the combo's own change: it is not matched against the list.
    virtual void SetEditText(const QString& Text) = 0;
    // The caret, or where the selection starts when text is selected.
    virtual int CaretPosition() const = 0;
    virtual void SetCaretPosition(int Position) = 0;
    // Selects Length characters from Start; the caret ends after them.
    virtual void SelectEditText(int Start, int Length) = 0;
    virtual void SelectAllEditText() = 0;
    virtual void FocusEdit() = 0;

    virtual bool DropDownStyle() const = 0;
    virtual bool DroppedDown() const = 0;
    virtual void SetDroppedDown(bool Value) = 0;
};

// The key-pause timer: replaceable, so tests end the pause by hand instead of waiting.
class IKeyPauseTimer {
public:
    virtual ~IKeyPauseTimer() = default;
    virtual void Start(int Milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

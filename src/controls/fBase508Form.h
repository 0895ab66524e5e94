#pragma once

#include "platform/Form.h"

#include <QFlags>
#include <QPointer>
#include <QPushButton>

class QEventLoop;
class TKW508AccessibilityManagerBase;

enum class TAccessibilityAction {
    aaColorConversion = 0x1,
    aaTitleBarHeightAdjustment = 0x2,
    aaFixTabStopArrowNavigationBug = 0x4,
};
Q_DECLARE_FLAGS(TAccessibilityActions, TAccessibilityAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAccessibilityActions)

// The message a base form posts to itself when it is created; with WParam 1 it adjusts its title
// bar, unless it has been embedded in a panel by then.
constexpr int UM_ADJUSTTITLEBAR = 10532;

// The base of every window of the encounter editor and the application. It carries its
// accessibility manager amgrMain; takes high-contrast colours; lets arrow keys pass over panels
// that are no tab stops; sees every key of its window first: Ctrl+Enter clicks the default button,
// F1 asks for help on the focused control, Ctrl+F2 to Ctrl+F5 drive the call-log window; and lays
// itself out again for a new font size. Create it with CreateForm; its resource settings (access
// data, name) are given by each class level, the base first.
class TfrmBase508Form : public TForm {
    Q_OBJECT
public:
    explicit TfrmBase508Form(TComponent* AOwner, QWidget* Parent = nullptr);
    ~TfrmBase508Form() override;

    TKW508AccessibilityManagerBase* const amgrMain;

    // The button Ctrl+Enter clicks; without one, the form's first default button.
    QPushButton* DefaultButton() const { return FDefaultButton; }
    void SetDefaultButton(QPushButton* Button) { FDefaultButton = Button; }

    // Forms lay their controls out again for the size; callers need not know the form's class.
    virtual void SetFontSize(int NewFontSize) {}

    // Shows the form modally until its modal result is set (or it is closed, which answers
    // Cancel), and returns that result.
    int ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value);

    // The keys of the form, seen before the focused control's; a key handled becomes 0. "Ctrl"
    // means Ctrl among the modifiers held. Descendants call the base for its keys.
    virtual void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // Whether the application's help may show the topic; the base has no objection.
    virtual void FormHelp(int Command, int Data, bool& CallHelp);

protected:
    // Between the default actions and their taking effect: a descendant may leave some out.
    virtual void UpdateAccessibilityActions(TAccessibilityActions& Actions) {}

    // Descendants that extend it call the base first.
    void AfterConstruction() override;
    void HandleMessage(TMessageEvent& Message) override;
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void ClickDefaultButton();
    void RequestHelp();
    void ShowHelpForContext(int Command, int Context);
    void AdjustTitleBar();
    void FocusMoved(QWidget* Old, QWidget* Now);
    void PlaceOverOwnerForm();

    QPointer<QPushButton> FDefaultButton;
    TAccessibilityActions FActions;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    QMetaObject::Connection FFocusWatch;
    bool FPlaced = false;
};

// The first button of Form, in the order its controls were made and descending into containers
// (not into embedded forms), that is the default button; none when there is none.
QPushButton* FindDefaultButton(const QWidget* Form);

// The module's start, once the application object exists: the input hooks for arrow navigation
// and for the forms' keys, and the base classes marked as no dialogs for the screen reader. Its
// finalisation removes the hooks.
void InitBase508FormModule();
void FinalizeBase508FormModule();

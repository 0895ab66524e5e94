/*
 * Gives windows their shared start-up, keyboard, help and modal behaviour. AfterConstruction
 * settles the accessibility actions, then recolours the form, posts the title bar message and
 * starts watching focus moves; the destructor ends the watch. ShowModal runs a nested event loop
 * that FModalLoop points to, and setting a result, closing the form or destroying it ends that
 * loop. FormKeyDown sets a key it has handled to 0. InitBase508FormModule adds the
 * application-wide input hooks, and FinalizeBase508FormModule takes them away.
 */
#include "fBase508Form.h"

#include "ArrowNavigation.h"
#include "HelpContext.h"
#include "KeyPreview.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityManagerBase.h"
#include "access/KW508AccessibilityRouter.h"
#include "common/AccessibleColors.h"
#include "common/FontHelpers.h"
#include "common/FormScaling.h"
#include "net/RPCLogWindow.h"
#include "platform/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPushButton>

namespace {

const TFormClassRegistration Base508FormClass(QStringLiteral("TfrmBase508Form"),
                                              QStringLiteral("(('Component = frmBase508Form' 'Status = stsDefault'))"));

int gInputHook = 0;

// The form's OnResize is off while the title bar is adjusted, and back afterwards whatever happens.
class TResizeEventOff {
public:
    // The handler is moved out here and put back by the destructor, so the form must outlive this
    // object.
    explicit TResizeEventOff(TForm* Form) : FForm(Form), FOnResize(std::exchange(Form->OnResize, nullptr)) {}
    ~TResizeEventOff() { FForm->OnResize = FOnResize; }
    TResizeEventOff(const TResizeEventOff&) = delete;
    TResizeEventOff& operator=(const TResizeEventOff&) = delete;

private:
    TForm* FForm;
    TForm::TFormEvent FOnResize;
};

bool IsEnter(int Key) {
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// The first non-zero help context from Control up through its parents.
int InheritedHelpContext(const QWidget* Control) {
    for (const QWidget* w = Control; w; w = w->parentWidget())
        if (const int context = HelpContext(w))
            return context;
    return 0;
}

} // namespace

TfrmBase508Form::TfrmBase508Form(TComponent* AOwner, QWidget* Parent)
    : TForm(AOwner, Parent),
      amgrMain(CreateAccessibilityManager(this)) {
    SetName(QStringLiteral("frmBase508Form"));
    amgrMain->SetName(QStringLiteral("amgrMain"));
    setFont(FallbackFont());
}

TfrmBase508Form::~TfrmBase508Form() {
    // Closing the window moves the focus, and by then the form is no base form any more.
    disconnect(FFocusWatch);
    // Freed inside ShowModal, the form must end the nested loop itself; ShowModal then finds its
    // guard empty and returns without touching members that no longer exist.
    if (FModalLoop)
        FModalLoop->quit();
}

void TfrmBase508Form::AfterConstruction() {
    FActions = TAccessibilityAction::aaColorConversion | TAccessibilityAction::aaTitleBarHeightAdjustment
               | TAccessibilityAction::aaFixTabStopArrowNavigationBug;
    // UpdateAccessibilityActions is virtual, so it is called here and not in the constructor,
    // where a descendant's override would not yet be reached. FActions must be final before the
    // tests below, as each reads it.
    UpdateAccessibilityActions(FActions);
    if (FActions & TAccessibilityAction::aaColorConversion)
        UpdateColorsForAccessibility(this, false);
    if (FActions & TAccessibilityAction::aaTitleBarHeightAdjustment)
        PostMessage(this, UM_ADJUSTTITLEBAR, 1, 0);
    // Qt has no enter event for containers: focus moves are watched instead, which covers the
    // panels made at run time as well.
    if (FActions & TAccessibilityAction::aaFixTabStopArrowNavigationBug)
        FFocusWatch = connect(qApp, &QApplication::focusChanged, this, &TfrmBase508Form::FocusMoved);
    SetLastNavigationKey(0);
}

void TfrmBase508Form::HandleMessage(TMessageEvent& Message) {
    if (Message.Msg == UM_ADJUSTTITLEBAR && Message.WParam == 1)
        AdjustTitleBar();
}

void TfrmBase508Form::AdjustTitleBar() {
    if (parentWidget())
        return; // an embedded page has no title bar of its own
    const TResizeEventOff resizeOff(this);
    AdjustFormForCaptionHeight(this);
}

bool TfrmBase508Form::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::WindowActivate:
        SetLastNavigationKey(0);
        break;
    case QEvent::Show:
        PlaceOverOwnerForm();
        break;
    default:
        break;
    }
    return TForm::event(Event);
}

void TfrmBase508Form::PlaceOverOwnerForm() {
    // The flag is set even when the form is no window, so only the first Show can move it; a
    // window shown again is not centred anew.
    if (std::exchange(FPlaced, true) || !isWindow())
        return;
    const auto* owner = dynamic_cast<const QWidget*>(Owner());
    const QWidget* over = owner ? owner->window() : MainForm();
    // An owner frame centred at (500, 400) and a form frame of 200 by 100 give a top left corner
    // of (400, 350).
    if (over && over != this)
        move(over->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TfrmBase508Form::closeEvent(QCloseEvent* Event) {
    // Closing without an answer counts as Cancel and ends the loop; a result set earlier is kept.
    if (FModalLoop && FModalResult == mrNone)
        SetModalResult(mrCancel);
    TForm::closeEvent(Event);
}

int TfrmBase508Form::ShowModal() {
    // An answer left from an earlier showing would otherwise make closeEvent skip its Cancel.
    FModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    FModalLoop = &loop;
    const QPointer<TfrmBase508Form> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return mrCancel; // freed while it was shown
    // The loop is a local of this call, so the pointer to it must go before returning, or a later
    // SetModalResult would use a dead object.
    FModalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return FModalResult;
}

void TfrmBase508Form::SetModalResult(TModalResult Value) {
    FModalResult = Value;
    // Setting mrNone only clears the answer and leaves the loop running.
    if (FModalLoop && Value != mrNone)
        FModalLoop->quit();
}

void TfrmBase508Form::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    const bool ctrl = Shift & Qt::ControlModifier;
    if (IsEnter(Key) && ctrl) {
        ClickDefaultButton();
    } else if (Key == Qt::Key_F1) {
        RequestHelp();
    } else if (Key == Qt::Key_F2 && ctrl) {
        ShowRPCLogWindow();
    } else if (Key == Qt::Key_F3 && ctrl) {
        LogFlagLine(QString(), windowTitle() + QStringLiteral(" (") + Name() + u')');
    } else if (Key == Qt::Key_F4 && ctrl) {
        RPCLogStepOlder();
    } else if (Key == Qt::Key_F5 && ctrl) {
        RPCLogStepNewer();
    } else {
        return;
    }
    Key = 0;
}

void TfrmBase508Form::ClickDefaultButton() {
    QPushButton* button = FDefaultButton ? FDefaultButton.data() : FindDefaultButton(this);
    // A disabled button refuses the click: what it would do is not allowed now.
    if (button && !button->isHidden())
        button->click();
}

void TfrmBase508Form::FormHelp(int Command, int Data, bool& CallHelp) {
    CallHelp = true;
}

// A context of 0 is passed on as it is; ShowHelpForContext then searches the parents of the
// focused control.
void TfrmBase508Form::RequestHelp() {
    const QWidget* active = focusWidget();
    ShowHelpForContext(HELP_CONTEXT, HelpContext(active ? active : this));
}

void TfrmBase508Form::ShowHelpForContext(int Command, int Context) {
    const QWidget* screenActive = QApplication::focusWidget();
    if (!screenActive) {
        ApplicationHelp(Command, Context);
        return;
    }
    // A field with context 0 on a panel with 120 asks for 120.
    if (Context == 0)
        Context = InheritedHelpContext(screenActive);
    // Starts as false, so an override of FormHelp that does nothing keeps the application's help
    // from being called.
    bool callHelp = false;
    FormHelp(Command, Context, callHelp);
    if (callHelp)
        ApplicationHelp(Command, Context);
}

void TfrmBase508Form::FocusMoved(QWidget* Old, QWidget* Now) {
    if (QWidget* container = EnteredUnfocusableContainer(this, Old, Now))
        UnfocusableControlEnter(container);
}

// Searches depth first: a default button inside an earlier container is found before one that
// stands directly on the form after it.
QPushButton* FindDefaultButton(const QWidget* Form) {
    for (QObject* child : Form->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->inherits("TForm"))
            continue;
        if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isDefault())
            return button;
        if (QPushButton* inner = FindDefaultButton(widget))
            return inner;
    }
    return nullptr;
}

void InitBase508FormModule() {
    // The hook's number doubles as the mark that it is installed, so a second call adds no second
    // hook.
    if (TApplication* app = Application(); app && !gInputHook)
        gInputHook = app->AddInputHook([](QObject* Receiver, const QEvent* Event) {
            TrackNavigationInput(Event);
            NoteKeyForPreview(Receiver, Event);
        });
    InstallKeyPreview();
    MarkFormClassNotDialog(QStringLiteral("TfrmBase508Form"));
    MarkFormClassNotDialog(QStringLiteral("Tfrm2006Compatibility")); // the date dialogs' base
}

void FinalizeBase508FormModule() {
    if (TApplication* app = Application(); app && gInputHook)
        app->RemoveInputHook(gInputHook);
    gInputHook = 0;
    RemoveKeyPreview();
}

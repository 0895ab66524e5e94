/*
 * Counts down in front of an idle user and reports whether the program is to close. The
 * constructor takes the count from the user and leaves the timer off; showEvent sizes, centres and
 * focuses the window and then starts the timer, and hideEvent stops it. Each tick lowers FCount
 * and rewrites the label until the count runs out and ends the dialog with mrOk, as Close
 * Application does. ConfirmTimeoutClose returns false only for mrCancel, which Don't Close and Esc
 * set.
 */
#include "fQV_Timeout.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "controls/GuardedHandler.h"
#include "controls/uQV_Utils.h"
#include "data/uCore.h"
#include "platform/AlignLayout.h"
#include "platform/Application.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <memory>

namespace {

const TFormClassRegistration TimeoutClass(QStringLiteral("TfrmTimeout"), QString());

const QColor Cream(255, 251, 240);
constexpr int IconSize = 32;
// The full count stands for this longer time before it begins to fall. With a CountDown of 10 the
// first tick comes after 5 seconds and shows 9, and nine more ticks of one second reach 0, about
// 14 seconds in all.
constexpr int FirstTickInterval = 5000;
constexpr int TickInterval = 1000;
constexpr int CountFontGrowth = 4;

// What the server gives as the user's CountDown; its own default without a signed-on user.
int UserCountDown() {
    return User ? User->CountDown() : TUserInfo().CountDown;
}

// The main window comes out of the task bar and in front, so the warning is seen over it.
void RestoreApplication() {
    TForm* main = MainForm();
    if (!main)
        return;
    // Only the minimized flag is cleared, so a window that was maximized before comes back
    // maximized.
    if (main->isMinimized())
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->raise();
}

QLabel* NewLabel(const char* Name, const QString& Caption, QWidget* Parent, Qt::Alignment Alignment) {
    auto* label = new QLabel(Caption, Parent);
    label->setObjectName(QString::fromLatin1(Name));
    // The caption is shown as written; by default Qt would guess from the text whether it is rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Alignment);
    return label;
}

QPushButton* NewSizedButton(const char* Name, const QString& Caption, QWidget* Parent) {
    QPushButton* button = NewButton(Name, Caption, Parent);
    // The size is needed at once: the constructor derives the height of pnlBottom from
    // cmdContinue.
    button->resize(button->sizeHint());
    return button;
}

QFont WithPointSize(QFont Font, int PointSize) {
    Font.setPointSize(PointSize);
    return Font;
}

} // namespace

// Members are initialised in the order the header declares them. The panels must stay declared
// before the labels and buttons that take them as parent, and FCountDown before FCount, which
// starts from it.
TfrmTimeout::TfrmTimeout(TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      pnlWarning(NewPanel("pnlWarning", this)),
      imgWarning(NewLabel("imgWarning", QString(), pnlWarning, Qt::AlignCenter)),
      lblTitle(NewLabel("lblTitle", QStringLiteral("Application has been idle and will close!"), pnlWarning,
                        Qt::AlignLeft | Qt::AlignBottom)),
      lblDontClose(NewLabel("lblDontClose", QStringLiteral("Press \"Don't Close\"  button to continue working."),
                            pnlWarning, Qt::AlignLeft | Qt::AlignTop)),
      lblCount(NewLabel("lblCount", QString(), this, Qt::AlignCenter)),
      pnlBottom(NewPanel("pnlBottom", this)),
      btnClose(NewSizedButton("btnClose", QStringLiteral("Close Application"), pnlBottom)),
      cmdContinue(NewSizedButton("cmdContinue", QStringLiteral("Don't Close"), pnlBottom)),
      timCountDown(Create<TTimer>(this)),
      FCountDown(UserCountDown()),
      FCount(FCountDown) {
    SetName(QStringLiteral("frmTimeout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, Cream);
    setPalette(cream);
    setAutoFillBackground(true);

    imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(IconSize));
    imgWarning->resize(IconSize + 2 * StandardHorizontalGap, IconSize);
    SetAlign(imgWarning, TAlign::alLeft);
    SetAlign(lblTitle, TAlign::alTop);
    SetAlign(lblDontClose, TAlign::alClient);
    SetAlign(pnlWarning, TAlign::alTop);
    pnlBottom->resize(width(), cmdContinue->height() + 4 * StandardVerticalGap);
    SetAlign(pnlBottom, TAlign::alBottom);
    SetAlign(lblCount, TAlign::alClient);

    cmdContinue->setDefault(true);
    SetDefaultButton(cmdContinue);
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cmdContinue, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    timCountDown->SetName(QStringLiteral("timCountDown"));
    timCountDown->SetEnabled(false); // the count starts when the window is seen
    timCountDown->SetInterval(FirstTickInterval);
    timCountDown->OnTimer = [this](TObject*) { RunGuarded(this, [this] { timCountDownTimer(); }); };

    // Done while this window is still hidden, so that its own raise in showEvent comes later and
    // leaves it in front of the main window.
    RestoreApplication();
    QApplication::beep();
    // Puts the full count on the label, since the first tick would write it only after it has been
    // lowered.
    ShowCount();
    setWindowTitle(ApplicationTitle());
    // Only the buttons take the focus: the warning reaches a screen reader with the window.
    setAccessibleName(windowTitle());
    setAccessibleDescription(lblTitle->text() + u' ' + lblDontClose->text());
    LayOut();
}

void TfrmTimeout::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

void TfrmTimeout::showEvent(QShowEvent* Event) {
    TfrmBase508Form::showEvent(Event);
    // Without a main window the form keeps its own font and button sizes, and LayOut measures
    // those.
    if (MainForm())
        FitToMainForm();
    // The layout made in the constructor is repeated, because FitToMainForm may have changed the
    // font and the buttons it was measured from.
    LayOut();
    if (const QScreen* screen = this->screen()) {
        // The frame with its title bar is centred, not the client area alone, and move() places
        // the frame's corner too.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    raise();
    activateWindow();
    cmdContinue->setFocus();
    // Started last, when the window is ready to be answered. FCount is not reset here, so a window
    // hidden and shown again goes on from the count it had reached.
    timCountDown->SetEnabled(true);
}

void TfrmTimeout::hideEvent(QHideEvent* Event) {
    // A hidden window must not go on counting and set a result.
    timCountDown->SetEnabled(false);
    TfrmBase508Form::hideEvent(Event);
}

void TfrmTimeout::timCountDownTimer() {
    // True at the first tick only, before FCount is lowered for the first time; from here on the
    // ticks come every second.
    if (FCount == FCountDown) {
        QApplication::beep();
        timCountDown->SetInterval(TickInterval);
    }
    --FCount;
    ShowCount();
    // Spoken at multiples of five, not at each tick, to leave time for the sentence. From a
    // CountDown of 12 it speaks at 10 and at 5; at 0 the window closes instead.
    if (ScreenReaderFrameworkActive() && FCount > 0 && FCount % 5 == 0)
        ScreenReaderInstance().Speak(lblCount->text());
    // A CountDown of 0 is at -1 after the first tick, so the test must take in values below zero
    // for the window to close then.
    if (FCount <= 0) {
        timCountDown->SetEnabled(false);
        SetModalResult(mrOk);
    }
}

void TfrmTimeout::ShowCount() {
    // Two places, blank-padded: " 9" lines up under "10".
    const QString count = QStringLiteral(" Closing in %1 seconds").arg(FCount, 2);
    // The name first: setting it tells the screen reader of the change, once.
    lblCount->setAccessibleName(count);
    lblCount->setText(count);
}

void TfrmTimeout::FitToMainForm() {
    setFont(WithPointSize(font(), MainForm()->font().pointSize()));
    // The buttons are sized after the font is set, because their captions need the room of the new
    // size.
    SizeButtonToCaption(cmdContinue, false);
    SizeButtonToCaption(btnClose, true);
}

void TfrmTimeout::LayOut() {
    {
        // The sizes first, then one arrangement in the final size: an aligned panel placed in a
        // form still too small for it would keep the height it was cut to.
        const TAlignSuspension arrangeOnce(this);
        QFont bold = font();
        bold.setBold(true);
        lblTitle->setFont(bold);
        // Taken from the form's font and not from the label's own, so that repeated layouts do not
        // add CountFontGrowth again and again.
        lblCount->setFont(WithPointSize(font(), font().pointSize() + CountFontGrowth));
        pnlWarning->resize(pnlWarning->width(), 3 * StandardLineHeight());
        // The title gets the upper half and lblDontClose, aligned to the client area, gets the
        // rest. A line height of 16 makes the panel 48 high and the title 24.
        lblTitle->resize(lblTitle->width(), pnlWarning->height() / 2);
        // The label's own font is the main window's size by now, and it is there without one.
        resize(LabelCaptionWidth(lblDontClose) + 80, pnlBottom->height() + 2 * pnlWarning->height());
    }
    // Called after the block because the buttons are centred in the width of pnlBottom, which is
    // final only once the suspended arrangement has been made.
    PlaceButtons();
}

void TfrmTimeout::PlaceButtons() {
    const int total = btnClose->width() + StandardHorizontalGap + cmdContinue->width();
    // Both buttons are centred as one block. In a panel 400 wide, buttons of 110 and 90 with a gap
    // of 8 take 208, so the left edge is at 96.
    const int left = (pnlBottom->width() - total) / 2;
    btnClose->move(left, (pnlBottom->height() - btnClose->height()) / 2);
    // QRect::right() is the last pixel inside the rectangle, hence the 1. A button at 96 that is
    // 110 wide ends at 205, and with a gap of 8 the next one starts at 214.
    cmdContinue->move(btnClose->geometry().right() + 1 + StandardHorizontalGap,
                      (pnlBottom->height() - cmdContinue->height()) / 2);
}

bool ConfirmTimeoutClose() {
    // The form is released through Free, and the unique_ptr sees to it even when ShowModal throws.
    const auto freeForm = [](TComponent* Form) { Form->Free(); };
    const std::unique_ptr<TfrmTimeout, decltype(freeForm)> frmTimeout(CreateForm<TfrmTimeout>(nullptr), freeForm);
    return frmTimeout->ShowModal() != mrCancel;
}

/*
 * Builds a modal message dialog from a kind, a text and a set of buttons, and closes it with the
 * result of the button clicked. The constructor settles the buttons and the default first, since
 * the widgets, the first focus and the screen reader text depend on them. When shown, the dialog
 * focuses either the default button or the off-screen text, which starts a timer that passes the
 * focus on to that button. The three switch functions map each button to its caption and result,
 * and each kind to its icon.
 */
#include "MessageDialog.h"

#include "KeyboardHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString CaptionOf(TMsgDlgBtn Button) {
    switch (Button) {
    case TMsgDlgBtn::mbYes:
        return QStringLiteral("&Yes");
    case TMsgDlgBtn::mbNo:
        return QStringLiteral("&No");
    case TMsgDlgBtn::mbOK:
        return QStringLiteral("OK");
    case TMsgDlgBtn::mbCancel:
        return QStringLiteral("Cancel");
    case TMsgDlgBtn::mbAbort:
        return QStringLiteral("&Abort");
    case TMsgDlgBtn::mbRetry:
        return QStringLiteral("&Retry");
    case TMsgDlgBtn::mbIgnore:
        return QStringLiteral("&Ignore");
    case TMsgDlgBtn::mbAll:
        return QStringLiteral("&All");
    case TMsgDlgBtn::mbNoToAll:
        return QStringLiteral("N&o to All");
    case TMsgDlgBtn::mbYesToAll:
        return QStringLiteral("Yes to &All");
    case TMsgDlgBtn::mbHelp:
        return QStringLiteral("&Help");
    case TMsgDlgBtn::mbClose:
        return QStringLiteral("&Close");
    }
    return {};
}

// No value means that the dialog gets no image label at all, so the message starts at the left
// edge.
std::optional<QStyle::StandardPixmap> IconOf(TMsgDlgType DlgType) {
    switch (DlgType) {
    case TMsgDlgType::mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError:
        return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::mtCustom:
        break;
    }
    return std::nullopt;
}

TModalResult ModalResultOf(TMsgDlgBtn Button) {
    switch (Button) {
    case TMsgDlgBtn::mbYes:
        return mrYes;
    case TMsgDlgBtn::mbNo:
        return mrNo;
    case TMsgDlgBtn::mbOK:
        return mrOk;
    case TMsgDlgBtn::mbCancel:
        return mrCancel;
    case TMsgDlgBtn::mbAbort:
        return mrAbort;
    case TMsgDlgBtn::mbRetry:
        return mrRetry;
    case TMsgDlgBtn::mbIgnore:
        return mrIgnore;
    case TMsgDlgBtn::mbAll:
        return mrAll;
    case TMsgDlgBtn::mbNoToAll:
        return mrNoToAll;
    case TMsgDlgBtn::mbYesToAll:
        return mrYesToAll;
    case TMsgDlgBtn::mbHelp:
        return mrHelp;
    case TMsgDlgBtn::mbClose:
        return mrClose;
    }
    return mrNone;
}

} // namespace

TMessageDialog::TMessageDialog(const QString& Msg, const QString& Caption, TMsgDlgType DlgType,
                               TMsgDlgButtons Buttons, std::optional<TMsgDlgBtn> DefaultButton, bool ScreenReader)
    : FDlgType(DlgType), FMessage(Msg) {
    // Must come before the default is chosen, which takes the first element of the set.
    if (Buttons.empty())
        Buttons = {TMsgDlgBtn::mbOK};
    // A default that is not among the buttons is replaced too, so the lookup in FButtons below
    // cannot fail. With No and Cancel shown and Yes asked for, No becomes the default.
    if (!DefaultButton || !Buttons.contains(*DefaultButton))
        DefaultButton = *Buttons.begin();
    setWindowTitle(ScreenReader ? Caption + QStringLiteral(" Dialog") : Caption);

    auto* textRow = new QHBoxLayout;
    if (const auto icon = IconOf(DlgType)) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(*icon).pixmap(32, 32));
        image->setAlignment(Qt::AlignTop);
        textRow->addWidget(image);
    }
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("Message"));
    // Messages carry server and user text: never read as markup.
    message->setTextFormat(Qt::PlainText);
    // Windows line ends become single newlines in the label alone; FMessage keeps the text as it
    // was passed.
    message->setText(QString(Msg).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    message->setWordWrap(true);
    textRow->addWidget(message, 1);

    // The stretch on either side of the buttons keeps them centred when the dialog is wider than
    // the row.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    // The set iterates in enum order, so the order in which the caller listed the buttons has no
    // effect.
    for (const TMsgDlgBtn b : Buttons) {
        auto* button = new QPushButton(CaptionOf(b), this);
        // The object name is the caption without its mnemonic mark and spaces: "N&o to All" gives
        // "btnNotoAll". Changing a caption therefore changes the name by which the button can be
        // found.
        button->setObjectName(QStringLiteral("btn") + QString(CaptionOf(b)).remove(u'&').remove(u' '));
        const TModalResult result = ModalResultOf(b);
        // The result is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttonRow->addWidget(button);
        FButtons[b] = button;
    }
    buttonRow->addStretch();
    FDefaultButton = FButtons.at(*DefaultButton);
    FDefaultButton->setDefault(true);
    FFirstFocus = FDefaultButton;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(buttonRow);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setMinimumWidth(screen->geometry().width() / 4);

    if (ScreenReader) {
        // It is a child of the dialog but in none of its layouts, so no layout moves it back into
        // view. It needs the default button, which must be set by now.
        auto* spoken = new TStaticText4ScreenReader(Msg, FDefaultButton, this);
        spoken->setObjectName(QStringLiteral("ScreenReaderText"));
        FFirstFocus = spoken;
    }
}

QList<TMsgDlgBtn> TMessageDialog::Buttons() const {
    QList<TMsgDlgBtn> buttons;
    for (const auto& [b, button] : FButtons)
        buttons.append(b);
    return buttons;
}

QPushButton* TMessageDialog::Button(TMsgDlgBtn Button) const {
    // Gives null for a button the dialog does not have, so callers must check the result.
    const auto found = FButtons.find(Button);
    return found == FButtons.end() ? nullptr : found->second;
}

void TMessageDialog::reject() {
    // The base reject is not called, so with several buttons and no Cancel, such as Yes and No,
    // the dialog stays open until one is clicked. A lone OK answers mrOk here, not mrCancel.
    if (FButtons.contains(TMsgDlgBtn::mbCancel))
        done(mrCancel);
    else if (FButtons.size() == 1)
        done(ModalResultOf(FButtons.begin()->first));
}

void TMessageDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Set on each showing, after the base class has handled the event, so that this choice has the
    // last word.
    FFirstFocus->setFocus(Qt::OtherFocusReason);
}

TStaticText4ScreenReader::TStaticText4ScreenReader(const QString& Text, QPushButton* Button, QWidget* Owner)
    : QLabel(Text, Owner), FButton(Button), FTimer(this) {
    setTextFormat(Qt::PlainText);
    // A label takes no focus by default; without this policy neither the focus nor the keys would
    // reach it.
    setFocusPolicy(Qt::StrongFocus);
    // Far above the visible area: only a screen reader finds it.
    move(0, -1000);
    FTimer.setSingleShot(true);
    FTimer.setInterval(500);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // Half a second may have changed things, so the button is checked again before it gets the
        // focus.
        if (CanFocusSafely(FButton))
            FButton->setFocus(Qt::OtherFocusReason);
    });
}

void TStaticText4ScreenReader::focusInEvent(QFocusEvent* Event) {
    QLabel::focusInEvent(Event);
    // Starting a running timer begins the 500 ms anew, so regaining the focus gives the full time
    // again.
    FTimer.start();
}

void TStaticText4ScreenReader::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Clicks the button directly, without waiting for the timer to move the focus there.
        FButton->click();
        return;
    default:
        QLabel::keyPressEvent(Event);
    }
}

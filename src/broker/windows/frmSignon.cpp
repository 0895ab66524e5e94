/*
 * Builds the access and verify code window and turns the result of the server check into how the
 * window ends. OK passes both codes and the change box to ValidateSignonCodes, whose answer closes
 * the window with success, closes it without, or clears the codes for another try. Cancelling
 * takes a separate path through reject(), which tells the broker before closing. FSuccess is set
 * on the successful path alone.
 */
#include "frmSignon.h"

#include "FormRows.h"

#include "KOFRichEdit.h"

#include "broker/Signon.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Codes are typed in upper case and never shown.
QLineEdit* CodeField(QWidget* Parent, const QString& Name) {
    auto* field = new QLineEdit(Parent);
    field->setEchoMode(QLineEdit::Password);
    field->setAccessibleName(Name);
    // textEdited is not emitted by setText(), so the handler can replace the text without calling
    // itself again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        // setText() moves the cursor to the end, so the position is saved first. Typing "b"
        // between "A" and "C" leaves the cursor at 2; the text becomes "ABC" and the cursor
        // returns to 2, ready for the next character in the middle.
        const int cursor = field->cursorPosition();
        field->setText(text.toUpper());
        field->setCursorPosition(cursor);
    });
    return field;
}

// The interaction flags let the user select and copy the value, which a plain label does not
// allow.
QLabel* ValueLabel(QWidget* Parent, const QString& Value) {
    auto* label = new QLabel(Value, Parent);
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TfrmSignon::TfrmSignon(TCalvane& Broker, ISignonUi& Ui, const TSignonSetup& Setup, QWidget* Parent)
    : TSignonForm(Broker, QStringLiteral("Halvo Sign-on"), Parent), FUi(Ui) {
    setObjectName(QStringLiteral("frmSignon"));
    accessCode = CodeField(this, QStringLiteral("Access Code"));
    accessCode->setObjectName(QStringLiteral("accessCode"));
    verifyCode = CodeField(this, QStringLiteral("Verify Code"));
    verifyCode->setObjectName(QStringLiteral("verifyCode"));
    cbxChangeVerifyCode = new QCheckBox(QStringLiteral("Change Verify Code"), this);
    cbxChangeVerifyCode->setObjectName(QStringLiteral("cbxChangeVerifyCode"));
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk->setDefault(true);
    lblServer = ValueLabel(this, Setup.Server);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    lblVolume = ValueLabel(this, Setup.Volume);
    lblVolume->setObjectName(QStringLiteral("lblVolume"));
    lblUCI = ValueLabel(this, Setup.UCI);
    lblUCI->setObjectName(QStringLiteral("lblUCI"));
    lblPort = ValueLabel(this, Setup.Port);
    lblPort->setObjectName(QStringLiteral("lblPort"));

    auto* server = new QFormLayout;
    server->addRow(QStringLiteral("Server:"), lblServer);
    server->addRow(QStringLiteral("Volume:"), lblVolume);
    server->addRow(QStringLiteral("UCI:"), lblUCI);
    server->addRow(QStringLiteral("Port:"), lblPort);
    NameRowLabels(server);
    auto* codes = new QFormLayout;
    codes->addRow(QStringLiteral("Access Code:"), accessCode);
    codes->addRow(QStringLiteral("Verify Code:"), verifyCode);
    NameRowLabels(codes);
    codes->addRow(cbxChangeVerifyCode);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MenuButton());
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* side = new QVBoxLayout;
    side->addLayout(server);
    side->addLayout(codes);
    side->addStretch();
    auto* body = new QHBoxLayout;
    // The stretch factor gives the extra width of a larger window to the introductory text, while
    // the side column keeps its natural width.
    body->addWidget(TextArea(), 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    TextArea()->setMinimumSize(480, 260);

    // Tab follows the order of the work: both codes, the change box, then the buttons. Each call
    // places its second widget after its first, so the calls form one chain and must stay in this
    // order.
    setTabOrder(accessCode, verifyCode);
    setTabOrder(verifyCode, cbxChangeVerifyCode);
    setTabOrder(cbxChangeVerifyCode, btnOk);
    setTabOrder(btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSignon::Validate);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSignon::reject);
    ApplyStoredSettings();
    accessCode->setFocus();
}

// The window stays open only for TryAgain. The call may also involve changing the verify code, as
// the state of the check box is passed along.
void TfrmSignon::Validate() {
    switch (ValidateSignonCodes(FBroker, FUi, accessCode->text(), verifyCode->text(),
                                cbxChangeVerifyCode->isChecked())) {
    case TSignonValidation::Succeeded:
        // Set before done(), so the mark is already right for whoever reacts to the window
        // closing.
        FSuccess = true;
        done(Accepted);
        break;
    case TSignonValidation::Failed:
        // done() is used instead of reject() so that a failed sign-on does not also run
        // CancelSignon as if the user had given up.
        done(Rejected);
        break;
    case TSignonValidation::TryAgain:
        // Both codes are cleared, not just the verify code, so the next try starts from the access
        // code; the check box keeps its state.
        accessCode->clear();
        verifyCode->clear();
        accessCode->setFocus();
        break;
    }
}

void TfrmSignon::reject() {
    // The broker is told first, while the window still exists; the base class then closes it.
    CancelSignon(FBroker);
    TSignonForm::reject();
}

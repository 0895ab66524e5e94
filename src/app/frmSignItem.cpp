/*
 * Prompts for a signature code and hands it back enciphered. AskSignatureCode creates the window,
 * shows it modally and collects the result; OKClick has the typed code checked, stores its
 * enciphered form in FEncipheredCode and closes with mrOk, while a refusal leaves the window open.
 * TakeEncipheredCode empties both the field and FEncipheredCode, so the value can be taken once,
 * and must be taken before the form is freed.
 */
#include "frmSignItem.h"

#include "access/FormClassRegistry.h"
#include "broker/wire/KOFCipher.h"
#include "common/FormScaling.h"
#include "common/MessageBox.h"
#include "controls/GuardedHandler.h"
#include "controls/uQV_Utils.h"
#include "data/rCore.h"
#include "net/AppTermination.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TFormClassRegistration SignItemClass(QStringLiteral("TfrmSignItem"), QString());

// Overwrites the characters before the text is let go, so the code does not linger in freed
// memory; setText also drops the field's undo history.
void Wipe(QLineEdit& Field) {
    QString typed = Field.text();
    typed.fill(u'*');
    Field.setText(typed);
    Field.setText(QString());
}

} // namespace

TfrmSignItem::TfrmSignItem(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      lblText(new QLabel),
      txtESCode(new QLineEdit),
      cmdOK(NewOKButton(nullptr)),
      cmdCancel(NewButton("cmdCancel", QStringLiteral("&Cancel"), nullptr)) {
    SetName(QStringLiteral("frmSignItem"));
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    lblText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtESCode->setObjectName(QStringLiteral("txtESCode"));
    txtESCode->setEchoMode(QLineEdit::Password);
    txtESCode->setAccessibleName(QStringLiteral("Signature Code"));
    auto* codeLabel = new QLabel(QStringLiteral("Signature Code"));
    codeLabel->setObjectName(QStringLiteral("lblESCode"));
    codeLabel->setBuddy(txtESCode);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { OKClick(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(txtESCode, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { OKClick(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // The labels and the field were created without a parent. Putting them in a layout installed
    // on the form makes the form their parent, so it also deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    layout->addWidget(codeLabel);
    layout->addWidget(txtESCode);
    layout->addLayout(buttons);
    resize(360, sizeHint().height());
}

void TfrmSignItem::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    // The base class has already seen the key and, as Key is a reference, may have changed it.
    // Setting it to 0 tells the caller that Escape is used up.
    if (Key == Qt::Key_Escape) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

void TfrmSignItem::OKClick() {
    // An empty field counts as refused without asking the server, because && then skips
    // ValidateSignatureCode.
    const bool accepted = !txtESCode->text().isEmpty() && ValidateSignatureCode(txtESCode->text());
    if (!accepted && ApplicationTerminated()) {
        // The connection was lost during the check: the program is ending, the code was never refused.
        Wipe(*txtESCode);
        SetModalResult(mrCancel);
        return;
    }
    if (!accepted) {
        ShowMessageBox(QStringLiteral("Not a valid electronic signature code.  Enter a valid code or press Cancel."),
                       QStringLiteral("Unrecognized Signature Code"), MB_OK);
        txtESCode->setFocus();
        txtESCode->selectAll();
        return;
    }
    // Enciphering has to come before the wipe, which leaves nothing in the field to encipher.
    FEncipheredCode = Encrypt(txtESCode->text());
    Wipe(*txtESCode);
    SetModalResult(mrOk);
}

QString TfrmSignItem::TakeEncipheredCode() {
    Wipe(*txtESCode);
    return std::exchange(FEncipheredCode, QString());
}

void AskSignatureCode(const QString& Text, const QString& Caption, QString& Code) {
    // Cleared first, so a cancelled prompt leaves "" and not the caller's earlier value.
    Code.clear();
    TfrmSignItem* dialog = CreateForm<TfrmSignItem>(nullptr);
    ScaleFormToFont(dialog);
    dialog->setWindowTitle(Caption);
    dialog->lblText->setText(Text);
    RunGuarded(dialog, [&] {
        if (dialog->ShowModal() == mrOk)
            Code = dialog->TakeEncipheredCode();
    });
    // After Cancel this wipes what is still typed in the field. After OK, Code already has its
    // value, so the empty result is dropped.
    dialog->TakeEncipheredCode();
    dialog->Free();
}

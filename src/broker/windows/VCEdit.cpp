/*
 * Runs the verify-code change as a modal dialog and reports the outcome to the broker. TVCEdit
 * builds the form, runs it and, once it has closed, either marks the user's code as changed or
 * deals with a stored failure. Inside the form, OK compares the three fields locally and contacts
 * the server only when they pass. A refusal clears the new code and its confirmation and leaves
 * the window open, while a broker error is kept in FFailure and closes it.
 */
#include "VCEdit.h"

#include "FormRows.h"

#include "broker/BrokerError.h"
#include "broker/Calvane.h"
#include "broker/SignonCalls.h"
#include "broker/SignonUi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kNotChanged = QStringLiteral("Your VERIFY code was not changed.\r");

QLineEdit* CodeField(QWidget* Parent) {
    auto* field = new QLineEdit(Parent);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

TfrmVCEdit::TfrmVCEdit(TCalvane& Broker, ISignonUi& Ui, const QString& OldVC, QWidget* Parent)
    : QDialog(Parent), edtOldVC(CodeField(this)), edtNewVC(CodeField(this)), edtConfirmVC(CodeField(this)),
      btnOK(new QPushButton(QStringLiteral("&OK"), this)), btnCancel(new QPushButton(QStringLiteral("&Cancel"), this)),
      btnHelp(new QPushButton(QStringLiteral("&Help"), this)), FBroker(Broker), FUi(Ui), FOldVCSet(!OldVC.isEmpty()) {
    setObjectName(QStringLiteral("frmVCEdit"));
    edtOldVC->setObjectName(QStringLiteral("edtOldVC"));
    edtNewVC->setObjectName(QStringLiteral("edtNewVC"));
    edtConfirmVC->setObjectName(QStringLiteral("edtConfirmVC"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    setWindowTitle(QStringLiteral("Change Halvo Verify Code"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Old verify code:"), edtOldVC);
    fields->addRow(QStringLiteral("&New verify code:"), edtNewVC);
    fields->addRow(QStringLiteral("Con&firm new verify code:"), edtConfirmVC);
    NameRowLabels(fields);
    edtOldVC->setAccessibleName(QStringLiteral("Old verify code"));
    edtNewVC->setAccessibleName(QStringLiteral("New verify code"));
    edtConfirmVC->setAccessibleName(QStringLiteral("Confirm new verify code"));
    // A plain row, not a button box: the box would make OK the default at once.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {btnOK, btnCancel, btnHelp}) {
        // A push button in a dialog is auto-default unless told otherwise, and then Enter could
        // press one before the fields are filled.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // A known code is filled in but locked, so typing starts at the new code; the disabled field
    // still counts as filled and is still sent to the server.
    if (FOldVCSet) {
        edtOldVC->setText(OldVC);
        edtOldVC->setEnabled(false);
        edtNewVC->setFocus();
    } else {
        edtOldVC->setFocus();
    }
    for (QLineEdit* field : {edtOldVC, edtNewVC, edtConfirmVC})
        connect(field, &QLineEdit::textChanged, this, &TfrmVCEdit::FieldsChanged);
    // textEdited fires for the user's typing but not for setText() or clear(), so the upper-casing
    // and clearing in TryChange do not count as a new code.
    connect(edtNewVC, &QLineEdit::textEdited, this, [this] { FNewVCEdited = true; });
    connect(edtNewVC, &QLineEdit::editingFinished, this, &TfrmVCEdit::NewCodeLeft);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVCEdit::TryChange);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmVCEdit::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmVCEdit::ShowHelp);
    // The old code may have been filled in before the signals were connected, so the first state
    // is worked out by hand.
    FieldsChanged();
}

// Enter means OK only once every field holds something.
void TfrmVCEdit::FieldsChanged() {
    btnOK->setDefault(!edtOldVC->text().isEmpty() && !edtNewVC->text().isEmpty() && !edtConfirmVC->text().isEmpty());
}

// A new code typed afresh starts the count of mismatched confirmations again.
void TfrmVCEdit::NewCodeLeft() {
    if (FNewVCEdited)
        FConfirmFailCnt = 0;
    FNewVCEdited = false;
}

// Why goes between the fixed first line and a closing line break; the server's own reason text is
// passed through here as well.
void TfrmVCEdit::NotChanged(const QString& Why) {
    FUi.InformationBox(kNotChanged + Why + QStringLiteral("\r"));
}

void TfrmVCEdit::TryChange() {
    // Upper-casing comes before the comparisons, so "abc12345" and "ABC12345" count as the same
    // code, and the server gets the upper-case form.
    for (QLineEdit* field : {edtOldVC, edtNewVC, edtConfirmVC})
        field->setText(field->text().toUpper());
    // OK is never disabled, only made default or not, so a click with all the fields empty also
    // ends here: two empty codes are equal.
    if (edtOldVC->text() == edtNewVC->text()) {
        edtNewVC->clear();
        edtConfirmVC->clear();
        NotChanged(QStringLiteral("The new code is the same as the current one."));
        edtNewVC->setFocus();
        return;
    }
    if (edtNewVC->text() != edtConfirmVC->text()) {
        // The count goes up before the test: mismatches one to three clear the confirmation alone,
        // and the fourth clears the new code too, so both must be typed again.
        if (++FConfirmFailCnt > 3) {
            edtNewVC->clear();
            edtConfirmVC->clear();
            NotChanged(QStringLiteral("The confirmation code does not match."));
            edtNewVC->setFocus();
        } else {
            edtConfirmVC->clear();
            NotChanged(QStringLiteral("The confirmation code does not match.  Try again."));
            edtConfirmVC->setFocus();
        }
        return;
    }
    try {
        const QStringList reply =
            ChangeVerifyCodeOnServer(FBroker, edtOldVC->text(), edtNewVC->text(), edtConfirmVC->text());
        if (ReplyLine(reply, 0) == QStringLiteral("0")) {
            FUi.InformationBox(QStringLiteral("Your VERIFY CODE has been changed"));
            accept();
            return;
        }
        edtNewVC->clear();
        edtConfirmVC->clear();
        NotChanged(ReplyLine(reply, 1));
        edtNewVC->setFocus();
    } catch (const EBrokerError&) {
        // Raised by ChangeVC once the window is gone: nothing may cross the event loop.
        FFailure = std::current_exception();
        // done() closes the window without passing through reject(), so the user is not told that
        // they cancelled.
        done(Rejected);
    }
}

// Cancel and Escape both arrive here, and the message appears before the window closes.
void TfrmVCEdit::reject() {
    edtOldVC->setText(edtOldVC->text().toUpper());
    if (!FFailure)
        NotChanged(QStringLiteral("You chose to cancel the change."));
    QDialog::reject();
}

void TfrmVCEdit::ShowHelp() {
    try {
        // The text is fetched once and kept. If VerifyCodeHelp throws, the assignment never
        // happens, FHelp stays empty and the next click asks again.
        if (FHelp.isEmpty()) {
            FHelp = (FOldVCSet ? QString() : QStringLiteral("Enter your current verify code first.\r\n")) +
                    QStringLiteral("Enter a new verify code and then confirm it.\r\r") + VerifyCodeHelp(FBroker);
        }
        FUi.InformationBox(FHelp);
    } catch (const EBrokerError& e) {
        FUi.ErrorBox(e.Message());
    }
}

bool TVCEdit::ChangeVC() {
    TfrmVCEdit form(FCalvane, FUi, FOldVC);
    form.raise();
    const bool changed = form.exec() == QDialog::Accepted;
    // The failure is handled only after exec() has returned. An OnCALVFailure handler takes it if
    // one is set; without one it is rethrown under semRaise, and in other modes the caller just
    // gets false.
    if (form.Failure()) {
        if (FCalvane.OnCALVFailure)
            FCalvane.OnCALVFailure(FCalvane);
        else if (FCalvane.ShowErrorMsgs() == TShowErrorMsgs::semRaise)
            std::rethrow_exception(form.Failure());
        return false;
    }
    if (changed)
        FCalvane.User().VerifyCodeChngd = true;
    return changed;
}

bool TVCEdit::ChangeVCKnowOldVC(const QString& strOldVC) {
    // A code of 7 characters is dropped and the user has to type it; one of 8 is filled in and
    // locked.
    FOldVC = strOldVC.size() >= 8 ? strOldVC : QString();
    // The guard also runs when ChangeVC throws, so the old code is not left behind to be filled in
    // by a later plain ChangeVC call.
    auto forget = qScopeGuard([this] { FOldVC.clear(); });
    return ChangeVC();
}

/*
 * Carries out the sign-on's requests for windows by building each form on the stack, running it
 * modally and reading its answer before it is destroyed. The forms get this object as their
 * ISignonUi where they need message boxes. Exception handlers are swapped in matching pairs around
 * the sign-on, with the replaced ones kept on a stack.
 */
#include "SignonWindows.h"

#include "SelDivForm.h"
#include "VCEdit.h"
#include "frmErrMsg.h"
#include "frmSignon.h"
#include "frmSignonMsg.h"

#include "platform/Exception.h"

#include <QMessageBox>

namespace {

// A failing introductory text leaves the window usable; the error goes where every error of the
// window sign-on goes.
void LoadIntroText(TSignonForm& Form, ISignonUi& Ui) {
    try {
        Form.LoadIntroText();
    } catch (const Exception& e) {
        Ui.ErrorBox(e.Message());
    }
}

} // namespace

bool TSignonWindows::SignonWindow(TCalvane& Broker, const TSignonSetup& Setup) {
    TfrmSignon form(Broker, *this, Setup);
    LoadIntroText(form, *this);
    form.raise();
    form.exec();
    // The answer is the form's own success mark; the result code of exec is not used.
    return form.SuccessMark();
}

void TSignonWindows::SystemUseNotification(TCalvane& Broker, const QString& ConnectionLine) {
    TfrmSignonMsg form(Broker, ConnectionLine);
    LoadIntroText(form, *this);
    // Follows the loading, so that it acts on the final text.
    form.ShowTextFromStart();
    form.exec();
}

std::optional<QString> TSignonWindows::ChooseDivision(const QStringList& Divisions) {
    TSelDivForm form(Divisions, *this);
    form.raise();
    form.exec();
    // Empty after a cancel, since the form sets its choice only on acceptance.
    return form.Chosen();
}

bool TSignonWindows::ChangeVerifyCode(TCalvane& Broker, const QString& OldVerifyCode) {
    return TVCEdit(Broker, *this).ChangeVCKnowOldVC(OldVerifyCode);
}

void TSignonWindows::ReplaceExceptionHandler() {
    if (TApplication* application = Application()) {
        // The old handler is pushed before it is overwritten, so nested calls unwind in reverse
        // order.
        FSavedHandlers.push_back(application->OnException);
        application->OnException = &TfrmErrMsg::CALVShowException;
    }
}

void TSignonWindows::RestoreExceptionHandler() {
    TApplication* application = Application();
    // A restore without an earlier replacement leaves the handler alone.
    if (application && !FSavedHandlers.empty()) {
        application->OnException = FSavedHandlers.back();
        FSavedHandlers.pop_back();
    }
}

void TSignonWindows::ErrorBox(const QString& Text) {
    ShowSignonErrorBox(Text);
}

void TSignonWindows::WarningBox(const QString& Text) {
    QMessageBox::warning(nullptr, QStringLiteral("Warning"), Text);
}

void TSignonWindows::InformationBox(const QString& Text) {
    QMessageBox::information(nullptr, QStringLiteral("Information"), Text);
}

// The token sign-on's windows on the offscreen platform, driven from the keyboard.
#include "TestTokenService.h"

#include "broker/UnilogCertificates.h"
#include "broker/windows/KOFLoginForm.h"
#include "broker/windows/UnilogCertSelectForm.h"
#include "common/MessageBox.h"

#include "support/QtPrinters.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Records the message boxes and answers OK.
struct TRecordedBoxes {
    // The presenter captures this object, so it must stay where it was made. The destructor puts
    // the previous presenter back before Boxes goes away.
    TRecordedBoxes() {
        FPrevious = SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.Message();
            return static_cast<int>(mrOk);
        });
    }
    ~TRecordedBoxes() { SetMessageDialogPresenter(FPrevious); }
    QStringList Boxes;

private:
    TMessageDialogPresenter FPrevious;
};

} // namespace

TEST(KOFLoginForm, EnterInThePasswordSignsInWithWhatWasTyped) {
    TKOFLoginForm form;
    form.show();
    // Focus and typed keys depend on a window that is really shown, so the test stops here if it
    // is not.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.EditUsername);
    QTest::keyClicks(form.EditUsername, "jdoe");
    EXPECT_EQ(form.EditUsername->text(), "jdoe") << "the prompt is replaced by what is typed";
    // The prompt is ordinary text in the field, so it would be hidden as dots if the echo mode
    // were Password from the start. The mode changes when typing begins.
    form.EditPassword->setFocus();
    EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Normal) << "the prompt shows as text";
    QTest::keyClicks(form.EditPassword, "s3cret");
    EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.EditPassword->text(), "s3cret");
    QTest::keyClick(form.EditPassword, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.CloseResult, "ADLogin");
    EXPECT_EQ(form.UserName, "jdoe");
    EXPECT_EQ(form.Password, "s3cret");
    // The password is handed over in form.Password, and the edit is emptied on the way out.
    EXPECT_TRUE(form.EditPassword->text().isEmpty()) << "the field keeps no password";
}

TEST(KOFLoginForm, ThePromptsAreNoValues) {
    TRecordedBoxes boxes;
    TKOFLoginForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The first click finds both prompts still in place; the second finds a real user name but the
    // password prompt. Both must be refused, or a prompt would be sent as a password. The focus
    // returns to the user name in either case.
    form.ButtonSignIn->click();
    QTest::keyClicks(form.EditUsername, "jdoe");
    form.ButtonSignIn->click();
    EXPECT_EQ(boxes.Boxes, (QStringList{"You must enter valid values", "You must enter valid values"}));
    EXPECT_EQ(QApplication::focusWidget(), form.EditUsername);
    EXPECT_FALSE(form.isHidden() || form.result() == QDialog::Accepted);
}

TEST(KOFLoginForm, TheCardOrCancelCloses) {
    {
        // A new form for each way out, as the first one is finished once the card is clicked.
        TKOFLoginForm form;
        form.show();
        form.CardImage->click();
        EXPECT_EQ(form.CloseResult, "PIVLogin");
    }
    {
        TKOFLoginForm form;
        form.show();
        form.ButtonCancelSignIn->click();
        EXPECT_EQ(form.CloseResult, "Cancel");
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
}

TEST(KOFLoginForm, HoldingTheButtonRevealsThePassword) {
    TKOFLoginForm form;
    form.show();
    QTest::keyClicks(form.EditPassword, "s3cret");
    QTest::mousePress(form.ButtonReveal, Qt::LeftButton);
    EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Normal);
    // The password is readable only while the button is down; letting go must restore the hidden
    // mode.
    QTest::mouseRelease(form.ButtonReveal, Qt::LeftButton);
    EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Password);
}

TEST(UnilogCertSelectForm, TheLastIsSelectedAndTheChoiceIsItsIndex) {
    TTestAuthority authority("Quorvel Test CA");
    const auto first = authority.Issue("first", "DOE.JANE.1", "keyUsage=critical,digitalSignature");
    const auto second = authority.Issue("second", "DOE.JANE.2", "keyUsage=critical,digitalSignature");
    // The list keeps this order, so a row number is also the index into identities. With two
    // entries, row 1 is selected at the start.
    const QList<TUnilogIdentity> identities{{first.Certificate, first.Key}, {second.Certificate, second.Key}};
    TUnilogCertSelectForm form(identities);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Halvo Logon - Certificate Selection");
    EXPECT_EQ(form.CertificateList->currentRow(), 1);
    EXPECT_TRUE(form.CertificateList->item(0)->text().startsWith("DOE.JANE.1 (issued by Quorvel Test CA"));
    // Up moves from row 1 to row 0 before Return accepts. The result 0 thus shows that the choice
    // follows the current row and is not the preselected one.
    QTest::keyClick(form.CertificateList, Qt::Key_Up);
    QTest::keyClick(form.CertificateList, Qt::Key_Return);
    EXPECT_EQ(form.Chosen(), std::optional<qsizetype>(0));

    // Row 1 is preselected here too, but Escape must give no value; returning the current row
    // would use a certificate the user declined.
    TUnilogCertSelectForm cancelled(identities);
    cancelled.show();
    QTest::keyClick(cancelled.CertificateList, Qt::Key_Escape);
    EXPECT_EQ(cancelled.Chosen(), std::nullopt);
}

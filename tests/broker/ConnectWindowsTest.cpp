// The "Connect To", "Add Server" and tunnel prompt windows on the offscreen platform.
#include "broker/ServerChooser.h"
#include "broker/windows/ConnectWindows.h"
#include "broker/windows/frmSSHPrompt.h"
#include "broker/windows/rpcConfig.h"
#include "platform/Registry.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each line is "address,port=user"; the part after the equals sign may be empty.
const QStringList kTwoServers = {"127.0.0.1,9200=", "10.0.0.2,9300=jdoe"};

// Holds the three labels together, so one comparison covers them and a failure shows them all.
struct Shown {
    QString Address, Port, SSHUser;
    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown ShownIn(const TrpcConfig& form) {
    return {form.pnlAddress->text(), form.pnlPort->text(), form.pnlSSHUsername->text()};
}

// Types into the modal window that opens next and presses Enter there.
void AnswerNextWindow(const QString& Text) {
    // The timer fires only once an event loop runs, which is the loop of the modal window. So this
    // must be called before the window is opened, as opening it blocks the caller.
    QTimer::singleShot(0, [Text] {
        QWidget* window = QApplication::activeModalWidget();
        // On failure this returns from the lambda only, and the window stays open.
        ASSERT_NE(window, nullptr);
        auto* field = window->findChild<QLineEdit*>();
        QTest::keyClicks(field, Text);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

} // namespace

TEST(ConnectTo, TheFirstServerIsShownAndOkTakesIt) {
    TrpcConfig form(kTwoServers);
    EXPECT_EQ(form.windowTitle(), "Connect To");
    EXPECT_EQ(ShownIn(form), (Shown{"127.0.0.1", "9200", ""}));
    EXPECT_TRUE(form.btnOk->isEnabled());
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_EQ(form.Chosen(), (TServerEntry{"127.0.0.1", "9200", ""}));
}

TEST(ConnectTo, ChoosingAnotherServerShowsItsAddressPortAndUser) {
    TrpcConfig form(kTwoServers);
    form.cboServer->setFocus();
    // The key moves the selection as a user would, so the labels must follow the combo box's own
    // change signal.
    QTest::keyClick(form.cboServer, Qt::Key_Down);
    EXPECT_EQ(ShownIn(form), (Shown{"10.0.0.2", "9300", "jdoe"}));
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_EQ(form.Chosen(), (TServerEntry{"10.0.0.2", "9300", "jdoe"}));
}

TEST(ConnectTo, CancelChoosesNothing) {
    TrpcConfig form(kTwoServers);
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    // Chosen is an optional, and it stays empty unless OK was pressed.
    EXPECT_FALSE(form.Chosen());
}

TEST(ConnectTo, ANewServerIsStoredForTheUserListedAndChosen) {
    // The new server is written to the registry, so this test needs settings of its own.
    TempSettings settings;
    TrpcConfig form(kTwoServers);
    // Replaces the question for a new server, so no second modal window opens during the click.
    form.AskNewServer = [] { return TServerEntry{"10.1.2.3", "9400", "me"}; };
    QTest::mouseClick(form.btnNew, Qt::LeftButton);
    // Stored with "address,port" as the value name and the user as its data, while the combo box
    // shows both joined by an equals sign.
    EXPECT_EQ(RegRead(TRegRoot::HKEY_CURRENT_USER, kServersKey, "10.1.2.3,9400"), "me");
    EXPECT_EQ(form.cboServer->currentText(), "10.1.2.3,9400=me");
    EXPECT_EQ(ShownIn(form), (Shown{"10.1.2.3", "9400", "me"}));
    QTest::mouseClick(form.btnOk, Qt::LeftButton);
    EXPECT_EQ(form.Chosen(), (TServerEntry{"10.1.2.3", "9400", "me"}));
}

TEST(ConnectTo, ACancelledNewServerChangesNothing) {
    TempSettings settings;
    TrpcConfig form(kTwoServers);
    // An empty optional stands for a cancelled question.
    form.AskNewServer = [] { return std::nullopt; };
    QTest::mouseClick(form.btnNew, Qt::LeftButton);
    EXPECT_EQ(form.cboServer->count(), 2);
    // The form's two servers were only passed to its constructor, so an empty list here means that
    // nothing was stored.
    EXPECT_TRUE(ListedServers().isEmpty());
}

TEST(TunnelPrompts, TheUserIsAskedInPlainTextAndThePasswordHidden) {
    TConnectWindows windows;
    // Queued first, because AskSSHUser returns only after its window has closed.
    AnswerNextWindow("JDoe");
    EXPECT_EQ(windows.AskSSHUser(), "JDoe");
    AnswerNextWindow("s3cret");
    EXPECT_EQ(windows.AskPlinkPassword(), "s3cret");

    // The last argument decides whether the typed text is hidden.
    TfrmSSHPrompt password("Enter Plink Password", {"Enter your Plink Password:"}, true);
    EXPECT_EQ(password.edtAnswer->echoMode(), QLineEdit::Password);
    TfrmSSHPrompt user("Enter SSH username", {"Enter the username for the SSH connection:"}, false);
    EXPECT_EQ(user.edtAnswer->echoMode(), QLineEdit::Normal);
}

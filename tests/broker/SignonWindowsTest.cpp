// The sign-on windows on the offscreen platform, driven from the keyboard.
#include "FakeSignonUi.h"
#include "SignedOnBroker.h"
#include "TestTokenService.h"

#include "broker/BrokerError.h"
#include "broker/UnilogToken.h"
#include "broker/windows/KOFLoginForm.h"
#include "broker/windows/KOFRichEdit.h"
#include "broker/windows/SelDivForm.h"
#include "broker/windows/SignonConfiguration.h"
#include "broker/windows/SignonForm.h"
#include "broker/windows/SignonWindows.h"
#include "broker/windows/VCEdit.h"
#include "broker/windows/UnilogWindows.h"
#include "broker/windows/frmSignon.h"
#include "broker/windows/frmSignonMsg.h"
#include "platform/Registry.h"
#include "support/HalvodProcess.h"
#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Opens each message the change window reports in these tests; the reason and one more carriage
// return follow it, and the fake UI records the whole with "information: " in front.
const QString kNotChanged = "Your VERIFY code was not changed.\r";

// A broker that never connects: the change window's rules run before any call.
class ChangeWindow : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the settings exist for the
    // broker's whole life.
    TempSettings settings;
    FakeSignonUi ui;
    TCalvane broker{nullptr};
};

// Sends real key events, so the form reacts as it would to a user. Clearing first matters because
// a field may still hold the text of an earlier attempt.
void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}

TEST_F(ChangeWindow, AnOldCodeIsKnownFromEightCharacters) {
    const struct {
        QString Old;
        bool Known;
    } cases[] = {{"SEVEN77", false}, {"EIGHT888", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Old.toStdString());
        // The seven-character code is passed as a null string, so the form gets no old code and
        // leaves the field empty and open for typing. The eight-character one is filled in and
        // locked.
        TfrmVCEdit form(broker, ui, c.Old.size() >= 8 ? c.Old : QString());
        EXPECT_EQ(form.edtOldVC->text(), c.Known ? c.Old : QString());
        EXPECT_EQ(form.edtOldVC->isEnabled(), !c.Known);
    }
}

TEST_F(ChangeWindow, MismatchedConfirmationsAreCountedUntilANewCodeIsTyped) {
    TfrmVCEdit form(broker, ui, "OLDCODE1");
    form.show();
    // The steps below move the keyboard focus between fields, which needs an active window, so the
    // test stops here if activation fails.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_FALSE(form.btnOK->isDefault());

    // One form serves all the steps, so its count of mismatches carries over from row to row.
    // Mismatches one to three keep the new code, the fourth empties both fields and drops "Try
    // again.", and typing a new code brings back the first message.
    const struct {
        const char* Step;
        bool TypeNew; // type the new code afresh and leave the field first
        QString Message;
        bool NewKept;
    } steps[] = {
        {"first mismatch", true, "The confirmation code does not match.  Try again.", true},
        {"second", false, "The confirmation code does not match.  Try again.", true},
        {"third", false, "The confirmation code does not match.  Try again.", true},
        {"fourth empties both", false, "The confirmation code does not match.", false},
        {"a new code starts the count again", true, "The confirmation code does not match.  Try again.", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        // Without retyping, the new code is whatever the step before left in the field, which is
        // how the second to fourth mismatches add to the same count.
        if (step.TypeNew) {
            Type(form.edtNewVC, "NEWCODE2");
            QTest::keyClick(form.edtNewVC, Qt::Key_Tab);
        }
        Type(form.edtConfirmVC, "NEWCODEX");
        EXPECT_TRUE(form.btnOK->isDefault()) << "all three fields hold something";
        // Emptied just before the click, so the comparison sees the message of this attempt alone.
        ui.Seen.clear();
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
        EXPECT_EQ(ui.Seen, QStringList{"information: " + kNotChanged + step.Message + "\r"});
        EXPECT_EQ(form.edtConfirmVC->text(), "");
        EXPECT_EQ(form.edtNewVC->text(), step.NewKept ? "NEWCODE2" : "");
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(ChangeWindow, TheSameCodeAgainAndCancelAreNotChanges) {
    TfrmVCEdit form(broker, ui, "OLDCODE1");
    form.show();
    // Typed in lower case against an upper-case old code: a difference in case alone must not
    // count as a new code.
    Type(form.edtNewVC, "oldcode1");
    Type(form.edtConfirmVC, "oldcode1");
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(ui.Seen, QStringList{"information: " + kNotChanged + "The new code is the same as the current one.\r"});
    EXPECT_EQ(form.edtNewVC->text(), "");
    ui.Seen.clear();
    // Escape has to go through the form's own cancelling, which reports the unchanged code as well
    // as rejecting the dialog.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(ui.Seen, QStringList{"information: " + kNotChanged + "You chose to cancel the change.\r"});
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Either condition is enough to maximise: the large scheme does it even at 1920 pixels, and a
// width of 640 does it with no scheme name, while 800 does not.
TEST(SignonWindowRules, LargeSchemesAndNarrowScreensMaximiseWithAFontByWidth) {
    EXPECT_TRUE(ShouldMaximise("Windows Standard (large)", 1920));
    EXPECT_TRUE(ShouldMaximise("", 640));
    EXPECT_FALSE(ShouldMaximise("", 800));
    // The widths sit on both sides of the steps in size: 699 gives 9 and 700 gives 10, 899 gives
    // 11 and 900 gives 15, 1199 gives 16 and 1200 gives 19.
    const std::pair<int, int> sizes[] = {{640, 9},   {699, 9},    {700, 10},   {750, 11},   {899, 11},
                                         {900, 15},  {1100, 16},  {1199, 16},  {1200, 19},  {1900, 28}};
    for (const auto& [width, size] : sizes)
        EXPECT_EQ(SignonFontSizeForWidth(width), size) << width;
}

TEST(SignonWindowRules, DivisionsShowStationAndNameWithTheLastDefaultChosen) {
    FakeSignonUi ui;
    // In each entry the second piece is the name, the third the station shown in brackets and the
    // fourth is 1 for a default. Two entries are marked here, and the later one, row 2, is
    // selected.
    TSelDivForm form({"500^HOSPITAL^500^1", "510^CLINIC^500A^0", "520^ANNEX^500B^1"}, ui);
    form.show();
    ASSERT_EQ(form.DivListBox->count(), 3);
    EXPECT_EQ(form.DivListBox->item(1)->text(), "(500A) CLINIC");
    EXPECT_EQ(form.DivListBox->currentRow(), 2);
    // Up moves from row 2 to row 1. Chosen then returns the complete original entry, not the text
    // shown in the list.
    QTest::keyClick(form.DivListBox, Qt::Key_Up);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.Chosen(), std::optional<QString>("510^CLINIC^500A^0"));

    // With no entry marked as default nothing is selected, so Return reports the missing choice
    // and Chosen stays empty.
    TSelDivForm none({"500^HOSPITAL^500^0", "510^CLINIC^500A^0"}, ui);
    none.show();
    QTest::keyClick(&none, Qt::Key_Return);
    EXPECT_EQ(ui.Seen, QStringList{"information: A Division was not selected!"});
    EXPECT_FALSE(none.Chosen());
}

TEST(SignonWindowRules, IntroTextIsPlainTextWithOnlyWebAndMailLinksOpening) {
    TKOFRichEdit text;
    // The markup must come back literally rather than being rendered, and the full stop after the
    // web address tests where the link ends.
    text.SetLines({"<b>Welcome</b> & see https://example.org/a?b=1.", "mail help@example.org or mailto:help@example.org"});
    EXPECT_EQ(text.Lines(), (QStringList{"<b>Welcome</b> & see https://example.org/a?b=1.",
                                         "mail help@example.org or mailto:help@example.org"}));
    // The closing quote directly after "b=1" proves that the sentence's full stop was left out of
    // the link.
    EXPECT_TRUE(text.toHtml().contains("href=\"https://example.org/a?b=1\""));
    const struct {
        const char* Text;
        bool Opens;
    } links[] = {{"https://example.org", true}, {"http://example.org", true},   {"mailto:help@example.org", true},
                 {"www.example.org", true},     {"file:///etc/passwd", false}, {"ftp://example.org", false},
                 {"javascript:alert(1)", false}, {"halvo://run", false}};
    for (const auto& link : links)
        EXPECT_EQ(TKOFRichEdit::IsOpenableLink(TKOFRichEdit::LinkFor(link.Text)), link.Opens) << link.Text;
}

class SignonSettings : public ::testing::Test {
protected:
    // A value that is not stored compares equal to an empty string, which is how the tests check
    // that a default was left out or removed.
    static QString Stored(const char* name) {
        return RegRead(TRegRoot::HKEY_CURRENT_USER, "Software\\Halvo\\Signon", name);
    }
    TempSettings settings;
};

TEST_F(SignonSettings, DefaultsAreRemovedAndRememberedPlacesStored) {
    // The default font is set before anything is read or saved, because Save leaves out values
    // equal to the defaults and the choice below uses this same font.
    DefaultSignonValues().SetFont(QFont("Monospace", 11));
    TSignonConfiguration::ReadRegistrySettings();
    TSignonChoice choice{2, 1, FromQColor(QColor(255, 255, 0)), clWindowText, QFont("Monospace", 11)};
    TSignonConfiguration::Save(choice, QRect(40, 30, 600, 400), nullptr);
    // The position is stored as index, top, left, so the rectangle at x 40 and y 30 becomes
    // "2^30^40". The size follows as index, width, height.
    EXPECT_EQ(Stored("SignonPos"), "2^30^40");
    EXPECT_EQ(Stored("SignonSiz"), "1^600^400");
    // Colours are stored as decimal numbers with red in the lowest byte: yellow, with red and
    // green at 255, is 0x00FFFF, and pure red is 255.
    EXPECT_EQ(Stored("IntroBackClr"), QString::number(0x00FFFF));
    EXPECT_EQ(Stored("IntroTextClr"), "") << "the default text colour is not stored";
    EXPECT_EQ(Stored("IntroTextFont"), "");

    choice.TextColor = FromQColor(Qt::red);
    // Index 0 is the default position, so this save must remove the value written by the one
    // before, not merely skip it.
    choice.PositionIndex = 0;
    TSignonConfiguration::Save(choice, QRect(40, 30, 600, 400), nullptr);
    EXPECT_EQ(Stored("IntroTextClr"), "255");
    EXPECT_EQ(Stored("SignonPos"), "");
}

TEST_F(SignonSettings, StoredValuesAreReadAndBrokenNumbersIgnored) {
    // The style letters S and B give strike-out and bold. The font size, the width and the back
    // colour are deliberately not numbers, while the position is valid and must survive beside
    // them.
    const struct {
        const char* Name;
        const char* Value;
    } stored[] = {{"IntroTextStyle", "SB"}, {"IntroTextFont", "Serif^x"}, {"SignonSiz", "1^abc^300"},
                  {"SignonPos", "1^20^10"}, {"IntroBackClr", "blue"}};
    for (const auto& s : stored)
        RegWrite(TRegRoot::HKEY_CURRENT_USER, "Software\\Halvo\\Signon", s.Name, s.Value);
    DefaultSignonValues().SetFont(QFont("Monospace", 11));
    TSignonConfiguration::ReadRegistrySettings();
    const TSignonValues& current = CurrentSignonValues();
    EXPECT_TRUE(current.Font.bold());
    EXPECT_TRUE(current.Font.strikeOut());
    EXPECT_FALSE(current.Font.italic());
    // "x" is no size, so the default font's 11 points remain.
    EXPECT_EQ(current.Font.pointSize(), 11);
    // One bad number discards the whole stored size, including its valid 300, and leaves index 0.
    EXPECT_EQ(current.Size(), "0");
    EXPECT_EQ(current.Position(), "1^20^10");
    EXPECT_EQ(current.Top, 20);
    EXPECT_EQ(current.BackColor, clWindow);
}

// Answers the next modal window with Act once it is open.
void WhenModal(std::function<bool(QWidget*)> Act) {
    // Has to be called before the code that opens the window, since that call blocks and only its
    // event loop lets the timer fire. Each miss, or an Act that returns false, queues another try
    // 20 ms later; there is no limit on the tries. Act is copied, so it outlives this call.
    QTimer::singleShot(20, [Act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !Act(modal))
            WhenModal(Act);
    });
}

// The demo: halvod with its demo data, the codes it prints typed into the real sign-on window.
TEST(SignonWindowsEndToEnd, TheDemoCodesSignOnThroughTheWindow) {
    TempSettings settings;
    HalvodProcess server(QStringList{});
    TSignonWindows windows;
    SetSignonUi(&windows);
    // Declared after the windows, so on leaving the test it runs first and clears the global
    // pointer before they are destroyed.
    auto uninstall = qScopeGuard([] { SetSignonUi(nullptr); });
    const DemoUser nurse = DemoSeedUser("ZZDEMO,NURSE");
    QStringList seen;
    WhenModal([&](QWidget* modal) {
        auto* signon = dynamic_cast<TfrmSignon*>(modal);
        // Any other window is left alone, and returning false makes WhenModal look again.
        if (!signon)
            return false;
        seen += signon->windowTitle() + ": " + signon->lblServer->text();
        seen += signon->TextArea()->Lines().value(0).trimmed();
        QTest::keyClicks(signon->accessCode, nurse.AccessCode.toLower()); // the field makes it upper case
        QTest::keyClicks(signon->verifyCode, nurse.VerifyCode);
        QTest::keyClick(signon->verifyCode, Qt::Key_Return);
        // Queued from inside the first answer because the division window opens only after the
        // codes are accepted. Until then the sign-on window may still be the modal one; the cast
        // fails and the search goes on.
        WhenModal([&](QWidget* division) {
            auto* choose = dynamic_cast<TSelDivForm*>(division);
            if (!choose)
                return false;
            seen += choose->DivListBox->currentItem()->text();
            QTest::keyClick(choose->DivListBox, Qt::Key_Return);
            return true;
        });
        return true;
    });
    TCalvane broker(nullptr);
    broker.SetServer("127.0.0.1");
    broker.SetListenerPort(server.Port());
    // Blocks while the windows are open. The answers queued above run inside it, so seen is
    // complete when it returns.
    broker.SetConnected(true);
    EXPECT_EQ(seen, (QStringList{"Halvo Sign-on: HALVO-DEMO", "Q U O R V E L   D E M O   S E R V E R",
                                 "(500A) QUORVEL DEMO CLINIC"}));
    EXPECT_EQ(broker.User().Name, "ZZDEMO,NURSE");
    EXPECT_EQ(broker.User().Division, "510^QUORVEL DEMO CLINIC^500A^1");
    EXPECT_TRUE(broker.CreateContext("QL ZAMR GUI CHART"));
}

// Answers every modal window that opens while it lives, each once, by what it is.
class TModalAnswers {
public:
    explicit TModalAnswers(std::function<void(QWidget*)> Answer) : FAnswer(std::move(Answer)) {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window stays modal over many ticks, so it is listed before it is answered and
            // later ticks pass it over.
            if (modal && !FAnswered.contains(modal)) {
                // A later window may open at the address of one that has gone.
                FAnswered += modal;
                QObject::connect(modal, &QObject::destroyed, [this, modal] { FAnswered.removeAll(modal); });
                FAnswer(modal);
            }
        });
        FTimer.start(20);
    }

private:
    std::function<void(QWidget*)> FAnswer;
    // Used for comparing addresses; the windows are not owned here.
    QList<QWidget*> FAnswered;
    // Declared last and so destroyed first, which stops the ticks before the list and the callback
    // go.
    QTimer FTimer;
};

// The demo with the tests' token service: the network name and password in "Select Halvo Logon
// Type"; the first time, the codes bind the identity; the second time the token alone signs on.
TEST(SignonWindowsEndToEnd, TheDemoUserSignsOnByNetworkNameAndPassword) {
    TempSettings settings;
    const QByteArray key = "the demo's token key, thirty-two characters or more";
    QTemporaryDir keyFolder;
    QFile keyFile(keyFolder.filePath("token.key"));
    ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
    keyFile.write(key);
    // Closed before the server starts, so that the key is on disk when the server is given the
    // file. The token service below signs with the same bytes.
    keyFile.close();
    keyFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    HalvodProcess server({"--token-key", keyFile.fileName()});
    TTestAuthority authority("Quorvel Demo Token Service CA");
    // The authority is created afresh for this run, so its certificate is put into the settings
    // folder before a broker calls the service.
    QDir().mkpath(settings.Path() + "/certs/CA");
    QFile::copy(authority.CertificateFile(), settings.Path() + "/certs/CA/token-service.pem");
    // The certificate is issued for localhost because that is the host in the service's address.
    // The final false means no client certificate is asked for, leaving the name and password to
    // identify the user.
    TTestTokenService service(
        authority.Issue("localhost", "localhost",
                        "subjectAltName=DNS:localhost\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth"),
        authority.Certificate(), false);
    service.Key = key;
    service.Users["jdemo"] = {"Demo-Network-1", {"S-1-5-21-DEMO-1001", "jane.demo@demo.halvo.invalid", "DEMO,JANE"}};
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kLogonUiKey, "LastLoggedOnProvider", "{6f45dc1e-5384-457a-bc13-2cd81b0d28ed}");
    // The address contains the port the service is listening on, so it can be written only after
    // the service has been built.
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kUnilogNetworkServiceKey, "Address", service.Address());
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kUnilogServiceNameKey, "Name", "SecurityTokenService");
    RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, kUnilogPortNameKey, "Name", "RequestSecurityToken");

    TSignonWindows windows;
    SetSignonUi(&windows);
    TUnilogWindows unilogWindows;
    TKOFUnilogToken token(unilogWindows);
    SetUnilogSignon(&token);
    auto uninstall = qScopeGuard([] {
        SetSignonUi(nullptr);
        SetUnilogSignon(nullptr);
    });
    const DemoUser nurse = DemoSeedUser("ZZDEMO,NURSE");
    QStringList seen;
    // One callback serves both runs and picks its answer by the window's type, because the second
    // run shows fewer kinds of window. Titles are recorded first, so the order of seen is the
    // order of opening.
    TModalAnswers answers([&](QWidget* modal) {
        seen += modal->windowTitle();
        if (auto* logon = dynamic_cast<TKOFLoginForm*>(modal)) {
            QTest::keyClicks(logon->EditUsername, "jdemo");
            logon->EditPassword->setFocus();
            QTest::keyClicks(logon->EditPassword, "Demo-Network-1");
            QTest::keyClick(logon->EditPassword, Qt::Key_Return);
        } else if (auto* signon = dynamic_cast<TfrmSignon*>(modal)) {
            QTest::keyClicks(signon->accessCode, nurse.AccessCode);
            QTest::keyClicks(signon->verifyCode, nurse.VerifyCode);
            QTest::keyClick(signon->verifyCode, Qt::Key_Return);
        } else if (auto* notice = dynamic_cast<TfrmSignonMsg*>(modal)) {
            seen += notice->lblConnection->text();
            notice->accept();
        } else if (auto* division = dynamic_cast<TSelDivForm*>(modal)) {
            QTest::keyClick(division->DivListBox, Qt::Key_Return);
        }
    });
    // Each run has a new broker but the same server process, so the identity bound in the first
    // run is still known in the second.
    for (int run = 0; run < 2; ++run) {
        TCalvane broker(nullptr);
        broker.SetServer("127.0.0.1");
        broker.SetListenerPort(server.Port());
        broker.SetConnected(true);
        EXPECT_EQ(broker.User().Name, "ZZDEMO,NURSE") << run;
    }
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen.first(), "Select Halvo Logon Type");
    EXPECT_TRUE(seen.contains("Halvo Sign-on")) << "the first time the identity is bound by the codes";
    // The last logon window marks where the second run begins. As the first stands at index 0, a
    // greater index proves that it was shown again.
    const qsizetype second = seen.lastIndexOf("Select Halvo Logon Type");
    EXPECT_GT(second, 0);
    EXPECT_FALSE(seen.mid(second).contains("Halvo Sign-on")) << seen.join(" | ").toStdString();
    // Joined into one string because the name is only part of a notice, and contains on the list
    // would match whole entries only.
    EXPECT_TRUE(seen.mid(second).join(u'|').contains("DEMO,JANE has ")) << seen.join(" | ").toStdString();
    EXPECT_EQ(service.Requests.size(), 2);
}

} // namespace

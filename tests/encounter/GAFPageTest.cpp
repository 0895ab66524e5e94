// The GAF page inside the editor for one patient of the mental-health clinic, against halvod:
// past scores, the score's rule, the checks of the determining person and what is saved.
#include "OnePatientEditor.h"
#include "PageGrid.h"

#include "encounter/fEncounterPages.h"
#include "encounter/fGAF.h"

#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "data/JOVProviderList.h"
#include "data/User.h"
#include "data/rJOV.h"
#include "net/QLNet.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Edit runs a test's steps while the editor is open and returns whether it was saved. The steps
// copy what they see into locals of the test, which are mostly compared after Edit has returned.
class GAFPage : public OnePatientEditor {
protected:
    // The reference is good only while the editor is open, so each test calls this inside its
    // steps.
    static TfrmGAF& Open(TfrmEncounterFrame& Frame) {
        Frame.SwitchToPage(frmGAF);
        return *frmGAF;
    }

    void TearDown() override {
        // The clinic's settings live on the server and would outlast the test, so the demo values
        // are put back after each one, while the session can still make calls.
        SetMentalHealthClinic(10005, true);
        OnePatientEditor::TearDown();
    }

    // The clinic's default provider and whether it always checks the user out, as the demo
    // data has them (10005, true) or otherwise.
    static void SetMentalHealthClinic(qint64 DefaultProvider, bool AlwaysCheckout) {
        // The caches are reset after the call, so that the next editor reads the new settings
        // instead of ones kept from before.
        RemoteCall(QStringLiteral("XTEST ENCOUNTER LOCATION"),
                   {kMentalHealthClinic, 2, 1, 0, DefaultProvider, AlwaysCheckout ? 1 : 0});
        ResetJOVRunCaches();
    }

    // The patient's latest scores as halvod holds them: score^staff lines.
    QStringList StoredScores(const QString& DFN) {
        // Asks the server again instead of reading the page. The first line is a header and is
        // skipped. Sections count from 0, so 4 to 5 are the fifth and sixth pieces: "7^Dec 01,
        // 2026@10:30^^^60^10001^..." gives "60^10001".
        UsePatient(DFN);
        QStringList scores;
        for (const QString& line : LoadPastGAFScores(3).mid(1))
            scores += line.section(u'^', 4, 5);
        return scores;
    }

    // A score is entered and nobody chosen as the person who determined it.
    static void ScoreWithoutPerson(TfrmGAF& Page, const QString& Score) {
        // The page opens with the encounter's provider chosen, so index -1 is needed to reach the
        // rule about a missing person.
        Page.edtScore->setText(Score);
        Page.cboGAFProvider->SetItemIndex(-1);
    }

    // Sends the key to whatever has the focus, or to the frame itself when nothing has it, since
    // keyClick needs a widget.
    static void CtrlTab(TfrmEncounterFrame& Frame) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Frame, Qt::Key_Tab,
                        Qt::ControlModifier);
    }

    // Golf has no past scores, and several tests expect that to remain so; tests that save a score
    // use Echo.
    static inline const QString kGolf = QStringLiteral("100008");
    static inline const QString kEcho = QStringLiteral("100006");
    // The text used when a provider can be put in. With nobody to put in, the message ends after
    // its first sentence, as the test with an empty encounter expects.
    static inline const QString kPersonChanged =
        QStringLiteral("Invalid GAF Data: A determining party is required to enter a GAF score.  Determined By "
                       "changed to ZZDEMO,PROVIDER.");
};

TEST_F(GAFPage, PastScoresShowWithHeadersOrTheSingleNoScoresRow) {
    QStringList alpha, golf;
    // Both flags start as the opposite of what is expected, so steps that never ran would fail the
    // test.
    bool alphaHeaders = false, golfHeaders = true;
    Edit(kAlpha, [&](TfrmEncounterFrame& Frame) {
        TfrmGAF& page = Open(Frame);
        alpha = GridRows(page);
        alphaHeaders = !page.lstCaptionList->header()->isHidden();
        // The server's address is https: the button shows for a user with web access.
        EXPECT_EQ(page.btnURL->isVisibleTo(&page), User->WebAccess());
        EXPECT_EQ(page.btnURL->toolTip(), "GAF Scale Rating Form");
    });
    // The second edit must start with Golf alone, not with Alpha still selected.
    SelectedPatients.clear();
    Edit(kGolf, [&](TfrmEncounterFrame& Frame) {
        TfrmGAF& page = Open(Frame);
        golf = GridRows(page);
        golfHeaders = !page.lstCaptionList->header()->isHidden();
    });
    // The newest score comes first. A score without a comment keeps its empty last column, hence
    // the trailing caret.
    EXPECT_EQ(alpha, QStringList({"60^Dec 01, 2026^ZZDEMO,PROVIDER^", "55^Oct 15, 2026^ZZDEMO,PROVIDER^Intake"}));
    EXPECT_TRUE(alphaHeaders);
    EXPECT_EQ(golf, QStringList({"No GAF scores found."}));
    EXPECT_FALSE(golfHeaders);
}

TEST_F(GAFPage, TheScoreRunsFrom0To100AndZeroIsNeverSavedNorBlocks) {
    QStringList shown;
    QString tabAfterLeaving;
    int mark = 0;
    const bool saved = Edit(kGolf, [&](TfrmEncounterFrame& Frame) {
        TfrmGAF& page = Open(Frame);
        shown += page.edtScore->text();
        // Input outside 0 to 100 or not a number becomes 0 and is not moved to the nearest limit:
        // 150 gives 0, not 100. The valid 75 in between shows that "abc" really resets the field.
        // Text and spin value must agree after each entry.
        for (const char* typed : {"150", "75", "abc", "-3"}) {
            page.edtScore->setText(typed);
            shown += page.edtScore->text() + '=' + QString::number(page.udScore->value());
        }
        // Score 0 and nobody chosen: the page may be left and nothing is sent.
        ScoreWithoutPerson(page, "0");
        // The focus has to be inside the page, so that Ctrl+Tab leaves it the way a user would and
        // runs its check.
        page.edtScore->setFocus();
        CtrlTab(Frame);
        tabAfterLeaving = CurrentTab(Frame);
        Frame.SwitchToPage(frmGAF);
        // Marked just before OK, so that only the calls made by saving are looked at.
        mark = CallLogMark();
        page.btnOK->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(shown, QStringList({"0", "0=0", "75=75", "0=0", "0=0"}));
    EXPECT_NE(tabAfterLeaving, EncounterTabs::GAF);
    EXPECT_FALSE(CallsSince(mark).contains("QLWJOV SAVEGAF"));
    EXPECT_TRUE(StoredScores(kGolf).isEmpty());
}

TEST_F(GAFPage, AMissingPersonBecomesTheEncounterProviderOnceThenTheScoreIsSaved) {
    QStringList boxesAtFirstTry;
    QString tabAfterFirstTry, tabAfterSecondTry;
    int mark = 0;
    const bool saved = Edit(kEcho, [&](TfrmEncounterFrame& Frame) {
        TfrmGAF& page = Open(Frame);
        // Read before the choice is cleared, to show that the default is there without any action.
        EXPECT_EQ(page.cboGAFProvider->ItemIEN(), kProvider) << "the encounter's provider by default";
        // The first Ctrl+Tab finds a score of 70 without a person, puts in the encounter's
        // provider, says so and stays on the page. The second finds the page complete and leaves
        // it.
        ScoreWithoutPerson(page, "70");
        page.edtScore->setFocus();
        CtrlTab(Frame);
        boxesAtFirstTry = Boxes;
        tabAfterFirstTry = CurrentTab(Frame);
        CtrlTab(Frame);
        tabAfterSecondTry = CurrentTab(Frame);
        Frame.SwitchToPage(frmGAF);
        mark = CallLogMark();
        page.btnOK->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(boxesAtFirstTry, QStringList({kPersonChanged}));
    EXPECT_EQ(tabAfterFirstTry, EncounterTabs::GAF);
    EXPECT_NE(tabAfterSecondTry, EncounterTabs::GAF);
    EXPECT_EQ(StoredScores(kEcho), QStringList({"70^10001"}));
    const QStringList calls = CallsSince(mark);
    // The score is sent before the encounter. A call that was not made would have index -1; the
    // stored score checked above shows that this one was.
    EXPECT_LT(calls.indexOf("QLWJOV SAVEGAF"), calls.indexOf("QLWJOV SAVE"));
}

TEST_F(GAFPage, OKWithAScoreToCorrectShowsThePageAndStaysOpen) {
    QStringList boxes;
    QString tab;
    // Set before the editor opens, so that the clinic has no default provider to offer either.
    SetMentalHealthClinic(0, false);
    const bool saved = Edit(kGolf, [&](TfrmEncounterFrame& Frame) {
        TfrmGAF& page = Open(Frame);
        ScoreWithoutPerson(page, "65");
        // Nobody on the encounter either: no one to put in.
        EncounterProviders().Clear();
        Encounter->SetProvider(0);
        Frame.SwitchToPage(frmVisitType);
        // The first OK is pressed on the visit type page and brings up the GAF page. CurrentPage
        // is read again, so the second OK is pressed there. Two boxes in all mean one for each
        // attempt and none for the switch away.
        for (int attempt = 0; attempt < 2; ++attempt)
            Frame.CurrentPage()->btnOK->click();
        boxes = Boxes;
        tab = CurrentTab(Frame);
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes, QStringList(2, "Invalid GAF Data: A determining party is required to enter a GAF score."));
    EXPECT_EQ(tab, EncounterTabs::GAF);
    EXPECT_TRUE(StoredScores(kGolf).isEmpty());
}

TEST_F(GAFPage, ARefusedSaveWarnsAndTheEncounterIsStillSaved) {
    int mark = 0;
    const bool saved = Edit(kEcho, [&](TfrmEncounterFrame& Frame) {
        TfrmGAF& page = Open(Frame);
        page.edtScore->setText("45");
        // Set up before OK, so that the empty reply meets the score's own save. The score of 45
        // with the default provider passes the page's checks, so the warning can only come from
        // the server's answer.
        FaultNext("QLWJOV SAVEGAF", "EMPTY");
        mark = CallLogMark();
        page.btnOK->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(Boxes, QStringList({"Saving GAF: The GAF score could not be saved."}));
    EXPECT_TRUE(CallsSince(mark).contains("QLWJOV SAVE"));
}

TEST(GAFScoreRows, AreScoreDateWithoutTimePersonAndComment) {
    // The row is built from the fifth piece, the second up to its "@", the seventh and the eighth.
    // The leading 7 and the staff number 10001 are left out.
    EXPECT_EQ(PastGAFScoreRows({"[DATA]", "7^Dec 01, 2026@10:30^^^60^10001^ZZDEMO,PROVIDER^Intake"}),
              QStringList({"60^Dec 01, 2026^ZZDEMO,PROVIDER^Intake"}));
    // A header with nothing after it and an entirely empty reply both mean no rows.
    EXPECT_EQ(PastGAFScoreRows({"[DATA]"}), QStringList());
    EXPECT_EQ(PastGAFScoreRows({}), QStringList());
    EXPECT_EQ(PastGAFScoreRows({"1^Dec 01, 2026^^^60"}), QStringList()) << "no data without its header line";
}

} // namespace

/*
 * Drives the main window from its start to its close and checks the current page, the enabled
 * actions, the font size and the way it ends. The MainFrame tests build the window with
 * MakeMainFrame, change the group or the encounter, and trigger actions as a user would. Message
 * boxes end up in Boxes as "caption: text" and take their reply from Answers, keyed by caption.
 * The patient group, Encounter and AppShuttingDown are globals shared with the program, so a test
 * that closes the window sets AppShuttingDown back to false. The last test parses saved panel
 * sizes and needs no window.
 */
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/FakeTimerClock.h"

#include "app/fQV_Encounter.h"
#include "app/fQV_PtSel.h"
#include "app/fQV_Timeout.h"
#include "app/uInit.h"
#include "data/oQV_PtData.h"
#include "data/rMisc.h"
#include "data/uCore.h"

#include <QAction>
#include <QCoreApplication>
#include "diag/ExceptionLogger.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using MainFrame = MainFrameSession;

// Nothing is chosen yet, so only leaving the program is possible: the three note and selector
// actions depend on a group or on the group note page.
TEST_F(MainFrame, StartsOnTheSelectionPageWithTheUsersCaption) {
    TfrmQVMainFrame& main = MakeMainFrame();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Quorvel in use by: Zzdemo,Provider  (127.0.0.1)"));
    EXPECT_EQ(main.CurrentPage(), main.SelectionPage());
    EXPECT_TRUE(main.SelectionPage()->isVisible());
    EXPECT_FALSE(main.GroupNotePage()->isVisible());
    EXPECT_EQ(Encounter->Provider(), User->DUZ());
    EXPECT_FALSE(main.acPtSelector->isEnabled());
    EXPECT_FALSE(main.acNewGroupNote->isEnabled());
    EXPECT_FALSE(main.acNoteCreate->isEnabled()) << "the group is empty";
    EXPECT_TRUE(main.acExitQV->isEnabled());
    EXPECT_EQ(ExceptionLogger().EmailTo, QStringList{"quorvel-support@example.org"}) << "the demo's parameter";
    EXPECT_EQ(ExceptionLogger().DaysToPurge, 60);
}

// A size outside the range is moved to the nearest limit: 6 becomes 8 and 20 becomes 14, while 12
// is taken as saved.
TEST_F(MainFrame, SavedFontSizeIsKeptBetweenEightAndFourteen) {
    const struct {
        int Saved;
        int Used;
    } cases[] = {{6, 8}, {12, 12}, {20, 14}};
    for (const auto& c : cases) {
        // The size has to be saved before the window is made, because the window picks it up while
        // starting.
        SaveUserFontSize(c.Saved);
        TfrmQVMainFrame& main = MakeMainFrame();
        EXPECT_EQ(main.UserFontSize(), c.Used) << c.Saved;
        EXPECT_EQ(main.font().pointSize(), c.Used) << c.Saved;
        // The size actions are found by object name, so a saved 20 looks up "ac14", the size in
        // use, and not "ac20".
        EXPECT_TRUE(main.findChild<QAction*>(QStringLiteral("ac%1").arg(c.Used))->isChecked()) << c.Saved;
    }
    // The saved size outlives the window, so 8 is put back for whatever runs next.
    SaveUserFontSize(8);
}

TEST_F(MainFrame, CreatingTheGroupNoteNeedsPatientsAndACompleteEncounterWhenAsked) {
    TfrmQVMainFrame& main = MakeMainFrame();
    main.acEncounterRequired->setChecked(true);
    main.acNoteCreate->setEnabled(true); // as the menu would leave it reachable
    main.acNoteCreate->trigger();
    // With an empty group the action stops at this one warning and the page does not change.
    EXPECT_EQ(Boxes, QStringList{"Warning: Please select at least one patient"});
    EXPECT_EQ(main.CurrentPage(), main.SelectionPage());

    AddGroupPatients();
    // Location 0 leaves the encounter incomplete. The group is filled by now, so the encounter is
    // the one thing left to refuse.
    Encounter->SetLocation(0);
    main.UpdateActionStates();
    ASSERT_TRUE(main.acNoteCreate->isEnabled());
    main.acNoteCreate->trigger();
    EXPECT_EQ(Boxes.last(), QStringLiteral("Warning: Please complete the encounter information"));
    EXPECT_EQ(main.CurrentPage(), main.SelectionPage());
}

// Entering the group note page turns group mode on and swaps the actions: going back and starting
// anew become possible, creating does not. Once notes exist the way back is shut.
TEST_F(MainFrame, TheGroupNotePageTakesTheGroupAndLocksTheSelectorOnceNotesExist) {
    TfrmQVMainFrame& main = MakeMainFrame();
    AddGroupPatients();
    main.UpdateActionStates();
    main.acNoteCreate->trigger();
    TfrmQVEncounter* page = main.GroupNotePage();
    ASSERT_EQ(main.CurrentPage(), page);
    EXPECT_TRUE(ForAllPatients);
    EXPECT_FALSE(StartedOver);
    EXPECT_TRUE(page->actForAllPatients->isEnabled());
    EXPECT_TRUE(page->actForAllPatients->isChecked());
    EXPECT_TRUE(main.acPtSelector->isEnabled());
    EXPECT_TRUE(main.acNewGroupNote->isEnabled());
    EXPECT_FALSE(main.acNoteCreate->isEnabled());

    // No UpdateActionStates call follows, so the page's change has to reach the main window's
    // actions by itself.
    page->SetNotesCreated(true);
    EXPECT_FALSE(main.acPtSelector->isEnabled());
    // Going to the selection page and back recomputes the actions, which must not open the
    // selector again.
    main.SwitchTo(main.SelectionPage());
    main.SwitchTo(page);
    EXPECT_FALSE(main.acPtSelector->isEnabled()) << "whatever page is shown";
}

TEST_F(MainFrame, BackToTheSelectorRemembersTheChosenPatientOnlyOutsideGroupMode) {
    TfrmQVMainFrame& main = MakeMainFrame();
    AddGroupPatients();
    main.UpdateActionStates();
    main.acNoteCreate->trigger();
    // A value no patient has shows that the trigger really clears the field, and does not just
    // leave it empty.
    LastPatientDFN = QStringLiteral("stale");
    main.acPtSelector->trigger();
    EXPECT_EQ(LastPatientDFN, QString()) << "group mode";
    EXPECT_FALSE(ForAllPatients);
    EXPECT_EQ(main.CurrentPage(), main.SelectionPage());

    main.acNoteCreate->trigger();
    // Leaving group mode by hand makes the row selected in the list count. The selection is
    // cleared first so that the second row, patient 100003, is the only one selected.
    ForAllPatients = false;
    main.GroupNotePage()->lstPatients->clearSelection();
    main.GroupNotePage()->lstPatients->item(1)->setSelected(true);
    main.acPtSelector->trigger();
    EXPECT_EQ(LastPatientDFN, QStringLiteral("100003"));
}

// The button's visibility follows two things: whether it is enabled and whether disabled buttons
// are to be shown. With the option off it disappears on the selection page and returns once the
// group note page enables it.
TEST_F(MainFrame, DisabledButtonsHideUnlessShownOnRequest) {
    TfrmQVMainFrame& main = MakeMainFrame();
    EXPECT_TRUE(main.bbShow->isVisible()) << "shown disabled by default";
    main.acShowDisabled->setChecked(false);
    EXPECT_FALSE(main.bbShow->isVisible());
    AddGroupPatients();
    main.UpdateActionStates();
    main.acNoteCreate->trigger();
    EXPECT_TRUE(main.bbShow->isVisible()) << "enabled again on the group note page";
}

TEST_F(MainFrame, NoToTheCloseQuestionKeepsEverything) {
    TfrmQVMainFrame& main = MakeMainFrame();
    AddGroupPatients();
    Answers[QStringLiteral("Closing Quorvel")] = mrNo;
    // close() returns false when the close is refused. After that the window, the group of two and
    // the user must be as they were.
    EXPECT_FALSE(main.close());
    EXPECT_EQ(Boxes, QStringList{"Closing Quorvel: Do you want to close the \"Quorvel Group Encounter Notes\" application?"});
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.Closing());
    EXPECT_EQ(SelectedPatients.size(), 2u);
    ASSERT_TRUE(User);
}

TEST_F(MainFrame, YesClosesAndStoresTheSettings) {
    TfrmQVMainFrame& main = MakeMainFrame();
    AddGroupPatients();
    main.ApplyFontSize(12);
    Answers[QStringLiteral("Closing Quorvel")] = mrYes;
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(main.Closing());
    EXPECT_TRUE(AppShuttingDown);
    EXPECT_TRUE(SelectedPatients.empty());
    // The size is read back from where it is stored, after the window has closed, so this does not
    // rely on what the window holds.
    EXPECT_EQ(LoadUserFontSize(), 12);
    // Both values outlive this test: the flag is a global and the size is a saved setting.
    AppShuttingDown = false;
    SaveUserFontSize(8);
}

// The time-out path skips the question, so an empty Boxes matters as much as the hidden window.
// Terminations must be exactly 1.
TEST_F(MainFrame, TimeoutCloseAsksNothingAndEndsTheProgram) {
    TfrmQVMainFrame& main = MakeMainFrame();
    main.TimeoutClose();
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(main.Closing());
    EXPECT_EQ(Terminations, 1);
    AppShuttingDown = false;
}

TEST_F(MainFrame, IdleTimeEndsInTheCountDownAndClosesWithoutTheQuestion) {
    TFakeTimerClock clock;
    TfrmQVMainFrame& main = MakeMainFrame();
    // The answer only lets 14 seconds pass and sets no result, so the count-down has to run out
    // and close its own window. If it did not, TModalAnswers::Answer would report the window as
    // still open.
    TModalWindowAnswers<TfrmTimeout> countDown({[&clock](TfrmTimeout&) { clock.Advance(14000); }});
    // DTIME is taken as seconds and the clock as milliseconds, so 300 would give 299999, one short
    // of the limit. Widening to qint64 first keeps the product from overflowing an int.
    clock.Advance(qint64(User->DTIME()) * 1000 - 1);
    EXPECT_EQ(countDown.Shown(), 0) << "not idle long enough";
    // The last millisecond reaches the limit exactly. The count-down and the close both run within
    // this call.
    clock.Advance(1);
    EXPECT_EQ(countDown.Shown(), 1);
    EXPECT_TRUE(InactivityTimedOut);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(Boxes.isEmpty()) << "no close question";
    EXPECT_EQ(Terminations, 1);
    AppShuttingDown = false;
}

TEST_F(MainFrame, ATimeoutWhileTheCloseQuestionIsOpenStillClosesInOrder) {
    TfrmQVMainFrame& main = MakeMainFrame();
    AddGroupPatients();
    // The time-out fires while the user has not answered; the question goes unanswered.
    WhileShown = [&main](const QString& Caption) {
        // The caption is checked so that only the close question sets off the time-out, not some
        // other box.
        if (Caption == QStringLiteral("Closing Quorvel"))
            main.TimeoutClose();
    };
    // mrNone is the reply of a box that went away without an answer, neither Yes nor No.
    Answers[QStringLiteral("Closing Quorvel")] = mrNone;
    main.close();
    EXPECT_TRUE(main.Closing());
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(AppShuttingDown) << "the close ran";
    EXPECT_TRUE(SelectedPatients.empty());
    // Two closes overlap here, the user's and the time-out's, yet the program may be ended only
    // once.
    EXPECT_EQ(Terminations, 1);
    AppShuttingDown = false;
}

TEST_F(MainFrame, APageClosedOnItsOwnIsForgotten) {
    TfrmQVMainFrame& main = MakeMainFrame();
    main.SwitchTo(main.GroupNotePage());
    main.GroupNotePage()->close();
    // Lets events posted by the close arrive before the page pointers are read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(main.GroupNotePage(), nullptr);
    EXPECT_EQ(main.CurrentPage(), nullptr);
    // There is no page now, neither current nor group note, and updating the actions and closing
    // must both cope with that.
    main.UpdateActionStates();
    Answers[QStringLiteral("Closing Quorvel")] = mrYes;
    EXPECT_TRUE(main.close());
    AppShuttingDown = false;
}

// The saved text holds note height, base note height, left width and top height, in that order.
// Three of them count as absent when zero, negative, unreadable or missing, while the base height
// is a plain number that falls back to 0. So "300,x,200" gives 300, 0, 200 and no top height.
TEST(EncounterPanels, OnlyTheBaseNoteHeightAppliesWhateverItsValue) {
    const struct {
        const char* Saved;
        std::optional<int> Note;
        int Base;
        std::optional<int> Left;
        std::optional<int> Top;
    } cases[] = {
        {"300,120,200,150", 300, 120, 200, 150},
        {"0,250,0,-5", std::nullopt, 250, std::nullopt, std::nullopt},
        {"no number", std::nullopt, 0, std::nullopt, std::nullopt},
        {"300,x,200", 300, 0, 200, std::nullopt},
    };
    for (const auto& c : cases) {
        const TEncounterPanels panels = EncounterPanelsFrom(QString::fromLatin1(c.Saved));
        EXPECT_EQ(panels.NoteHeight, c.Note) << c.Saved;
        EXPECT_EQ(panels.BaseNoteHeight, c.Base) << c.Saved;
        EXPECT_EQ(panels.LeftWidth, c.Left) << c.Saved;
        EXPECT_EQ(panels.TopHeight, c.Top) << c.Saved;
    }
}

} // namespace

/*
 * Drives the encounter editor's frame directly, without saving anything: which tabs it offers, how
 * Ctrl+Tab moves between them, and how Esc differs from closing the window. Each test gets its own
 * frame in the global frmEncounterFrame, and reaches the pages through globals such as
 * frmVisitType, which can be used only after CreatePages. Tests that press keys first call
 * ShowFrame, because key presses go to the focus widget of an active window. FilterTabs runs
 * before the switch to the first page, so the page shown belongs to a tab that is there.
 */
#include "ClinicalSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fJOVBaseMain.h"

#include "access/KW508AccessibilityRouter.h"
#include "common/MessageBox.h"
#include "controls/TabSet.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

namespace Tabs = EncounterTabs;

class EncounterFrameTest : public ClinicalSession {
protected:
    // The pages work on the editor module's shared objects, as in the program.
    static void SetUpTestSuite() {
        // Shared by all tests of the suite and taken down in the reverse order, with the router
        // last.
        InitBase508FormModule();
        InitEncounterFrameModule();
    }
    static void TearDownTestSuite() {
        FinalizeEncounterFrameModule();
        FinalizeBase508FormModule();
        FinalizeAccessibilityRouter();
    }

    void SetUp() override {
        ClinicalSession::SetUp();
        // The session must be set up before the frame is made, and TearDown undoes the two in the
        // opposite order.
        frmEncounterFrame = CreateForm<TfrmEncounterFrame>(nullptr);
        frmEncounterFrame->CreatePages();
    }
    void TearDown() override {
        // The global may be null if making the frame failed, so it is checked before Free.
        if (frmEncounterFrame)
            frmEncounterFrame->Free();
        ClinicalSession::TearDown();
    }

    // Shown with the first tab's page, as the editor shows itself.
    static void ShowFrame(bool GroupMode) {
        // GAF is allowed here in both modes, so GroupMode alone decides which tabs the key tests
        // walk through.
        frmEncounterFrame->FilterTabs(true, GroupMode);
        frmEncounterFrame->SwitchToPage(frmVisitType);
        frmEncounterFrame->show();
        QApplication::setActiveWindow(frmEncounterFrame);
        // ASSERT_TRUE returns from the enclosing function, which therefore has to return void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmEncounterFrame));
    }

    static QString CurrentTab() {
        return frmEncounterFrame->TabControl->tabText(frmEncounterFrame->TabControl->TabIndex());
    }
};

struct TFilterCase {
    bool GroupMode;
    bool GAFAllowed;
    QStringList Expected;
};

TEST_F(EncounterFrameTest, FilterTabsLeavesOutThePagesOfOnePatientInGroupModeAndGAFWithoutPermission) {
    const QStringList group{Tabs::VisitType, Tabs::Diagnoses,     Tabs::Procedures,
                            Tabs::Immunizations, Tabs::PatientEd, Tabs::HealthFactors};
    const QStringList single{Tabs::VisitType,     Tabs::Diagnoses, Tabs::Procedures,   Tabs::Vitals, Tabs::Immunizations,
                             Tabs::SkinTests,     Tabs::PatientEd, Tabs::HealthFactors, Tabs::Exams};
    // GAF permission makes no difference in group mode: both group rows expect the same six tabs.
    // For one patient it adds GAF as the tenth tab, after Exams.
    const TFilterCase cases[] = {
        {true, true, group},
        {true, false, group},
        {false, true, single + QStringList{Tabs::GAF}},
        {false, false, single},
    };
    for (const TFilterCase& c : cases) {
        // The same frame is filtered four times in a row, so each call must also bring back tabs
        // that the call before left out.
        frmEncounterFrame->FilterTabs(c.GAFAllowed, c.GroupMode);
        EXPECT_EQ(frmEncounterFrame->TabControl->Tabs(), c.Expected) << c.GroupMode << c.GAFAllowed;
        // Pages left out are still made, but count as not shown.
        EXPECT_EQ(frmEncounterFrame->Forms().Count(), 10);
        EXPECT_EQ(frmEncounterFrame->PageShown(frmGAF), !c.GroupMode && c.GAFAllowed);
    }
}

TEST_F(EncounterFrameTest, CtrlTabAndCtrlShiftTabWrapAroundTheTabs) {
    ShowFrame(true);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift. From the first tab, one step
    // back must land on the last one of group mode, Health Factors.
    QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CurrentTab(), Tabs::HealthFactors);
    EXPECT_EQ(frmEncounterFrame->CurrentPage(), static_cast<TfrmJOVBase*>(frmHealthFactors));
    // The focus widget is asked for again at each step, because a page switch moves the focus away
    // from the page just left.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(CurrentTab(), Tabs::VisitType);
    EXPECT_EQ(frmEncounterFrame->CurrentPage(), frmVisitType);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frmEncounterFrame->CurrentPage(), static_cast<TfrmJOVBase*>(frmDiagnoses));
}

TEST_F(EncounterFrameTest, CtrlTabIsTakenBeforeAChildThatEatsTabs) {
    ShowFrame(false);
    frmVisitType->memSCDisplay->setFocus();
    // The key goes straight to the memo, so the page changes only if the frame handles Ctrl+Tab
    // before the memo can use it.
    QTest::keyClick(frmVisitType->memSCDisplay, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(frmEncounterFrame->CurrentPage(), static_cast<TfrmJOVBase*>(frmDiagnoses));
}

TEST_F(EncounterFrameTest, EscIsThePagesCancelAndAsksNothing) {
    ShowFrame(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Cancel is already true once the window has gone, and the empty Boxes shows that no question
    // came up on the way.
    EXPECT_TRUE(frmEncounterFrame->Cancel());
    EXPECT_FALSE(frmEncounterFrame->isVisible());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
}

TEST_F(EncounterFrameTest, TheWindowsOwnCloseAsksWhetherToSave) {
    ShowFrame(false);
    // Answers No in place of a user and records the title and the message. Both are "Save
    // Changes?", hence the doubled text expected below. It must be set before close(), which asks
    // the question.
    SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
        Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
        return static_cast<int>(mrNo);
    });
    frmEncounterFrame->close();
    EXPECT_EQ(Boxes, QStringList{"Save Changes?: Save Changes?"});
    // Answering No closes the editor as cancelled, the same end state that Esc reaches without a
    // question.
    EXPECT_TRUE(frmEncounterFrame->Cancel());
    EXPECT_FALSE(frmEncounterFrame->isVisible());
}

} // namespace

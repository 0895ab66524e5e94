// The selection page under a screen reader: what it speaks, heard through the recording plug-in.
#include "MainFrameSession.h"
#include "access/ServedPlugIn.h"

#include "access/KW508AccessibilityRouter.h"
#include "app/fPtSelDemog.h"
#include "app/fQV_PtSel.h"
#include "app/fQV_SelectedPatients.h"
#include "common/ScreenReader.h"
#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "data/oQV_PtData.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTest>

namespace {

// The recording plug-in is shared by the suite, while the main frame and its page are made anew
// for each test. Teardown runs in reverse: the bare pointer is cleared before its owner is reset,
// and the session ends last.
class PtSelSpeech : public MainFrameSession {
protected:
    static void SetUpTestSuite() {
        MainFrameSession::SetUpTestSuite();
        served = std::make_unique<TServedPlugIn>();
        plugIn = &served->PlugIn();
    }
    static void TearDownTestSuite() {
        plugIn = nullptr;
        served.reset();
        MainFrameSession::TearDownTestSuite();
    }
    void SetUp() override {
        MainFrameSession::SetUp();
        // A failure here ends SetUp before a main frame is made, and the test body is then
        // skipped.
        ASSERT_TRUE(ScreenReaderFrameworkActive());
        main = &MakeMainFrame();
        page = main->SelectionPage();
    }
    void Add(const QString& Id) {
        QLineEdit& edit = page->cboPatient->EditBox();
        edit.clear();
        QTest::keyClicks(&edit, Id);
        // The pause timer is fired by hand, so the lookup is done before Return is pressed and the
        // test needn't wait. If it isn't running, there is no lookup left to force.
        if (page->cboPatient->KeyPauseTimer().isActive())
            QMetaObject::invokeMethod(&page->cboPatient->KeyPauseTimer(), "timeout");
        QTest::keyClick(&edit, Qt::Key_Return);
    }
    bool Spoken(const QString& Text) const {
        // A match may be part of a longer utterance, and it may come from any call recorded since
        // the journal was last cleared.
        for (const QString& call : plugIn->Calls("SpeakText"))
            if (call.contains(Text))
                return true;
        return false;
    }

    static inline std::unique_ptr<TServedPlugIn> served;
    static inline TRecordingPlugIn* plugIn = nullptr;
    TfrmQVMainFrame* main = nullptr;
    TfrmQVPtSel* page = nullptr;
};

TEST_F(PtSelSpeech, AdditionsRemovalsAndDemographicsAreSpoken) {
    Add("z1003");
    EXPECT_TRUE(page->GroupDemographics()->Memo->isVisible()) << "the memo stands in for the grid";
    EXPECT_TRUE(page->GroupDemographics()->Memo->toPlainText().startsWith("Name: Zzpatient,Bravo\nSSN: 666-00-1003."));
    EXPECT_TRUE(Spoken("Selected Patient Demographics Name: Zzpatient,Bravo"));
    EXPECT_TRUE(Spoken("Patient added to selected patients list"));
    QPlainTextEdit& memo = *page->GroupDemographics()->Memo;
    // With the cursor already at the end, Down has nowhere to go, and that is what sets off the
    // announcement. Up at the start works the same way.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Down);
    EXPECT_TRUE(Spoken("End of Data"));
    memo.moveCursor(QTextCursor::Start);
    QTest::keyClick(&memo, Qt::Key_Up);
    EXPECT_TRUE(Spoken("Start of Data"));
    Add("z1006");
    Add("z1008");
    TfrmQV_SelectedPatients& selected = *page->SelectedPatientsPanel();
    ASSERT_EQ(selected.RowCount(), 3);
    // Selecting all three rows and taking the last one out again leaves two chosen, which calls
    // for the plural and leaves one record.
    selected.lvQvPtList->selectAll();
    selected.lvQvPtList->selectionModel()->select(selected.lvQvPtList->model()->index(2, 0),
                                                  QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // The check that the singular was not spoken needs a journal holding this removal only.
    plugIn->ClearJournal();
    selected.acRemove->trigger();
    EXPECT_EQ(SelectedPatients.size(), 1u) << "both records freed";
    EXPECT_TRUE(Spoken("Selected patients were removed from the list"));
    EXPECT_FALSE(Spoken("Selected patient was removed"));

    // The journal needn't be cleared again, since the singular was just shown to be absent from
    // it.
    selected.lvQvPtList->selectAll();
    selected.acRemove->trigger();
    EXPECT_TRUE(Spoken("Selected patient was removed from the list"));
    Add("z1003");
    selected.acRemoveAll->trigger();
    EXPECT_TRUE(Spoken("Selected patients list is now empty"));
}

} // namespace

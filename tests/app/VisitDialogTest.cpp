/*
 * Checks the visit dialog: first the plain functions that judge and word a visit, then the dialog
 * itself in a main-frame session. A prepared answer works the controls while ShowVisitDialog is
 * blocked in the modal window, and the test then reads the result from the shared Encounter.
 */
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/QtPrinters.h"

#include "app/frmEncounter.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateBox.h"
#include "data/oQV_PtData.h"
#include "data/rServerDate.h"
#include "data/uCore.h"

#include <QCheckBox>
#include <QTabWidget>

namespace {

TEST(VisitChecks, IncompleteVisitsAndFutureLimits) {
    // A whole number is a date without a time. The location part of the text stays empty when a
    // location is given, which leaves the message starting with the line break.
    EXPECT_EQ(VisitProblems(2001, 3261221.1), "");
    EXPECT_EQ(VisitProblems(2001, 3261221), "\r\nA valid time has not been entered.");
    EXPECT_EQ(VisitProblems(0, 0), "A visit location has not been selected.\r\nA valid date/time has not been entered.");
    const struct {
        double Visit;
        const char* Limit;
        bool Asks;
    } cases[] = {
        {3261223.09, "1", true}, {3261223.09, "2", false}, {3261221.23, "", false},
        {3261222.08, "none", true}, {3261222.08, " 1", false},
    };
    // Against the reference day 3261221, 3261223.09 is two days ahead: beyond a limit of 1, within
    // 2. A limit that is no number acts as 0, so the next day already asks, while " 1" is read as
    // 1.
    for (const auto& c : cases)
        EXPECT_EQ(VisitTooFarAhead(c.Visit, 3261221, QString::fromLatin1(c.Limit)), c.Asks) << c.Visit << " " << c.Limit;
    EXPECT_EQ(DateRangeText(30, 1), "(T-30 thru T+1)");
    EXPECT_EQ(DateRangeText(0, -2), "(T thru T)");
}

// The dialog for a demo patient, in group mode unless a test says otherwise.
class VisitDialog : public MainFrameSession {
protected:
    void SetUp() override {
        MainFrameSession::SetUp();
        MakeMainFrame();
        auto data = std::make_unique<TPatientData>();
        data->Patient().SetDFN("100002");
        // Moving the unique_ptr leaves the patient data where it is, so this pointer stays valid
        // once SelectedPatients owns it.
        Patient = &data->Patient();
        SelectedPatients.push_back(std::move(data));
        Encounter->Clear();
        ForAllPatients = true;
    }
    void TearDown() override {
        ForAllPatients = false;
        Patient = nullptr;
        Encounter->Clear();
        MainFrameSession::TearDown();
    }
};

TEST_F(VisitDialog, ForAllPatientsOffersOnlyANewVisitAndAHistoricalOneIsCategoryE) {
    TModalWindowAnswers<TfrmEncounter> answers({[this](TfrmEncounter& Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), "Provider & Location for Current Activities");
        ASSERT_EQ(Dialog.pgeVisit->count(), 1);
        EXPECT_EQ(Dialog.pgeVisit->tabText(0), "New Visit");
        Dialog.cboNewVisit->InitLongList("ZZ GROUP");
        ASSERT_GE(Dialog.cboNewVisit->SelectByIEN(2001), 0);
        // floor removes the time of day, so the first OK is refused and the dialog stays open for
        // the corrected entry.
        Dialog.calVisitDate->SetTBDateTime(std::floor(FetchServerNow()));
        Dialog.NewVisitChange();
        Dialog.OKClick();
        EXPECT_EQ(Boxes.join('\n').toStdString(),
                  "Incomplete Encounter Information: \r\nA valid time has not been entered.");
        Dialog.calVisitDate->SetTBDateTime(FetchServerNow());
        Dialog.ckbHistorical->click();
        EXPECT_EQ(Dialog.VisitCategory(), u'E');
        Dialog.OKClick();
    }});
    EXPECT_TRUE(ShowVisitDialog(0, false, 0, 0));
    EXPECT_EQ(Encounter->Location(), 2001);
    EXPECT_EQ(Encounter->VisitCategory(), u'E');
    EXPECT_FALSE(Encounter->StandAlone());
}

TEST_F(VisitDialog, OnePatientSeesHisAppointmentsAndCancelChangesNothing) {
    ForAllPatients = false;
    TModalWindowAnswers<TfrmEncounter> answers({[](TfrmEncounter& Dialog) {
        EXPECT_EQ(Dialog.pgeVisit->count(), 3);
        Dialog.SetModalResult(mrCancel);
    }});
    EXPECT_FALSE(ShowVisitDialog(0, false, 0, 0));
    EXPECT_EQ(Encounter->Location(), 0);
}

} // namespace

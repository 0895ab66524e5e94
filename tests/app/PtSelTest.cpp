// The patient selection page against halvod's demo data, driven through its widgets.
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/StoredValue.h"

#include "app/fDupPts.h"
#include "app/fPtSelDemog.h"
#include "app/fPtSelOptns.h"
#include "app/fQV_Encounter.h"
#include "app/fQV_PtSel.h"
#include "app/fQV_SelectedPatients.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/KeyClickPanel.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "data/oQV_PtData.h"
#include "data/rPatientLists.h"
#include "data/rPatientLookup.h"
#include "data/uCore.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace {

// The literal parameters of every logged call of Procedure, oldest first.
QList<QStringList> LoggedCalls(const QString& Procedure) {
    QList<QStringList> calls;
    for (int i = 0; i < RPCLogCount(); ++i) {
        TStringList entry;
        LoadRPCLogEntry(entry, i);
        if (entry.Count() == 0 || entry[0] != Procedure)
            continue;
        QStringList params;
        bool inParams = false;
        for (int line = 1; line < entry.Count(); ++line) {
            if (entry[line].startsWith(QStringLiteral("Params ")) || entry[line].contains(QStringLiteral("Params ")))
                inParams = true;
            else if (entry[line].contains(QStringLiteral("Results ")))
                break;
            else if (inParams && entry[line].startsWith(QStringLiteral("literal\t")))
                params += entry[line].section(u'\t', 1);
        }
        calls += params;
    }
    return calls;
}

class PtSel : public MainFrameSession {
protected:
    void SetUp() override {
        MainFrameSession::SetUp();
        SetRPCLogCapacity(1000);
        main = &MakeMainFrame();
        page = main->SelectionPage();
        edit = &page->cboPatient->EditBox();
    }

    void Type(const QString& Text) {
        edit->clear();
        QTest::keyClicks(edit, Text);
        if (page->cboPatient->KeyPauseTimer().isActive())
            QMetaObject::invokeMethod(&page->cboPatient->KeyPauseTimer(), "timeout");
    }
    void Enter(Qt::KeyboardModifiers Modifiers = Qt::NoModifier) { QTest::keyClick(edit, Qt::Key_Return, Modifiers); }
    void AddByLast4(const QString& Id) {
        Type(Id);
        Enter();
    }
    TfrmQV_SelectedPatients& Selected() { return *page->SelectedPatientsPanel(); }
    QString DemogName() { return page->GroupDemographics()->lblPtName->text(); }
    int Bulletins(const QString& DFN) {
        return StoredValue(*server, "SELECT COUNT(*) FROM sensitive_record_log WHERE dfn = ? AND event = 'BULLETIN'",
                           {DFN})
            .toInt();
    }

    TfrmQVMainFrame* main = nullptr;
    TfrmQVPtSel* page = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_F(PtSel, ALastFourWithTheInitialSelectsTheOneHitAndEnterAddsHim) {
    EXPECT_EQ(page->lblPatient->text(), "&Patients (All Patients)");
    EXPECT_EQ(DemogName(), "No patient selected");
    Type("z1003");
    EXPECT_EQ(page->cboPatient->ItemID().toString(), "100003");
    EXPECT_EQ(page->LastDFN(), "100003");
    EXPECT_EQ(DemogName(), "Zzpatient,Bravo");
    EXPECT_EQ(page->GroupDemographics()->lblPtLocation->text(), "ZZ WARD 3 NORTH");
    EXPECT_TRUE(page->acSelect->isEnabled());
    EXPECT_TRUE(page->acInquiry->isEnabled());

    Enter();
    ASSERT_EQ(Selected().RowCount(), 1);
    EXPECT_EQ(Selected().lvQvPtList->model()->columnCount(), 8);
    const QString row = Selected().lvQvPtList->Get(0);
    EXPECT_EQ(Piece(row, u'^', 1), "ZZPATIENT,BRAVO");
    EXPECT_EQ(Piece(row, u'^', 2), "666-00-1003");
    EXPECT_EQ(Piece(row, u'^', 5), "ZZ WARD 3 NORTH") << "the location the demographics showed";
    EXPECT_FALSE(Piece(row, u'^', 6).isEmpty()) << "an inpatient's admission";
    ASSERT_EQ(SelectedPatients.size(), 1u);
    EXPECT_EQ(Selected().RowData()[0], SelectedPatients[0].get());
    EXPECT_TRUE(main->acNoteCreate->isEnabled());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();

    page->cboPatient->SelectByIEN(100003);
    page->acSelect->trigger();
    EXPECT_EQ(Boxes, QStringList{"Error: Patient Zzpatient,Bravo already selected"});
    EXPECT_EQ(Selected().RowCount(), 1);
    EXPECT_EQ(SelectedPatients.size(), 1u);
}

TEST_F(PtSel, TheHyphenatedIdentifierFindsTheSamePatient) {
    for (const char* id : {"666-00-1003", "666001003"}) {
        Type(id);
        EXPECT_EQ(page->cboPatient->ItemID().toString(), "100003") << id;
        EXPECT_EQ(DemogName(), "Zzpatient,Bravo") << id;
    }
    Type("1001");
    EXPECT_EQ(page->cboPatient->ItemIndex(), -1) << "two hits: none is chosen for the user";
    EXPECT_FALSE(page->acSelect->isEnabled());
}

TEST_F(PtSel, PagingGoesOnFromAnAliasAndBackWithoutRepeatingARow) {
    TQLComboBox& combo = *page->cboPatient;
    Type("zzsm");
    ASSERT_GT(combo.Items().Count(), combo.ShortCount());
    const QString last = combo.Items().Get(combo.Items().Count() - 1);
    ASSERT_EQ(last, "100002^Zzsmith,Alfa -- ALIAS^^^^Zzpatient,Alfa");

    combo.OnNeedData(&combo, Piece(last, u'^', 2), 1, combo.Items().Count());
    EXPECT_EQ(LoggedCalls("QLWPT LIST ALL").last(), (QStringList{"100002^Zzsmith,Alfa", "1"}));

    combo.OnNeedData(&combo, Piece(last, u'^', 2), -1, combo.ShortCount());
    const QStringList back = LoggedCalls("QLWPT LIST ALL").last();
    EXPECT_EQ(back, (QStringList{"100002^Zzsmith,Alf", "-1"}));
    TStringList before;
    ListAllPatients(before, back[0], -1);
    EXPECT_FALSE(before.ToQStringList().contains("100002^Zzsmith,Alfa^^^^Zzpatient,Alfa"))
        << "the row paged back from came again";
    EXPECT_TRUE(before.ToQStringList().contains("100002^Zzpatient,Alfa^^^^Zzpatient,Alfa"));
}

TEST_F(PtSel, RemovingTheGroupLeavesNoCurrentPatientInAFreedRecord) {
    AddByLast4("z1003");
    AddByLast4("z1006");
    ASSERT_EQ(Selected().RowCount(), 2);
    Patient = &SelectedPatients[0]->Patient();
    Selected().lvQvPtList->SetItemIndex(0);
    Selected().lvQvPtList->selectionModel()->select(Selected().lvQvPtList->model()->index(0, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(Selected().acRemove->isEnabled());
    Selected().acRemove->trigger();
    EXPECT_EQ(Patient, nullptr);
    EXPECT_EQ(Selected().RowCount(), 1);
    ASSERT_EQ(SelectedPatients.size(), 1u);
    EXPECT_EQ(SelectedPatients[0]->Patient().DFN(), "100006");

    Patient = &SelectedPatients[0]->Patient();
    ASSERT_TRUE(Selected().acRemoveAll->isEnabled());
    Selected().acRemoveAll->trigger();
    EXPECT_EQ(Patient, nullptr);
    EXPECT_EQ(Selected().RowCount(), 0);
    EXPECT_TRUE(SelectedPatients.empty());
    EXPECT_FALSE(main->acNoteCreate->isEnabled());

    AddByLast4("z1003");
    main->acNoteCreate->trigger();
    ASSERT_EQ(main->CurrentPage(), main->GroupNotePage());
    Patient = &SelectedPatients[0]->Patient();
    main->acNewGroupNote->trigger();
    EXPECT_EQ(Patient, nullptr);
    ASSERT_EQ(main->CurrentPage(), page);
    EXPECT_EQ(Selected().RowCount(), 0) << "the rows of the group started over are gone";
    AddByLast4("z1006");
    EXPECT_EQ(Selected().RowCount(), 1) << "a new group";
}

TEST_F(PtSel, TheFileMenuOffersTheRemovals) {
    QMenu* file = main->findChild<QMenu*>("mnuFile");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->actions().contains(Selected().acRemove));
    EXPECT_TRUE(file->actions().contains(Selected().acRemoveAll));
    Selected().acRemove->setEnabled(true); // as a menu would leave it reachable
    Selected().acRemove->trigger();
    EXPECT_EQ(Boxes, QStringList{"Warning: There is no selected patient"});
}

TEST_F(PtSel, TheSensitiveRecordCheckAsksWarnsOrRefusesAndTellsOnlyForThePatientChecked) {
    const struct {
        const char* Dfn;
        bool EmptyReply;
        int Answer;
        const char* Box;
        bool Result;
        int BulletinsAdded;
    } cases[] = {
        {"100001", true, mrOk, "Error: Unable to perform sensitive record checks", false, 0},
        {"100001", false, mrOk, "", true, 0},
        {"100008", false, mrOk, "Restricted Record: ***WARNING***", true, 0},
        {"100004", false, mrYes, "Restricted Record: ***RESTRICTED RECORD***", true, 1},
        {"100004", false, mrNo, "Restricted Record: ***RESTRICTED RECORD***", false, 0},
        {"100007", false, mrOk, "Access Denied: Access to this record has been withdrawn.", false, 0},
    };
    for (const auto& c : cases) {
        Boxes.clear();
        Answers = {{"Restricted Record", c.Answer}};
        if (c.EmptyReply)
            ASSERT_EQ(RemoteCallText("XTEST FAULT", {QStringLiteral("HJ SENSITIVE RECORD ACCESS"), QStringLiteral("EMPTY"), 1}),
                      "1");
        const int before = Bulletins(c.Dfn);
        int code = 0;
        QString message;
        CheckSensitiveRecordAccess(c.Dfn, code, message);
        EXPECT_EQ(SensitiveRecordCheck(c.Dfn, code, message), c.Result) << c.Dfn << "/" << c.Answer;
        EXPECT_EQ(Boxes.join("|").section("\r\n", 0, 0), c.Box) << c.Dfn << "/" << c.Answer;
        EXPECT_EQ(Bulletins(c.Dfn) - before, c.BulletinsAdded) << c.Dfn << "/" << c.Answer;
    }
}

TEST_F(PtSel, ADeceasedPatientAnsweredNoIsNotAdded) {
    Answers = {{"Deceased Patient", mrNo}};
    AddByLast4("z1005");
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], "Deceased Patient: This patient died Jan 15,2025 14:23\r\nDo you wish to continue?");
    EXPECT_EQ(Selected().RowCount(), 0);
    EXPECT_TRUE(SelectedPatients.empty());
}

// Alpha and Alfa are alike: the chooser asks which one is meant.
TEST_F(PtSel, TheSimilarPatientsChooserPicksOrCancels) {
    TModalWindowAnswers<TfrmDupPts> chooser({
        [](TfrmDupPts& Window) { Window.btnCancel->click(); },
        [](TfrmDupPts& Window) {
            EXPECT_EQ(Window.windowTitle(), "Similar Patients");
            Window.btnOK->click(); // nothing chosen yet
            Window.lboSelPt->SelectByIEN(100002);
            Window.btnOK->click();
        },
        [](TfrmDupPts& Window) {
            Window.lboSelPt->SelectByIEN(100002);
            Window.btnOK->click();
        },
    });
    Type("666-00-1001");
    Enter();
    EXPECT_EQ(Selected().RowCount(), 0) << "cancelled";

    Enter();
    EXPECT_EQ(Boxes, QStringList{"No Patient Selected: A patient has not been selected."});
    ASSERT_EQ(SelectedPatients.size(), 1u);
    EXPECT_EQ(SelectedPatients[0]->Patient().DFN(), "100002") << "the patient chosen, not the one picked";
    EXPECT_EQ(Piece(Selected().lvQvPtList->Get(0), u'^', 1), "ZZPATIENT,ALFA");

    Type("666-00-1001");
    Enter();
    EXPECT_EQ(Selected().RowCount(), 1) << "the partner chosen is in the group already";
    EXPECT_EQ(chooser.Shown(), 3);
}

TEST_F(PtSel, TheFirstHeaderClickSortsDescendingByOrdinalText) {
    AddByLast4("z1003");
    AddByLast4("z1006");
    AddByLast4("z1008");
    const auto names = [this] {
        QStringList n;
        for (int i = 0; i < Selected().RowCount(); ++i)
            n += Piece(Selected().lvQvPtList->Get(i), u'^', 1);
        return n;
    };
    ASSERT_EQ(names(), (QStringList{"ZZPATIENT,BRAVO", "ZZPATIENT,ECHO", "ZZPATIENT,GOLF"}));
    Selected().SortByColumn(0);
    EXPECT_EQ(names(), (QStringList{"ZZPATIENT,GOLF", "ZZPATIENT,ECHO", "ZZPATIENT,BRAVO"}));
    Selected().SortByColumn(0);
    EXPECT_EQ(names(), (QStringList{"ZZPATIENT,BRAVO", "ZZPATIENT,ECHO", "ZZPATIENT,GOLF"}));
    Selected().SortByColumn(4);
    EXPECT_EQ(names().first(), "ZZPATIENT,ECHO") << "by location, descending: ward 4 south first";
    EXPECT_EQ(names().last(), "ZZPATIENT,GOLF") << "an outpatient's empty location last";
}

} // namespace

// The patient selection page against halvod's demo data, driven through its widgets.
#include "MainFrameSession.h"
#include "ModalAnswers.h"
#include "support/SeedVariant.h"
#include "support/StoredValue.h"

#include "app/fDupPts.h"
#include "app/fPtSelDemog.h"
#include "app/fPtSelOptns.h"
#include "app/fQV_GroupEncounter.h"
#include "app/fQV_Encounter.h"
#include "app/fQV_PtSel.h"
#include "app/fQV_SelectedPatients.h"
#include "app/fRptBox.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/KeyClickPanel.h"
#include "controls/QLDateBox.h"
#include "controls/QLfrmDateRange.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "data/oQV_PtData.h"
#include "data/rPatientLists.h"
#include "data/rPatientLookup.h"
#include "data/rServerDate.h"
#include "data/uCore.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The literal parameters of every logged call of Procedure, oldest first.
QList<QStringList> LoggedCalls(const QString& Procedure) {
    // An entry's first line is the procedure's name. The literals are gathered between its
    // "Params" and "Results" lines, so a reply can't be taken for a parameter. A call without
    // literals still adds an empty list, which keeps the number of calls right for tests that
    // compare counts.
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
        // This comes before the main frame is made so that the calls made while the page is built
        // are logged under the same capacity. Tests that compare counts before and after a click
        // rely on no entry being dropped in between.
        SetRPCLogCapacity(1000);
        main = &MakeMainFrame();
        // The offscreen platform need not pass the activation on by itself: take it.
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(main->isActiveWindow());
        page = main->SelectionPage();
        edit = &page->cboPatient->EditBox();
    }

    // Replaces the search text and forces the lookup, but doesn't press Enter, so a test can look
    // at the patient found before he is added.
    void Type(const QString& Text) {
        edit->clear();
        QTest::keyClicks(edit, Text);
        if (page->cboPatient->KeyPauseTimer().isActive())
            QMetaObject::invokeMethod(&page->cboPatient->KeyPauseTimer(), "timeout");
    }
    void Enter(Qt::KeyboardModifiers Modifiers = Qt::NoModifier) { QTest::keyClick(edit, Qt::Key_Return, Modifiers); }
    // Enter may open question boxes or the chooser of similar patients, so a test has to set its
    // answers before calling this.
    void AddByLast4(const QString& Id) {
        Type(Id);
        Enter();
    }
    TfrmQV_SelectedPatients& Selected() { return *page->SelectedPatientsPanel(); }
    QString DemogName() { return page->GroupDemographics()->lblPtName->text(); }
    // The count is read from the server's own table, not from what the client believes it sent.
    // Earlier bulletins stay in the table, so tests mostly compare two counts.
    int Bulletins(const QString& DFN) {
        return StoredValue(*server, "SELECT COUNT(*) FROM sensitive_record_log WHERE dfn = ? AND event = 'BULLETIN'",
                           {DFN})
            .toInt();
    }

    TfrmQVMainFrame* main = nullptr;
    TfrmQVPtSel* page = nullptr;
    QLineEdit* edit = nullptr;
};

// Follows one patient from lookup to the group. The lookup fills the demographics and enables the
// actions, Enter copies the location shown there into the row, and a second addition has to be
// refused without touching rows or records.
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
    // The row points at the very record that SelectedPatients owns. Rows and records therefore
    // have to be removed together, or a row would point into freed memory.
    EXPECT_EQ(Selected().RowData()[0], SelectedPatients[0].get());
    EXPECT_TRUE(main->acNoteCreate->isEnabled());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();

    page->cboPatient->SelectByIEN(100003);
    page->acSelect->trigger();
    // Boxes keeps a message as its caption, a colon and its text, which is the form these
    // comparisons expect.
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
    // Without the initial, the last four digits fit two patients. The combo then has no current
    // item, and the select action stays disabled so that Enter can't add the wrong one.
    Type("1001");
    EXPECT_EQ(page->cboPatient->ItemIndex(), -1) << "two hits: none is chosen for the user";
    EXPECT_FALSE(page->acSelect->isEnabled());
}

// Calls the paging handler directly, once in each direction, with the last row's text as the combo
// shows it, alias mark included. The logged parameters then show what really went to the server.
TEST_F(PtSel, PagingGoesOnFromAnAliasAndBackWithoutRepeatingARow) {
    TQLComboBox& combo = *page->cboPatient;
    Type("zzsm");
    ASSERT_GT(combo.Items().Count(), combo.ShortCount());
    const QString last = combo.Items().Get(combo.Items().Count() - 1);
    ASSERT_EQ(last, "100002^Zzsmith,Alfa -- ALIAS^^^^Zzpatient,Alfa");

    combo.OnNeedData(&combo, Piece(last, u'^', 2), 1, combo.Items().Count());
    EXPECT_EQ(LoggedCalls("QLWPT LIST ALL").last(), (QStringList{"100002^Zzsmith,Alfa", "1"}));

    // Going back, the name loses its last letter, "Zzsmith,Alfa" becoming "Zzsmith,Alf", so that
    // the start lies before the row paged back from and that row isn't listed twice.
    combo.OnNeedData(&combo, Piece(last, u'^', 2), -1, combo.ShortCount());
    const QStringList back = LoggedCalls("QLWPT LIST ALL").last();
    EXPECT_EQ(back, (QStringList{"100002^Zzsmith,Alf", "-1"}));
    TStringList before;
    // The page's own request is sent once more to see the rows it brings. The same patient under
    // his real name is a different row and rightly appears.
    ListAllPatients(before, back[0], -1);
    EXPECT_FALSE(before.ToQStringList().contains("100002^Zzsmith,Alfa^^^^Zzpatient,Alfa"))
        << "the row paged back from came again";
    EXPECT_TRUE(before.ToQStringList().contains("100002^Zzpatient,Alfa^^^^Zzpatient,Alfa"));
}

// Patient is a bare pointer into a record that SelectedPatients owns, so it has to be null once
// that record is freed. Three ways of freeing records are tried: removing one row, removing all of
// them, and starting a new group note.
TEST_F(PtSel, RemovingTheGroupLeavesNoCurrentPatientInAFreedRecord) {
    AddByLast4("z1003");
    AddByLast4("z1006");
    ASSERT_EQ(Selected().RowCount(), 2);
    Patient = &SelectedPatients[0]->Patient();
    Selected().lvQvPtList->SetItemIndex(0);
    // Making a row current and selecting it are separate steps in the view. ClearAndSelect leaves
    // exactly this row chosen, so one record goes and 100006 stays.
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
    // The pointer is set again because the removals above left it null, and the check after the
    // new group would otherwise prove nothing.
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
    // Triggering a disabled action does nothing, so it has to be enabled for the handler's own
    // check of the selection to run. The handler answers an empty selection with a warning and
    // removes nothing.
    Selected().acRemove->setEnabled(true); // as a menu would leave it reachable
    Selected().acRemove->trigger();
    EXPECT_EQ(Boxes, QStringList{"Warning: There is no selected patient"});
}

// Code and message are fetched for a patient and then judged for that same patient. A row names
// the answer given, the box expected, whether he may be opened and how many bulletins the server
// gains.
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
        if (c.EmptyReply) {
            // The fault makes the access check's next reply empty. It is armed for one call only:
            // the second row checks the same patient again and gets through without a box.
            ASSERT_EQ(RemoteCallText("XTEST FAULT", {QStringLiteral("HJ SENSITIVE RECORD ACCESS"), QStringLiteral("EMPTY"), 1}),
                      "1");
        }
        // Bulletins from earlier rows remain in the log. Patient 100004 is checked twice, and only
        // the difference shows that answering no adds none.
        const int before = Bulletins(c.Dfn);
        int code = 0;
        QString message;
        CheckSensitiveRecordAccess(c.Dfn, code, message);
        EXPECT_EQ(SensitiveRecordCheck(c.Dfn, code, message), c.Result) << c.Dfn << "/" << c.Answer;
        // The message goes on for several lines, so only the part before the first line break is
        // compared.
        EXPECT_EQ(Boxes.join("|").section("\r\n", 0, 0), c.Box) << c.Dfn << "/" << c.Answer;
        EXPECT_EQ(Bulletins(c.Dfn) - before, c.BulletinsAdded) << c.Dfn << "/" << c.Answer;
    }
}

// The question comes before the record is made, so answering no has to leave both the rows and the
// records empty. The single box shows that nothing else was asked on the way.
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
    // The handlers are used up in order, one for each chooser window that opens: the first Enter
    // is cancelled, the second picks Alfa after an empty OK, and the third picks him again.
    TModalWindowAnswers<TfrmDupPts> chooser({
        [](TfrmDupPts& Window) { Window.btnCancel->click(); },
        [](TfrmDupPts& Window) {
            EXPECT_EQ(Window.windowTitle(), "Similar Patients");
            // OK without a choice brings up a message and leaves the chooser open, which is why
            // the same handler can go on to choose and press OK again.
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

    // Cancelling leaves the picked patient in the combo, so Enter alone brings the chooser back
    // without typing the identifier again.
    Enter();
    EXPECT_EQ(Boxes, QStringList{"No Patient Selected: A patient has not been selected."});
    ASSERT_EQ(SelectedPatients.size(), 1u);
    EXPECT_EQ(SelectedPatients[0]->Patient().DFN(), "100002") << "the patient chosen, not the one picked";
    EXPECT_EQ(Piece(Selected().lvQvPtList->Get(0), u'^', 1), "ZZPATIENT,ALFA");

    // The identifier typed is Alpha's, who isn't in the group, so the duplicate can only be
    // noticed after the chooser has turned him into Alfa.
    Type("666-00-1001");
    Enter();
    EXPECT_EQ(Selected().RowCount(), 1) << "the partner chosen is in the group already";
    EXPECT_EQ(chooser.Shown(), 3);
}

TEST_F(PtSel, TheFirstHeaderClickSortsDescendingByOrdinalText) {
    AddByLast4("z1003");
    AddByLast4("z1006");
    AddByLast4("z1008");
    // Reads the names from the list itself, top to bottom, so it reports the order on screen and
    // not that of the records.
    const auto names = [this] {
        QStringList n;
        for (int i = 0; i < Selected().RowCount(); ++i)
            n += Piece(Selected().lvQvPtList->Get(i), u'^', 1);
        return n;
    };
    // The patients were added in ascending order, so the first click has to turn the list round to
    // have any visible effect.
    ASSERT_EQ(names(), (QStringList{"ZZPATIENT,BRAVO", "ZZPATIENT,ECHO", "ZZPATIENT,GOLF"}));
    Selected().SortByColumn(0);
    EXPECT_EQ(names(), (QStringList{"ZZPATIENT,GOLF", "ZZPATIENT,ECHO", "ZZPATIENT,BRAVO"}));
    Selected().SortByColumn(0);
    EXPECT_EQ(names(), (QStringList{"ZZPATIENT,BRAVO", "ZZPATIENT,ECHO", "ZZPATIENT,GOLF"}));
    // Columns count from 0 and pieces from 1, so column 4 is piece 5, the location. Moving to
    // another column starts descending again: ward 4, ward 3, then the empty one.
    Selected().SortByColumn(4);
    EXPECT_EQ(names().first(), "ZZPATIENT,ECHO") << "by location, descending: ward 4 south first";
    EXPECT_EQ(names().last(), "ZZPATIENT,GOLF") << "an outpatient's empty location last";
}

TEST_F(PtSel, AGroupVisitAMinuteAheadOfTheServerIsRefused) {
    // With the server at 3261226.1, which is 10:00, the visit at .1001 is 10:01 and one minute too
    // late, while .09 is 09:00 and has gone by.
    ASSERT_EQ(RemoteCallText("XTEST SET CLOCK", {QStringLiteral("3261226.1")}), "1");
    TfrmQV_GroupEncounter& visit = *page->GroupEncounter();
    visit.dtVisit->SetTBDateTime(3261226.1001);
    // Setting the value from code isn't an edit by the user, so the signal that ends an edit is
    // sent by hand to start the check.
    emit visit.dtVisit->editingFinished();
    EXPECT_EQ(Boxes, QStringList{"Warning: Future date/time is not allowed"});
    // The refused time is replaced by the server's now. That clock may have moved on meanwhile, so
    // the value is held between the time set above and a time fetched afterwards.
    const TTBDateTime now = FetchServerNow();
    EXPECT_GE(visit.dtVisit->TBDateTime(), 3261226.1);
    EXPECT_LE(visit.dtVisit->TBDateTime(), now);

    Boxes.clear();
    visit.dtVisit->SetTBDateTime(3261226.09);
    emit visit.dtVisit->editingFinished();
    EXPECT_TRUE(Boxes.isEmpty()) << "a moment gone by is kept";
    EXPECT_EQ(visit.dtVisit->TBDateTime(), 3261226.09);
}

TEST_F(PtSel, TheGroupVisitGoesIntoTheEncounterAndNamesWhatIsMissing) {
    TfrmQV_GroupEncounter& visit = *page->GroupEncounter();
    EXPECT_EQ(visit.cboPtProvider->ItemIEN(), User->DUZ()) << "the user is the provider at first";
    EXPECT_GT(visit.dtVisit->TBDateTime(), 0) << "the server's now";
    // The visit date starts out filled with the server's now. Clearing it along with the encounter
    // leaves two gaps, and the page has to report them one at a time, location first and then
    // date.
    Encounter->Clear();
    visit.dtVisit->clear();
    EXPECT_FALSE(page->isComplete()) << "no location yet";
    QWidget* focused = main->focusWidget();
    // The focus may sit on the combo or on the edit box inside it, and either counts.
    EXPECT_TRUE(focused == visit.cboNewVisit || visit.cboNewVisit->isAncestorOf(focused)) << "the first gap is focused";

    visit.cboNewVisit->SetExactByIEN(2001, "ZZ GROUP THERAPY CLINIC");
    EXPECT_FALSE(page->isComplete()) << "no date/time";
    EXPECT_EQ(main->focusWidget(), visit.dtVisit);

    visit.dtVisit->SetTBDateTime(3261226.09);
    EXPECT_TRUE(page->isComplete());
    EXPECT_EQ(Encounter->Location(), 2001);
    EXPECT_EQ(Encounter->LocationName(), "ZZ GROUP THERAPY CLINIC");
    EXPECT_EQ(Encounter->Provider(), User->DUZ());
    EXPECT_EQ(Encounter->DateTime(), 3261226.09);
    EXPECT_EQ(Encounter->VisitCategory(), u'A');

    visit.cboNewVisit->SetText("  ");
    // Called directly because isComplete would stop at the missing location. What matters here is
    // what is handed over: blanks have to clear both the number left from clinic 2001 and its
    // name.
    page->setEncounter();
    EXPECT_EQ(Encounter->Location(), 0) << "a location text of blanks is none";
    EXPECT_EQ(Encounter->LocationName(), "");
}

// The demo's road: found by name, by the last four alone and by the identifier (through the
// chooser), one taken out again from the File menu, the visit's place set, the note ready.
TEST_F(PtSel, TheGroupIsPutTogetherByEverySearchAndHandedOn) {
    // One answer is enough, since of the three patients only the one typed as 666001001 has a
    // similar partner. Choosing 100001 keeps the patient who was picked.
    TModalWindowAnswers<TfrmDupPts> chooser({[](TfrmDupPts& Window) {
        Window.lboSelPt->SelectByIEN(100001);
        Window.btnOK->click();
    }});
    Type("zzpatient,ech");
    EXPECT_EQ(page->cboPatient->ItemID().toString(), "100006");
    EXPECT_EQ(DemogName(), "Zzpatient,Echo");
    Enter();
    // The last four alone are enough here because 1003 has a single hit, unlike 1001, which has
    // two and would leave nothing chosen.
    AddByLast4("1003");
    Type("666001001");
    Enter();
    ASSERT_EQ(Selected().RowCount(), 3);
    EXPECT_EQ(chooser.Shown(), 1);

    // The middle row is taken so that the order of the two that stay, 100006 and then 100001,
    // shows that the right record went.
    Selected().lvQvPtList->selectionModel()->select(Selected().lvQvPtList->model()->index(1, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QAction* remove = nullptr;
    // The action is looked up by its menu text and not through the panel's member, which shows
    // that the menu itself offers it enabled.
    for (QAction* action : main->findChild<QMenu*>("mnuFile")->actions())
        if (action->text() == "&Remove")
            remove = action;
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->trigger();
    ASSERT_EQ(SelectedPatients.size(), 2u);
    EXPECT_EQ(SelectedPatients[0]->Patient().DFN(), "100006");
    EXPECT_EQ(SelectedPatients[1]->Patient().DFN(), "100001");

    TfrmQV_GroupEncounter& visit = *page->GroupEncounter();
    ASSERT_GE(visit.cboNewVisit->SelectByIEN(2001), 0) << "the group locations page in from halvod";
    ASSERT_TRUE(main->acNoteCreate->isEnabled());
    // No visit date is set in this test, so the encounter gets the one the page filled in at the
    // start, and the check below only asks that it is above 0.
    main->acNoteCreate->trigger();
    EXPECT_EQ(main->CurrentPage(), main->GroupNotePage());
    EXPECT_EQ(Encounter->Location(), 2001);
    EXPECT_EQ(Encounter->Provider(), User->DUZ());
    EXPECT_GT(Encounter->DateTime(), 0);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
}

TEST_F(PtSel, TheModalSelectorShowsTheGroupAsItStands) {
    AddByLast4("z1003");
    // The handler is registered first because the call that opens the selector returns only after
    // the window has been closed. It sees a second page, whose rows are built from the shared
    // records.
    TModalWindowAnswers<TfrmQVPtSel> selector({[](TfrmQVPtSel& Window) {
        EXPECT_TRUE(Window.pnlButtons->isVisible());
        EXPECT_TRUE(Window.cmdOK->isEnabled()) << "the group has a patient";
        ASSERT_EQ(Window.SelectedPatientsPanel()->RowCount(), 1);
        EXPECT_EQ(Piece(Window.SelectedPatientsPanel()->lvQvPtList->Get(0), u'^', 5), "???");
        EXPECT_TRUE(Window.SelectedPatientsPanel()->tbTools->isVisible()) << "the DEBUG layout";
        Window.cmdCancel->click();
    }});
    ShowPatientSelectorModal("DEBUG");
    EXPECT_EQ(selector.Shown(), 1);
    EXPECT_EQ(SelectedPatients.size(), 1u);
}

// Each radio item loads its list from its own procedure and names it in the label.
TEST_F(PtSel, EachListSourceLoadsFromItsProcedureAndNamesTheList) {
    // An entry of 0 marks a source without a list to choose from, where the click on the radio
    // item loads the patients by itself.
    TfrmPtSelOptns& options = *page->GroupOptions();
    const struct {
        int Index;
        qint64 Entry;
        const char* Procedure;
        const char* Label;
    } cases[] = {
        {1, 2101, "QLWPT BYWARD", "&Patients (ZZ WARD 3 NORTH)"},
        {2, 4001, "QLQPT TEAM PATIENTS", "&Patients (Zz Team Alpha last updated on Dec 20, 2026)"},
        {3, 3002, "QLQPT SPECIALTY PATIENTS", "&Patients (Psychiatry)"},
        {4, 10001, "QLQPT PROVIDER PATIENTS", "&Patients (ZZDEMO,PROVIDER PHYSICIAN)"},
        {5, 2001, "QLQPT CLINIC PATIENTS", "&Patients (Zz Group Therapy Clinic)"},
        {6, 4101, "QLQPT PTEAM PATIENTS", "&Patients (Zz Care Team Red)"},
        {7, 0, "QLQPT DEFAULT PATIENT LIST", "&Patients (ZZ GROUP THERAPY CLINIC)"},
        {0, 0, "QLWPT TOP", "&Patients (All Patients)"},
    };
    // The page opens on all patients, so that source comes last in the table, where clicking it is
    // a real change.
    for (const auto& c : cases) {
        const int calls = LoggedCalls(c.Procedure).size();
        options.rgPtList->Button(c.Index)->click();
        if (c.Entry > 0) {
            // Until an entry is chosen, the patient list shows a prompt row in place of patients
            // left over from the source before.
            EXPECT_GE(page->cboPatient->Items().Get(0).indexOf("^Select a "), 0) << c.Index;
            ASSERT_GE(options.cboList->SelectByIEN(c.Entry), 0) << c.Index;
            // SelectByIEN only moves the selection. The patients are loaded by the click handler,
            // so it is called as a mouse click would call it.
            options.cboList->OnMouseClick(options.cboList);
        }
        // Exactly one more call is expected, so a source that loads twice fails as well as one
        // that doesn't load.
        EXPECT_EQ(LoggedCalls(c.Procedure).size(), calls + 1) << c.Procedure;
        EXPECT_TRUE(page->lblPatient->text().startsWith(c.Label)) << page->lblPatient->text().toStdString();
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
}

// The demo's site range is offered and chosen; a clinic without a range, or with the same one
// again, loads nothing.
TEST_F(PtSel, AClinicLoadsOnceForItsRangeAndNotAtAllWithoutOne) {
    TfrmPtSelOptns& options = *page->GroupOptions();
    options.rgPtList->Button(5)->click();
    EXPECT_EQ(options.gbList->title(), "Select Clinic");
    EXPECT_EQ(options.cboDateRange->ItemID().toString(), "T-7;T+7");
    EXPECT_EQ(options.cboDateRange->Text(), "T-7 to T+7");

    // Counted after the radio item was clicked, so that only the loads caused by choosing a clinic
    // are measured.
    const int calls = LoggedCalls("QLQPT CLINIC PATIENTS").size();
    options.cboList->SelectByIEN(2001);
    options.cboList->OnMouseClick(options.cboList);
    options.cboList->OnMouseClick(options.cboList);
    ASSERT_EQ(LoggedCalls("QLQPT CLINIC PATIENTS").size(), calls + 1) << "the same clinic and range loads once";
    // The range is one item ID in the combo, "T-7;T+7", but goes to the server as two parameters,
    // split at the semicolon.
    EXPECT_EQ(LoggedCalls("QLQPT CLINIC PATIENTS").last(), (QStringList{"2001", "T-7", "T+7"}));
    EXPECT_EQ(Piece(page->cboPatient->Items().Get(0), u'^', 1), "100001") << "Alpha at 09:30 first";

    options.cboDateRange->SetItemIndex(-1);
    options.rgPtList->Button(5)->click();
    // The click on the clinic item may have put the site's range back, so it is taken away once
    // more.
    options.cboDateRange->SetItemIndex(-1);
    // Another clinic is chosen so that the rule against loading the same one twice can't be what
    // stops the call.
    options.cboList->SelectByIEN(2002);
    options.cboList->OnMouseClick(options.cboList);
    EXPECT_EQ(LoggedCalls("QLQPT CLINIC PATIENTS").size(), calls + 1) << "no range, no list";
}

// Shift+Enter shows the patient's inquiry; without one-click selection Enter does too.
TEST_F(PtSel, ShiftEnterAndEnterWithoutOneClickShowTheInquiry) {
    QStringList titles;
    // Runs for both windows and collects their titles, since the report has to be read while its
    // modal window is open.
    const auto read = [&titles](TfrmReportBox& Report) {
        titles += Report.windowTitle();
        EXPECT_TRUE(Report.memReport->toPlainText().contains("Date of death: Jan 15, 2025"));
        EXPECT_FALSE(Report.cmdPrint->isHidden()) << "the inquiry prints";
        Report.cmdClose->click();
    };
    TModalWindowAnswers<TfrmReportBox> reports({read, read});
    // A deceased patient is used on purpose: adding him would ask a question, so an empty Boxes at
    // the end shows that neither key press began an addition.
    Type("z1005");
    Enter(Qt::ShiftModifier);
    EXPECT_TRUE(SelectedPatients.empty());
    main->mnuOneClickSelection->setChecked(false);
    Enter();
    // Put back on, because the other tests count on Enter adding the patient.
    main->mnuOneClickSelection->setChecked(true);
    EXPECT_EQ(titles, (QStringList{"Patient Inquiry", "Patient Inquiry"}));
    EXPECT_TRUE(SelectedPatients.empty());
    EXPECT_TRUE(Boxes.isEmpty()) << "no deceased question: nothing was added";
}

// Answers the date range window once it is shown.
void AnswerDateRange(std::function<void(TQLfrmDateRange& Window)> Act) {
    // The timer fires from the event loop, which the modal window itself keeps running, so this
    // has to be called before the window is opened. If the active modal widget isn't the date
    // range window yet, the function arms itself again. Act is copied into the timer and so
    // outlives the caller.
    QTimer::singleShot(0, [Act] {
        auto* window = dynamic_cast<TQLfrmDateRange*>(QApplication::activeModalWidget());
        if (!window)
            return AnswerDateRange(Act);
        Act(*window);
    });
}

TEST_F(PtSel, AClinicsOwnRangeIsAskedForAndUsed) {
    // The dialog names its ends relative to the workstation's day: the server's must be the same.
    ASSERT_EQ(RemoteCallText("XTEST SET CLOCK", {QString::number(DateTimeToTBDateTime(LocalNow()), 'f', 6)}), "1");
    TfrmPtSelOptns& options = *page->GroupOptions();
    options.rgPtList->Button(5)->click();
    options.cboList->SelectByIEN(2001);
    // Item "S" stands for a range of the user's own, and clicking it opens the modal window. An
    // answer must already be waiting whenever this is called.
    const auto chooseOwnRange = [&] {
        ASSERT_GE(options.cboDateRange->SelectByID("S"), 0);
        options.cboDateRange->OnClick(options.cboDateRange);
    };
    AnswerDateRange([](TQLfrmDateRange& Window) {
        EXPECT_EQ(Window.lblStart->text(), "First Appointment Date");
        EXPECT_EQ(Window.lblStop->text(), "Last Appointment Date");
        Window.FCalStart->setText("T-3");
        Window.FCalStop->setText("T+3");
        Window.cmdOK->click();
    });
    chooseOwnRange();
    // The range entered becomes an item with an ID of its own and takes the selection over from
    // "S", so its two ends reach the server like those of a ready-made range.
    EXPECT_EQ(options.cboDateRange->ItemID().toString(), "T-3;T+3");
    EXPECT_EQ(options.cboDateRange->Text(), "T-3 to T+3");
    EXPECT_EQ(LoggedCalls("QLQPT CLINIC PATIENTS").last(), (QStringList{"2001", "T-3", "T+3"}));

    AnswerDateRange([](TQLfrmDateRange& Window) { Window.cmdCancel->click(); });
    chooseOwnRange();
    // Neither "S" nor the earlier T-3;T+3 stays selected after a cancel, so the combo can't show a
    // range that wasn't confirmed.
    EXPECT_EQ(options.cboDateRange->ItemIndex(), -1) << "cancelled: no range chosen";
}

// Changes one entry of a list in the seed: the patient (under "clinical") or the user with that
// number.
void EditEntry(QJsonObject& Seed, bool Patient, qint64 Number, const std::function<void(QJsonObject&)>& Edit) {
    // JSON objects and arrays are copied out by value, so a change has to be written back from the
    // inside out: entry into list, list into "clinical" for a patient, and that into the seed.
    // Leaving out a step would lose the edit without an error. A number that isn't found leaves
    // the data as it was.
    QJsonObject clinical = Seed["clinical"].toObject();
    QJsonArray list = Patient ? clinical["patients"].toArray() : Seed["users"].toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject entry = list[i].toObject();
        if (entry[Patient ? "dfn" : "duz"].toInteger() != Number)
            continue;
        Edit(entry);
        list[i] = entry;
    }
    if (Patient) {
        clinical["patients"] = list;
        Seed["clinical"] = clinical;
    } else {
        Seed["users"] = list;
    }
}

// Alfa, the partner Alpha is mistaken for, is a restricted record, deceased and on a ward.
class PtSelPartner : public PtSel {
protected:
    // Takes the place of the base suite's setup and starts the session itself, since the server
    // has to read the changed seed from its first moment.
    static void SetUpTestSuite() {
        variant = std::make_unique<SeedVariant>(QStringLiteral(DEMO_SEED_PATH), [](QJsonObject& Seed) {
            EditEntry(Seed, true, 100002, [](QJsonObject& Alfa) {
                // These values come back in the test: the restricted box, the death on Jun 01,2025
                // at 10:00 from 3250601.1, and "ZZ WARD 4 SOUTH" from ward 2102.
                Alfa["sensitive"] = true;
                Alfa["dateDied"] = "3250601.1";
                Alfa["ward"] = 2102;
                Alfa["roomBed"] = "402-A";
                Alfa["admittedAt"] = "3250520.09";
            });
        });
        SetUpSession(variant->Path(), QStringLiteral("ZZDEMO,PROVIDER"));
    }
    static void TearDownTestSuite() {
        // The session was started on the variant's path, so it ends before the variant is
        // released.
        MainFrameSession::TearDownTestSuite();
        variant.reset();
    }
    static inline std::unique_ptr<SeedVariant> variant;
};

// The identifier typed is Alpha's and the chooser turns him into Alfa, so the checks, the
// questions and the location all have to be Alfa's. Three rounds go one step further each time:
// refused as restricted, refused as deceased, then added.
TEST_F(PtSelPartner, ThePartnerChosenIsCheckedShownAndAddedWithHisOwnLocation) {
    const auto pickAlfaForAlpha = [](TfrmDupPts& Window) {
        Window.lboSelPt->SelectByIEN(100002);
        Window.btnOK->click();
    };
    TModalWindowAnswers<TfrmDupPts> chooser({pickAlfaForAlpha, pickAlfaForAlpha, pickAlfaForAlpha});
    const int bulletins = Bulletins("100002");

    // No answer is set for the deceased question because it mustn't be reached: a refusal at the
    // restricted record ends the addition with a single box.
    Answers = {{"Restricted Record", mrNo}};
    Type("666-00-1001");
    ASSERT_EQ(page->cboPatient->ItemID().toString(), "100001");
    Enter();
    EXPECT_EQ(Boxes.size(), 1) << Boxes.join("|").toStdString();
    EXPECT_TRUE(Boxes.value(0).startsWith("Restricted Record: ***RESTRICTED RECORD***"));
    EXPECT_EQ(Selected().RowCount(), 0) << "the partner refused joined all the same";
    EXPECT_EQ(Bulletins("100002"), bulletins);

    Boxes.clear();
    Answers = {{"Restricted Record", mrYes}, {"Deceased Patient", mrNo}};
    Type("666-00-1001");
    Enter();
    EXPECT_EQ(Boxes.size(), 2) << Boxes.join("|").toStdString();
    EXPECT_TRUE(Boxes.value(1).startsWith("Deceased Patient: This patient died Jun 01,2025 10:00"));
    EXPECT_EQ(Selected().RowCount(), 0);
    // The bulletin is sent as soon as the restricted record is accepted, before the deceased
    // question, so it counts although the patient wasn't added.
    EXPECT_EQ(Bulletins("100002"), bulletins + 1) << "the bulletin goes for the patient checked";

    Answers = {{"Restricted Record", mrYes}, {"Deceased Patient", mrYes}};
    Type("666-00-1001");
    Enter();
    ASSERT_EQ(SelectedPatients.size(), 1u);
    EXPECT_EQ(SelectedPatients[0]->Patient().DFN(), "100002");
    EXPECT_EQ(page->GroupDemographics()->LastDFN(), "100002") << "the demographics show the partner";
    const QString row = Selected().lvQvPtList->Get(0);
    EXPECT_EQ(Piece(row, u'^', 1), "ZZPATIENT,ALFA");
    EXPECT_EQ(Piece(row, u'^', 5), "ZZ WARD 4 SOUTH") << "the partner's location, not the one picked";
    EXPECT_EQ(Bulletins("100002"), bulletins + 2);
    // Alpha was looked up three times but never opened as a restricted record, so nothing may be
    // logged under his number.
    EXPECT_EQ(Bulletins("100001"), 0);
    EXPECT_EQ(chooser.Shown(), 3);
}

// The student sees his restricted list only.
class PtSelRestricted : public PtSel {
protected:
    // The seed is the ordinary one; only the user who signs on differs.
    static void SetUpTestSuite() { SetUpSession(QStringLiteral(DEMO_SEED_PATH), QStringLiteral("ZZDEMO,STUDENT")); }
};

TEST_F(PtSelRestricted, ARestrictedUserHasNoSourcesAndPagesHisList) {
    EXPECT_TRUE(page->pnlOptions->isHidden());
    EXPECT_FALSE(LoggedCalls("QLQPT READ RPL").isEmpty());
    // The list is built on the server under the name held for the user. The patients in the combo
    // then have to come from it, so Foxtrot is there and Bravo isn't.
    EXPECT_EQ(LoggedCalls("QLQPT MAKE RPL").last(), QStringList{"RPL-STUDENT"});
    QStringList names;
    for (int i = 0; i < page->cboPatient->Items().Count(); ++i)
        names += Piece(page->cboPatient->Items().Get(i), u'^', 2);
    EXPECT_TRUE(names.contains("Zzpatient,Foxtrot")) << names.join("|").toStdString();
    EXPECT_FALSE(names.contains("Zzpatient,Bravo")) << "a patient off his list";
}

// The student's list has nobody on it.
class PtSelEmptyRestricted : public PtSel {
protected:
    static void SetUpTestSuite() {
        variant = std::make_unique<SeedVariant>(QStringLiteral(DEMO_SEED_PATH), [](QJsonObject& Seed) {
            EditEntry(Seed, false, 10005, [](QJsonObject& Student) {
                // This "clinical" object belongs to the user's own entry and isn't the one at the
                // top of the seed. It too is a copy and has to be stored back.
                QJsonObject clinical = Student["clinical"].toObject();
                clinical["restrictedList"] = "RPL-NOBODY";
                Student["clinical"] = clinical;
            });
        });
        SetUpSession(variant->Path(), QStringLiteral("ZZDEMO,STUDENT"));
    }
    static void TearDownTestSuite() {
        MainFrameSession::TearDownTestSuite();
        variant.reset();
    }
    static inline std::unique_ptr<SeedVariant> variant;
};

TEST_F(PtSelEmptyRestricted, AnUnusableRestrictedListIsNamedAndLoadsNothing) {
    // The message appears while SetUp builds the page, so the body only has to look at what is
    // there. An unusable list leaves the combo empty and doesn't fall back on all patients.
    EXPECT_EQ(Boxes, QStringList{"Unable to build Patient List: Assignment of valid QL Team List Needed."});
    EXPECT_EQ(page->cboPatient->Items().Count(), 0);
}

} // namespace

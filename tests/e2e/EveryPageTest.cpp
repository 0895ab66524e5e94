// Every page of the encounter editor once, as a clinician fills them: the program in-process
// against halvod in its own process, each entry typed, clicked or chosen in the editor's own
// widgets, for the group and then for one patient; what halvod answers for the notes, the vitals
// and the GAF scores after each run of the editor.
#include "Road.h"
#include "VisitTypeChoice.h"
#include "app/ModalAnswers.h"
#include "broker/SignedOnBroker.h"
#include "controls/ListBoxClicks.h"
#include "encounter/PageGrid.h"
#include "support/QtPrinters.h"
#include "support/SeedVariant.h"
#include "support/StoredValue.h"
#include "support/TempSettings.h"

#include "app/fQV_Encounter.h"
#include "app/fQV_MainFrame.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/QLCheckBox.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "controls/TabSet.h"
#include "data/uCore.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fJOVLex.h"
#include "encounter/fTreeGridFrame.h"
#include "encounter/fVisitRelated.h"
#include "net/RPCLogStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

const qint64 kMentalHealthClinic = 2002;
const qint64 kStudent = 10005; // the second provider, made primary
const QString kOtherDiagnosisComment = QStringLiteral("Lost his brother in June");
const QString kGAFScore = QStringLiteral("65");

// The mental-health clinic's form with what the walk adds: a visit type with a default
// modifier, and a procedure with a default modifier and one more the user may add. Both
// providers are active.
void EveryPageSeed(QJsonObject& Seed) {
    RoadSeed(Seed, kMentalHealthClinic);
    QJsonObject encounter = Seed[QStringLiteral("encounter")].toObject();
    QJsonArray locations = encounter[QStringLiteral("locations")].toArray();
    int at = 0;
    QJsonObject location = EditedEntry(locations, QStringLiteral("location"), kMentalHealthClinic, at);
    QJsonObject forms = location[QStringLiteral("forms")].toObject();
    forms[QStringLiteral("VISIT")] = QJsonArray{QStringLiteral("^MENTAL HEALTH"),
                                                QStringLiteral("90832^PSYCHOTHERAPY 30 MIN^^^^^^^^^^59"),
                                                QStringLiteral("90834^PSYCHOTHERAPY 45 MIN")};
    forms[QStringLiteral("PROC")] = QJsonArray{QStringLiteral("^PSYCHIATRY"),
                                               QStringLiteral("90785^Interactive complexity^^^^^^^^^^25^")};
    location[QStringLiteral("forms")] = forms;
    locations[at] = location;
    encounter[QStringLiteral("locations")] = locations;
    QJsonObject modifiers = encounter[QStringLiteral("procedureModifiers")].toObject();
    modifiers[QStringLiteral("90785")] = QJsonArray{101, 102};
    encounter[QStringLiteral("procedureModifiers")] = modifiers;
    encounter[QStringLiteral("inactiveProviders")] = QJsonArray{};
    Seed[QStringLiteral("encounter")] = encounter;
}

// ---- inside the editor, through its widgets

// A click on the page's tab; the page must then be the one shown.
void VisitTab(TfrmEncounterFrame& Frame, const QString& Caption) {
    TTabSet& tabs = *Frame.TabControl;
    const int index = static_cast<int>(tabs.Tabs().indexOf(Caption));
    ASSERT_GE(index, 0) << "no tab " << Caption.toStdString();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    ASSERT_TRUE(Frame.CurrentPage()) << Caption.toStdString();
    ASSERT_EQ(Frame.CurrentPage()->TabName(), Caption);
}

int LineOf(TQLListBox& List, const QString& Code) {
    for (int line = 0; line < List.Count(); ++line)
        if (Piece(List.Items().Get(line), u'^', 1) == Code)
            return line;
    ADD_FAILURE() << "no line " << Code.toStdString();
    return -1;
}

void CheckLine(TQLListBox& List, const QString& Code) {
    const int line = LineOf(List, Code);
    if (line >= 0)
        ClickCheck(List, line);
}

// The combo's line of the code becomes its choice, as picked from its list.
void Choose(TQLComboBox& Combo, const QString& Code) {
    for (int line = 0; line < Combo.Items().Count(); ++line)
        if (Piece(Combo.Items().Get(line), u'^', 1) == Code) {
            Combo.SetItemIndex(line);
            return;
        }
    ADD_FAILURE() << "no code " << Code.toStdString() << " in " << Combo.objectName().toStdString();
}

void ClickGridRow(TfrmJOVBaseGrid& Page, int Row) {
    TCaptionListView& grid = *Page.lstCaptionList;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(Row, 0)).center());
}

// The text typed into the edit, then the focus moves on and the check that follows runs.
void TypeInto(QLineEdit* Edit, const QString& Text, QWidget* Next) {
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
    Next->setFocus();
    QApplication::processEvents();
}

// The code search answered: the term searched, the match chosen, OK.
void ChooseInCodeSearch(TfrmJOVLex& Dialog, const QString& Term, const QString& Match) {
    QTest::keyClicks(Dialog.txtSearch, Term);
    Dialog.cmdSearch->click();
    for (QTreeWidgetItemIterator it(Dialog.tgfLex->tv); *it; ++it)
        if ((*it)->text(0) == Match)
            Dialog.tgfLex->tv->setCurrentItem(*it);
    Dialog.cmdOK->click();
}

// What a run of the editor showed.
struct TEditorRun {
    QStringList Tabs;
    // Tab caption -> the page's grid rows as shown on arrival.
    std::map<QString, QStringList> Grids;
};

void VisitEveryTab(TfrmEncounterFrame& Frame, TEditorRun& Run) {
    Run.Tabs = Frame.TabControl->Tabs();
    for (const QString& caption : Run.Tabs) {
        VisitTab(Frame, caption);
        if (auto* grid = dynamic_cast<TfrmJOVBaseGrid*>(Frame.CurrentPage()))
            Run.Grids[caption] = GridRows(*grid);
        else if (Frame.CurrentPage() == frmVisitType)
            Run.Grids[caption] = frmVisitType->lbProviders->Items().ToQStringList();
    }
}

// Step 2, the group's entries on the six pages.
void GroupEntries(TfrmEncounterFrame& Frame, TEditorRun& Run) {
    VisitEveryTab(Frame, Run);

    VisitTab(Frame, EncounterTabs::VisitType);
    ChooseFirstLoadedVisitType();
    frmVisitType->cboPtProvider->SelectByIEN(kStudent);
    frmVisitType->btnAdd->click();
    frmVisitType->btnPrimary->click();

    VisitTab(Frame, EncounterTabs::Diagnoses);
    CheckLine(*frmDiagnoses->lbxSection, QStringLiteral("F32.9"));
    frmDiagnoses->btnOther->click();
    QTest::keyClicks(frmDiagnoses->edtComment, kOtherDiagnosisComment);

    VisitTab(Frame, EncounterTabs::Procedures);
    CheckLine(*frmProcedures->lbxSection, QStringLiteral("90785"));
    frmProcedures->txtProcQty->selectAll();
    QTest::keyClicks(frmProcedures->txtProcQty, QStringLiteral("2"));
    CheckLine(*frmProcedures->lbMods, QStringLiteral("102"));

    VisitTab(Frame, EncounterTabs::Immunizations);
    CheckLine(*frmImmunizations->lbxSection, QStringLiteral("1012"));
    Choose(*frmImmunizations->DetailCombos()[0], QStringLiteral("C"));
    Choose(*frmImmunizations->DetailCombos()[1], QStringLiteral("3"));

    VisitTab(Frame, EncounterTabs::PatientEd);
    CheckLine(*frmPatientEd->lbxSection, QStringLiteral("3013"));
    Choose(*frmPatientEd->DetailCombos()[0], QStringLiteral("3"));

    VisitTab(Frame, EncounterTabs::HealthFactors);
    CheckLine(*frmHealthFactors->lbxSection, QStringLiteral("4021"));
    Choose(*frmHealthFactors->DetailCombos()[0], QStringLiteral("MO"));

    frmHealthFactors->btnOK->click();
}

// Step 4, the first patient's own entries on the ten pages.
void OnePatientEntries(TfrmEncounterFrame& Frame, TEditorRun& Run) {
    VisitEveryTab(Frame, Run);

    VisitTab(Frame, EncounterTabs::VisitType);
    frmVisitType->fraVisitRelated->NoBox(rqSC)->click();

    VisitTab(Frame, EncounterTabs::Procedures);
    ClickGridRow(*frmProcedures, 0);
    frmProcedures->txtProcQty->selectAll();
    QTest::keyClicks(frmProcedures->txtProcQty, QStringLiteral("3"));

    VisitTab(Frame, EncounterTabs::Vitals);
    TfrmEncVitals& vitals = *frmEncVitals;
    vitals.cboTemp->setFocus();
    QTest::keyClicks(vitals.cboTemp, QStringLiteral("c"));
    TypeInto(vitals.txtMeasTemp, QStringLiteral("37"), vitals.txtMeasBP);
    TypeInto(vitals.txtMeasBP, QStringLiteral("120/80"), vitals.txtMeasHt);
    TypeInto(vitals.txtMeasHt, QStringLiteral("5'10\""), vitals.cboWeight);
    QTest::keyClicks(vitals.cboWeight, QStringLiteral("k"));
    TypeInto(vitals.txtMeasWt, QStringLiteral("70"), vitals.cboPain);
    QTest::keyClicks(vitals.cboPain, QStringLiteral("3"));

    VisitTab(Frame, EncounterTabs::SkinTests);
    CheckLine(*frmSkinTests->lbxSection, QStringLiteral("2012"));
    Choose(*frmSkinTests->DetailCombos()[0], QStringLiteral("P"));
    frmSkinTests->cboReading->setFocus();
    QTest::keyClicks(frmSkinTests->cboReading, QStringLiteral("12"));

    VisitTab(Frame, EncounterTabs::Exams);
    CheckLine(*frmExams->lbxSection, QStringLiteral("5012"));
    Choose(*frmExams->DetailCombos()[0], QStringLiteral("A"));

    VisitTab(Frame, EncounterTabs::GAF);
    frmGAF->edtScore->setFocus();
    frmGAF->edtScore->selectAll();
    QTest::keyClicks(frmGAF->edtScore, kGAFScore);

    frmGAF->btnOK->click();
}

// Step 6, the group again from the first patient's encounter: his health factor removed.
void GroupEditEntries(TfrmEncounterFrame& Frame, TEditorRun& Run) {
    VisitEveryTab(Frame, Run);
    VisitTab(Frame, EncounterTabs::HealthFactors);
    ClickGridRow(*frmHealthFactors, 0);
    frmHealthFactors->btnRemove->click();
    frmHealthFactors->btnOK->click();
}

// ---- what halvod answers, on a sign-on of its own

// The latest GAF scores of the patient: score^staff.
QStringList GAFScores(TCalvane& Broker, qint64 DFN) {
    Broker.SetRemoteProcedure(QStringLiteral("QLWJOV LOADGAF"));
    Broker.Param().Clear();
    Broker.Param()[0].SetPType(TParamType::list);
    Broker.Param()[0].Mult().SetMultArray(QStringLiteral("\"DFN\""), QString::number(DFN));
    Broker.Param()[0].Mult().SetMultArray(QStringLiteral("\"LIMIT\""), QStringLiteral("3"));
    TStringList reply;
    Broker.lstCall(reply);
    QStringList scores;
    for (const QString& line : reply.ToQStringList().mid(1))
        scores += line.section(u'^', 4, 5);
    return scores;
}

// The patient's last vitals: type code=value, sorted.
QStringList LastVitals(TCalvane& Broker, qint64 DFN) {
    QStringList values;
    for (const QString& line : Reply(Broker, QStringLiteral("QLQQVI VITALS"), {QString::number(DFN)}))
        values += Piece(line, u'^', 2) + u'=' + Piece(line, u'^', 3);
    values.sort();
    return values;
}

// What halvod held after a step.
struct THeld {
    QStringList Lines[2]; // "QLWJOV JOV4NOTE" of each patient's note
    QStringList Vitals;   // the first patient's
    QStringList Scores;   // the first patient's
};

// The encounter lines in parts that do not depend on the order the server keeps: the visit's
// own lines, the providers, the answers to the visit-related questions, and each item with the
// comment line that follows it.
struct TEncounterLines {
    QStringList Visit, Providers, Answers, Items;
};

TEncounterLines Parts(const QStringList& Lines) {
    TEncounterLines parts;
    for (const QString& line : Lines) {
        const QString tag = Piece(line, u'^', 1);
        if (tag == QStringLiteral("HDR") ||
            (tag == QStringLiteral("VST") && QStringList{"DT", "HL", "VC", "PS"}.contains(Piece(line, u'^', 2))))
            parts.Visit += line;
        else if (tag == QStringLiteral("VST"))
            parts.Answers += line;
        else if (tag == QStringLiteral("PRV"))
            parts.Providers += line;
        else if (tag == QStringLiteral("COM") && !parts.Items.isEmpty())
            parts.Items.last() += u'\n' + line;
        else
            parts.Items += line;
    }
    parts.Providers.sort();
    parts.Answers.sort();
    parts.Items.sort();
    return parts;
}

const QStringList kProviders{"PRV^10001^^^ZZDEMO,PROVIDER^", "PRV^10005^^^ZZDEMO,STUDENT^1"};
const QString kVisitTypeLine = QStringLiteral("CPT^90832^MENTAL HEALTH^PSYCHOTHERAPY 30 MIN^1^10005^^^1;59/102^");
const QString kFormDiagnosisLine =
    QStringLiteral("POV^F32.9^DEPRESSION^Major depressive disorder, single episode^1^^0^^^");
const QString kOtherDiagnosisLine =
    QStringLiteral("POV^Z63.4^^Bereavement, uncomplicated^0^^0^^^\nCOM^1^") + kOtherDiagnosisComment;
QString ProcedureLine(int Quantity) {
    return QStringLiteral("CPT^90785^PSYCHIATRY^Interactive complexity^%1^10001^^^2;25/101;59/102^").arg(Quantity);
}
const QString kImmunizationLine = QStringLiteral("IMM^1012^ADULT^PNEUMOCOCCAL^C^^3^0^^");
const QString kEducationLine = QStringLiteral("PED^3013^EDUCATION^SLEEP HYGIENE^3^^^^^");
const QString kHealthFactorLine = QStringLiteral("HF^4021^ALCOHOL^NO ALCOHOL USE^MO^^^^^");
const QString kSkinTestLine = QStringLiteral("SK^2012^SKIN TESTS^COCCIDIOIDIN^P^^12^^^");
const QString kExamLine = QStringLiteral("XAM^5012^MENTAL STATUS^PTSD SCREENING^A^^^^^");

QStringList Sorted(QStringList Lines) {
    Lines.sort();
    return Lines;
}

TEST(EveryPage, TheGroupsAndOnePatientsEntriesOnEveryPageAreWhatHalvodHolds) {
    TempSettings settings;
    SeedVariant seed(DEMO_SEED_PATH, EveryPageSeed);
    HalvodProcess server({"--testing", "--seed", seed.Path()});
    TEditorRun runs[3];
    THeld held[3];
    QStringList groupEditSaves; // the lists of every "QLWJOV SAVE" of step 6
    QString visitDates[2];

    TModalWindowAnswers<TfrmEncounterFrame> editor({
        [&runs](TfrmEncounterFrame& Frame) { GroupEntries(Frame, runs[0]); },
        [&runs](TfrmEncounterFrame& Frame) { OnePatientEntries(Frame, runs[1]); },
        [&runs](TfrmEncounterFrame& Frame) { GroupEditEntries(Frame, runs[2]); },
    });
    TModalWindowAnswers<TfrmJOVLex> codeSearch({[](TfrmJOVLex& Dialog) {
        ChooseInCodeSearch(Dialog, QStringLiteral("bereavement"), QStringLiteral("Bereavement, uncomplicated"));
    }});

    const auto walkEveryPage = [&](TfrmQVMainFrame& Main) {
        // 1. The group at the mental-health clinic, its notes made.
        TfrmQVEncounter& page = OpenGroupNotes(Main, QStringLiteral("ZZ MENTAL"), kMentalHealthClinic);
        const auto witness = SignedOnBroker(server.Port(), DemoSeedUser(QStringLiteral("ZZDEMO,PROVIDER")).Codes());
        qint64 notes[2] = {};
        const qint64 dfns[2] = {kFirstDFN, kSecondDFN};
        for (int i = 0; i < 2; ++i)
            notes[i] = StoredValue(server, "SELECT ien FROM documents WHERE dfn = ?", {dfns[i]}).toLongLong();
        const auto hold = [&](THeld& Held) {
            for (int i = 0; i < 2; ++i)
                Held.Lines[i] = Reply(*witness, QStringLiteral("QLWJOV JOV4NOTE"), {QString::number(notes[i])});
            Held.Vitals = LastVitals(*witness, kFirstDFN);
            Held.Scores = GAFScores(*witness, kFirstDFN);
        };

        // 2, 3. The group's new encounter.
        page.actNewEncounter->trigger();
        hold(held[0]);
        for (int i = 0; i < 2; ++i)
            visitDates[i] = StoredValue(server, "SELECT visit_date FROM visits WHERE dfn = ?", {dfns[i]}).toString();

        // 4, 5. The first patient alone.
        ClickPatientRow(page, 0);
        page.actEditEncounter->trigger();
        hold(held[1]);

        // 6. The group again, from the first patient's encounter.
        page.actForAllPatients->trigger();
        SetAfterRPCHook([&groupEditSaves] {
            TStringList entry;
            LoadRPCLogEntry(entry, RPCLogCount() - 1);
            if (entry.Count() > 0 && entry[0] == QStringLiteral("QLWJOV SAVE"))
                groupEditSaves += entry.ToQStringList().mid(1).join(u'\n');
        });
        page.actEditEncounter->trigger();
        SetAfterRPCHook({});
        hold(held[2]);
    };
    const TRoad road = RunTheProgram(server, walkEveryPage,
                                     {{QStringLiteral("Confirm Data Erase"), mrYes},
                                      {QStringLiteral("Closing Quorvel"), mrYes},
                                      {QStringLiteral("Warning"), mrNo}},
                                     {QStringLiteral("TfrmEncounterFrame"), QStringLiteral("TfrmJOVLex")});

    EXPECT_EQ(road.Status, 0);
    EXPECT_EQ(road.Windows,
              (QStringList{"TfrmEncounterFrame", "TfrmJOVLex", "TfrmEncounterFrame", "TfrmEncounterFrame"}));
    // None from the pages: every entry was taken as it stood. Then the exit saves the notes.
    EXPECT_EQ(road.Boxes,
              (QStringList{"Confirm Data Erase: Creating encounter for group patients will erase all patients current "
                           "encounter data, Continue? ",
                           "Closing Quorvel: Do you want to close the \"Quorvel Group Encounter Notes\" application?",
                           "Warning: There are unsigned notes for group patients, would you like to sign them?",
                           "Quorvel: Note(s) saved without signature\r\nNo errors encountered."}));

    const QStringList groupTabs{"&Visit Type", "&Diagnoses", "&Procedures", "&Immunizations", "Patient &Ed",
                                "&Health Factors"};
    EXPECT_EQ(runs[0].Tabs, groupTabs);
    EXPECT_EQ(runs[2].Tabs, groupTabs);
    EXPECT_EQ(runs[1].Tabs, (QStringList{"&Visit Type", "&Diagnoses", "&Procedures", "Vit&als", "&Immunizations",
                                         "&Skin Tests", "Patient &Ed", "&Health Factors", "E&xams", "&GAF"}));

    // 3. Each note holds the group's entries on that patient's own visit.
    const QStringList groupItems = Sorted({kVisitTypeLine, kFormDiagnosisLine, kOtherDiagnosisLine, ProcedureLine(2),
                                           kImmunizationLine, kEducationLine, kHealthFactorLine});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TEncounterLines lines = Parts(held[0].Lines[i]);
        const QString& date = visitDates[i];
        EXPECT_EQ(lines.Visit, (QStringList{"HDR^0^^2002;" + date + ";A", "VST^DT^" + date, "VST^HL^2002",
                                            "VST^VC^A", "VST^PS^0"}));
        EXPECT_EQ(lines.Providers, kProviders);
        EXPECT_EQ(lines.Answers, QStringList()) << "the group answers no visit-related question";
        EXPECT_EQ(lines.Items, groupItems);
    }

    // 4. One patient's editor shows what the group saved.
    const std::map<QString, QStringList> shownForOne{
        {"&Visit Type", {"10001^ZZDEMO,PROVIDER", "10005^Zzdemo,Student (Primary)"}},
        {"&Diagnoses",
         {"^Primary^Major depressive disorder, single episode (F32.9)", "^Secondary^Bereavement, uncomplicated (Z63.4)"}},
        {"&Procedures",
         {"2 times^Interactive complexity - Significant, Separate E/M Service - Distinct Procedural Service"}},
        {"&Immunizations", {"COMPLETE^LOCAL REACTION OR SWELLING^^PNEUMOCOCCAL"}},
        {"Patient &Ed", {"GOOD^SLEEP HYGIENE"}},
        {"&Health Factors", {"MODERATE^NO ALCOHOL USE"}},
        {"&Skin Tests", {}},
        {"E&xams", {}},
        {"&GAF", {"60^Dec 01, 2026^ZZDEMO,PROVIDER^", "55^Oct 15, 2026^ZZDEMO,PROVIDER^Intake"}},
    };
    EXPECT_EQ(runs[1].Grids, shownForOne);

    // 5. The first patient's entries join the group's; the quantity replaces the old procedure.
    const TEncounterLines first = Parts(held[1].Lines[0]);
    EXPECT_EQ(first.Visit, Parts(held[0].Lines[0]).Visit);
    EXPECT_EQ(first.Providers, kProviders);
    // The combat-veteran question starts at Yes where it may be answered.
    EXPECT_EQ(first.Answers, (QStringList{"VST^CV^1", "VST^SC^0"}));
    EXPECT_EQ(first.Items, Sorted({kVisitTypeLine, kFormDiagnosisLine, kOtherDiagnosisLine, ProcedureLine(3),
                                   kImmunizationLine, kEducationLine, kHealthFactorLine, kSkinTestLine, kExamLine}));
    EXPECT_EQ(held[1].Vitals, (QStringList{"BP=120/80", "HT=70", "P=72", "PN=3", "R=16", "T=98.6", "WT=154"}))
        << "pulse and respiration as the demo left them";
    EXPECT_EQ(held[1].Scores, QStringList{kGAFScore + "^10001"} + held[0].Scores.mid(0, 2));
    EXPECT_EQ(held[1].Lines[1], held[0].Lines[1]) << "the second note is unchanged";

    // 6. The group from the first patient's encounter: his own results and the removed health
    // factor are on no visit; vitals and score stay.
    EXPECT_EQ(groupEditSaves.size(), 4) << "per patient, the erase and the save";
    for (const QString& save : groupEditSaves) {
        EXPECT_FALSE(save.contains(QStringLiteral(")=SK+^"))) << save.toStdString();
        EXPECT_FALSE(save.contains(QStringLiteral(")=XAM+^"))) << save.toStdString();
    }
    const QStringList groupAgain = Sorted({kVisitTypeLine, kFormDiagnosisLine, kOtherDiagnosisLine, ProcedureLine(3),
                                           kImmunizationLine, kEducationLine});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TEncounterLines lines = Parts(held[2].Lines[i]);
        EXPECT_EQ(lines.Visit, Parts(held[0].Lines[i]).Visit);
        EXPECT_EQ(lines.Providers, kProviders);
        EXPECT_EQ(lines.Items, groupAgain);
    }
    EXPECT_EQ(held[2].Vitals, held[1].Vitals);
    EXPECT_EQ(held[2].Scores, held[1].Scores);
}

} // namespace

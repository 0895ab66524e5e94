// A note's encounter saved through halvod and loaded back.
#include "ClinicalSession.h"

#include "broker/BrokerError.h"
#include "data/JOVData.h"
#include "data/oQV_PtData.h"
#include "data/uCore.h"
#include "net/QLNet.h"
#include "net/RPCLogStore.h"

namespace {

// Patients no other test gives problems or expects problems of.
const QString kAlpha = "100007";
const QString kBravo = "100008";

// Booleans become "1" and "0" so that they can be joined into the text rows that the tests
// compare.
QString Flag(bool Value) {
    return Value ? "1" : "0";
}

// What the save list carries of an item, one text per item.
QString Row(const TJOVItem& Item) {
    // The three shared fields come first, then those of the first matching kind; an item of no
    // listed kind shows the shared fields and its comment alone. Fill's procedure reads
    // "96372||Therapeutic injection|2|10001|101;102; (big room)", the second field being empty
    // because Add sets no category. FSend is left out, so equal rows say nothing about it.
    QStringList row{Item.Code, Item.Category, Item.Narrative};
    if (const auto* p = dynamic_cast<const TJOVProc*>(&Item))
        row += {QString::number(p->Quantity), QString::number(p->ProcProvider), p->Modifiers};
    else if (const auto* d = dynamic_cast<const TJOVDiag*>(&Item))
        row += {Flag(d->Primary), Flag(d->AddProb)};
    else if (const auto* i = dynamic_cast<const TJOVImm*>(&Item))
        row += {i->Series, i->Reaction, Flag(i->Contraindicated)};
    else if (const auto* s = dynamic_cast<const TJOVSkin*>(&Item))
        row += {s->Results, s->Reading};
    else if (const auto* e = dynamic_cast<const TJOVPat*>(&Item))
        row += e->Level;
    else if (const auto* h = dynamic_cast<const TJOVHealth*>(&Item))
        row += h->Level;
    else if (const auto* x = dynamic_cast<const TJOVExams*>(&Item))
        row += x->Results;
    return row.join('|') + " (" + Item.Comment() + ")";
}

// Rows come in the order of the list, so two encounters with the same items in a different order
// compare as unequal.
template <class T>
QStringList Rows(const TJOVItems<T>& Items) {
    QStringList rows;
    for (const auto& item : Items)
        rows += Row(*item);
    return rows;
}

// Flattens an encounter into texts so that one comparison covers all of it and a failure shows the
// differing entry. The order is fixed: visit string, inpatient flag, the eight relations, visit
// type, then providers and items. ACleanSaveComesBackAsSaved reads the relations at index 2, so a
// new entry has to go after them.
QStringList Described(const TJOVData& Data) {
    QStringList all{Data.VisitString(), Flag(Data.Inpatient()),
                    QString("%1 %2 %3 %4 %5 %6 %7 %8")
                        .arg(Data.SCRelated())
                        .arg(Data.AORelated())
                        .arg(Data.IRRelated())
                        .arg(Data.ECRelated())
                        .arg(Data.MSTRelated())
                        .arg(Data.HNCRelated())
                        .arg(Data.CVRelated())
                        .arg(Data.SHADRelated()),
                    "visit type " + Row(Data.VisitType())};
    all += Data.Providers().ToQStringList();
    all += Rows(Data.Diagnoses());
    all += Rows(Data.Procedures());
    all += Rows(Data.Immunizations());
    all += Rows(Data.SkinTests());
    all += Rows(Data.PatientEds());
    all += Rows(Data.HealthFactors());
    all += Rows(Data.Exams());
    return all;
}

// Tests fill a TJOVData, save it under a note made by NoteAt, and load it into a fresh object to
// compare both through Described. The global Patient and Encounter are shared state: a test sets
// them for the note at hand before it saves or loads.
class JOVRoundTrip : public ClinicalSession {
protected:
    void SetUp() override {
        ClinicalSession::SetUp();
        // CallsSince reads log entries by index from a mark taken earlier. That works only while
        // no older entry drops out, so a test has to stay within this capacity.
        SetRPCLogCapacity(1000);
        Alpha.SetDFN(kAlpha);
        Patient = &Alpha;
    }
    // The encounter's time is set before the note is created, not after. Each test passes a time
    // of its own, so the visits of two tests for the same patient do not fall together.
    qint64 NoteAt(const QString& DFN, double Time) {
        Encounter->SetDateTime(Time);
        return CreatedNote(DFN);
    }
    // Sets only what all kinds have in common. The typed pointer it returns lets the caller fill
    // in the fields of its kind on the item that is already in the grid.
    template <class T>
    static T* Add(TStringList& Grid, const QString& Code, const QString& Narrative, const QString& Comment = {}) {
        auto* item = new T;
        item->Code = Code;
        item->Narrative = Narrative;
        item->SetComment(Comment);
        Grid.AddObject(Code, item);
        return item;
    }
    // One of every kind, as the editor's pages hand their grids over.
    static void Fill(TJOVData& Data) {
        Data.SetUseEncounter(true);
        // No quantity is set on the visit type, yet it is expected to be 1 once the encounter has
        // been saved and loaded.
        TJOVProc visitType;
        visitType.Code = "90853";
        visitType.Category = "GROUP VISITS";
        visitType.Narrative = "GROUP PSYCHOTHERAPY";
        Data.SetVisitType(visitType);
        Data.Providers().AddProvider("10001", "ZZDEMO,PROVIDER", true);
        Data.Providers().AddProvider("10002", "ZZDEMO,NURSE", false);
        // Three of the eight relations are answered, one of them with no. The other five stay at
        // -1, so the text in Described is "1 -1 -1 -1 -1 -1 0 1" and tells "no" from "not
        // answered".
        Data.SetSCRelated(1);
        Data.SetCVRelated(0);
        Data.SetSHADRelated(1);
        // Every item is completed before the seven setters at the end run, so nothing here depends
        // on whether they copy the items or keep the pointers.
        TStringList diagnoses(true), procedures(true), imms(true), skins(true), eds(true), factors(true), exams(true);
        auto* diagnosis = Add<TJOVDiag>(diagnoses, "F32.9", "Depression", "low mood");
        diagnosis->Primary = true;
        diagnosis->AddProb = true;
        auto* procedure = Add<TJOVProc>(procedures, "96372", "Therapeutic injection", "big room");
        procedure->Quantity = 2;
        procedure->ProcProvider = 10001;
        procedure->Modifiers = "101;102;";
        auto* imm = Add<TJOVImm>(imms, "11", "Influenza", "left arm");
        imm->Series = "B";
        imm->Reaction = "FEVER";
        imm->Contraindicated = true;
        auto* skin = Add<TJOVSkin>(skins, "7", "PPD", "read on day 3");
        skin->Results = "N";
        skin->Reading = "4";
        Add<TJOVPat>(eds, "31", "Coping skills", "understood")->Level = "3";
        Add<TJOVHealth>(factors, "12", "Tobacco use", "quitting")->Level = "H";
        // Two exams, so that a test can remove one and see that the other stays.
        Add<TJOVExams>(exams, "4", "Mental status", "calm")->Results = "N";
        Add<TJOVExams>(exams, "5", "Affect", "flat")->Results = "A";
        Data.SetDiagnoses(diagnoses, true);
        Data.SetProcedures(procedures, true);
        Data.SetImmunizations(imms, true);
        Data.SetSkinTests(skins, true);
        Data.SetPatientEds(eds, true);
        Data.SetHealthFactors(factors, true);
        Data.SetExams(exams, true);
    }
    // With nullptr there is no editor whose data could be copied, so the content has to come from
    // the server. The global Patient must be the note's patient; the group test repoints it before
    // loading the other one's note.
    static std::unique_ptr<TJOVData> Loaded(qint64 Note) {
        auto data = std::make_unique<TJOVData>();
        data->JOVForNote(Note, nullptr);
        return data;
    }
    // Mark is an RPCLogCount() taken before the calls of interest. The first line of a log entry
    // is taken as the call's name; an entry without lines still adds an empty name, so it shows up
    // in a comparison instead of vanishing.
    static QStringList CallsSince(int Mark) {
        QStringList names;
        for (int i = Mark; i < RPCLogCount(); ++i) {
            TStringList entry;
            LoadRPCLogEntry(entry, i);
            names += entry.Count() > 0 ? entry[0] : QString();
        }
        return names;
    }
    // One sum over the three tables: a save that stored its visit and then failed on an item or a
    // provider would still raise it.
    static int StoredRows() {
        return Stored("SELECT (SELECT COUNT(*) FROM visits) + (SELECT COUNT(*) FROM visit_items) +"
                      " (SELECT COUNT(*) FROM visit_providers)")
            .toInt();
    }

    TPatient Alpha;
};

TEST_F(JOVRoundTrip, ACleanSaveComesBackAsSaved) {
    const qint64 note = NoteAt(kAlpha, 3261223.09);
    TJOVData data;
    Fill(data);
    // Save also changes the object it is called on: it clears AddProb. Described(data) is taken
    // afterwards, so both sides must show the diagnosis as "F32.9||Depression|1|0 (low mood)".
    data.Save(note, kAlpha, true);
    EXPECT_FALSE(data.Diagnoses()[0]->AddProb) << "a clean save adds the problem once";
    const auto loaded = Loaded(note);
    EXPECT_EQ(Described(*loaded), Described(data));
    EXPECT_EQ(loaded->VisitType().Quantity, 1);
    EXPECT_EQ(loaded->NoteIEN(), note);
    EXPECT_EQ(Described(*loaded)[2], "1 -1 -1 -1 -1 -1 0 1");
    EXPECT_EQ(loaded->Exams().size(), 2u);
}

TEST_F(JOVRoundTrip, ADiagnosisForTheProblemListBecomesAProblemOnce) {
    const auto problems = [] {
        TStringList reply;
        RemoteCallList(&reply, "QLWJOV ACTPROB", {kAlpha, 3261223.0});
        QStringList codes;
        for (int i = 1; i < reply.Count(); ++i)
            codes += reply[i].section('^', 2, 2);
        return codes;
    };
    const QStringList before = problems();
    const qint64 note = NoteAt(kAlpha, 3261223.091);
    TJOVData data;
    Fill(data);
    // Other tests save F32.9 for the same patient. With a code of its own, this test does not
    // depend on whether that one is on the list already.
    data.Diagnoses()[0]->Code = "F41.1";
    data.Save(note, kAlpha, true);
    EXPECT_EQ(problems(), before + QStringList{"F41.1"});
    // The first save cleared AddProb, so a second save alone would not ask for the problem again.
    // With the flags set, the same code is requested twice and must still be listed once.
    data.Diagnoses()[0]->AddProb = true;
    data.Diagnoses()[0]->FSend = true;
    data.Save(note, kAlpha, true);
    EXPECT_EQ(problems(), before + QStringList{"F41.1"});
}

TEST_F(JOVRoundTrip, EditsMergedInAndSavedComeBackExactly) {
    const qint64 note = NoteAt(kAlpha, 3261223.1);
    TJOVData first;
    Fill(first);
    first.Save(note, kAlpha, true);
    const auto loaded = Loaded(note);

    // The editor works on a copy and hands back its grids and its provider list.
    TJOVData editor;
    // CopyJOVData copies from the object it is called on into its argument. The edits below are
    // therefore made beside loaded and reach it only through the setters and Merge.
    loaded->CopyJOVData(editor);
    TStringList procedures(true), exams(true);
    TStringListItemSink procedureSink(procedures), examSink(exams);
    editor.CopyProcedures(procedureSink);
    editor.CopyExams(examSink);
    // Fill adds a single procedure, so index 0 is the one with quantity 2.
    dynamic_cast<TJOVProc*>(procedures.Objects(0))->Quantity = 3;
    exams.Delete(0);
    TJOVProviderList providers;
    providers.AddProvider("10001", "ZZDEMO,PROVIDER", true);
    loaded->SetProcedures(procedures, true);
    loaded->SetExams(exams, true);
    // The merged list counts as the whole wanted state: 10002 is missing from it, so that provider
    // goes and only 10001 is left after the save.
    loaded->Providers().Merge(providers);
    TJOVProc visitType = loaded->VisitType();
    visitType.Code = "99213";
    visitType.Category = "INDIVIDUAL";
    visitType.Narrative = "ESTABLISHED PATIENT LEVEL 3 VISIT";
    loaded->SetVisitType(visitType);
    loaded->Save(note, kAlpha, true);

    // A fresh object shows what the server holds; loaded alone would only prove that the edits are
    // in memory.
    const auto again = Loaded(note);
    EXPECT_EQ(Described(*again), Described(*loaded));
    EXPECT_EQ(again->Procedures().size(), 1u) << "the old procedure and the old visit type are gone";
    EXPECT_EQ(again->Procedures()[0]->Quantity, 3);
    EXPECT_EQ(again->Exams().size(), 1u);
    EXPECT_EQ(again->Providers().Count(), 1);
}

TEST_F(JOVRoundTrip, GroupCopiesReloadAlikeAndErasingOneLeavesTheOther) {
    TPatientData alpha, bravo;
    alpha.Patient().SetDFN(kAlpha);
    bravo.Patient().SetDFN(kBravo);
    // Both notes have the same time and differ in the patient, as the copies of one group session
    // do. Saving or erasing for one patient must not reach the other's visit.
    alpha.PtNote.NoteIEN = NoteAt(kAlpha, 3261223.11);
    bravo.PtNote.NoteIEN = NoteAt(kBravo, 3261223.11);
    TJOVData shared;
    Fill(shared);
    for (TPatientData* record : {&alpha, &bravo}) {
        // The flags are set before the copy is taken, once per patient. Save then works on the
        // record's own copy, so what it changes there, such as AddProb, does not carry over from
        // the first patient to the second.
        shared.setAppendFlags();
        shared.CopyJOVData(*record->JOVData);
        record->JOVData->Save(record->PtNote.NoteIEN, record->Patient().DFN(), true);
    }
    // Loading works for the current patient, so Patient is switched before each note is read.
    Patient = &bravo.Patient();
    const auto bravos = Loaded(bravo.PtNote.NoteIEN);
    Patient = &alpha.Patient();
    const auto alphas = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(Described(*alphas), Described(*bravos));
    EXPECT_EQ(alphas->VisitType().Quantity, 1);
    EXPECT_EQ(alphas->VisitType().Code, "90853");

    // Erasing must empty the lists in memory and on the server as well; Patient still points at
    // alpha here, which the reload below needs.
    alpha.EraseJOVData();
    EXPECT_TRUE(alpha.JOVData->Diagnoses().empty());
    EXPECT_TRUE(alpha.JOVData->Exams().empty());
    EXPECT_TRUE(Loaded(alpha.PtNote.NoteIEN)->Exams().empty());
    Patient = &bravo.Patient();
    EXPECT_EQ(Loaded(bravo.PtNote.NoteIEN)->Exams().size(), 2u);

    // The mark is taken after all the calls above, so any name in the result could only come from
    // erasing the empty record.
    const int mark = RPCLogCount();
    TPatientData nothing;
    nothing.EraseJOVData();
    EXPECT_EQ(CallsSince(mark), QStringList()) << "no data, nothing sent";
}

TEST_F(JOVRoundTrip, ACommentWithCaretsComesBackWholeWithBlanks) {
    const qint64 note = NoteAt(kAlpha, 3261223.12);
    TJOVData data;
    data.SetUseEncounter(true);
    TStringList exams(true);
    // The caret separates the pieces of the lines that are sent, so one inside a comment would
    // split it. Each is replaced by a blank, and the text keeps its length.
    Add<TJOVExams>(exams, "4", "Mental status", "calm^alert^oriented");
    data.SetExams(exams, true);
    data.Save(note, kAlpha, true);
    EXPECT_EQ(Loaded(note)->Exams()[0]->Comment(), "calm alert oriented");
}

TEST_F(JOVRoundTrip, TheSameVisitAsTheEditorsIsCopiedWithoutAskingFurther) {
    const qint64 note = NoteAt(kAlpha, 3261223.13);
    TJOVData editor;
    // The editor's data is never saved, so the match below can only come from copying it, not from
    // the server.
    Fill(editor);
    const int mark = RPCLogCount();
    TJOVData data;
    data.JOVForNote(note, &editor);
    EXPECT_EQ(CallsSince(mark), QStringList{"QLWJOV NOTEVSTR"});
    EXPECT_EQ(Described(data), Described(editor));
    // The note number is that of the call, although everything else was copied from the editor.
    EXPECT_EQ(data.NoteIEN(), note);
}

TEST_F(JOVRoundTrip, MarkedDeletedAndSavedCleanTheSevenListsEmpty) {
    const qint64 note = NoteAt(kAlpha, 3261223.14);
    TJOVData data;
    Fill(data);
    data.Save(note, kAlpha, true);
    // Marking alone sends nothing; the following Save removes the marked items from the server and
    // from the object itself. The visit type and the two providers are not among the seven lists
    // and stay.
    data.setFlags(true, true);
    data.Save(note, kAlpha, true);
    EXPECT_TRUE(data.Diagnoses().empty() && data.Procedures().empty() && data.Immunizations().empty() &&
                data.SkinTests().empty() && data.PatientEds().empty() && data.HealthFactors().empty() &&
                data.Exams().empty());
    EXPECT_EQ(data.VisitType().Code, "90853");
    EXPECT_EQ(data.Providers().Count(), 2);
    const auto loaded = Loaded(note);
    EXPECT_TRUE(loaded->Exams().empty());
    EXPECT_EQ(loaded->VisitType().Code, "90853");
}

TEST_F(JOVRoundTrip, ASecondaryVisitAsksForItsParentVisit) {
    const qint64 note = NoteAt(kAlpha, 3261223.15);
    TJOVData primary;
    primary.SetUseEncounter(true);
    primary.Save(note, kAlpha, true);
    const QString parent = RemoteCallText("QLWJOV GET VISIT", {note});
    // If no visit were found, the search below would look for "VST^PR^0", which an unset parent
    // could satisfy. The test stops here instead.
    ASSERT_NE(parent, "0");

    TStringList reply;
    // A reply written by hand makes the visit a secondary one without storing it. The function
    // passed below answers further questions with an empty list.
    reply.Assign(QStringList{"HDR^1^^2001;3261223.15;H", "VST^VC^H"});
    TJOVData secondary;
    secondary.ReadEncounterReply(reply, note, false, 0, [](qint64, TTBDateTime) { return QStringList(); });
    // The note's time differs from the visit's 3261223.15, so the VST^DT line shows which of the
    // two was sent.
    secondary.SetNoteDateTime(3261224.08);
    // "0" stands for a parent not yet known; only then does building the list have to ask the
    // server for the visit of the note.
    secondary.SetParent("0");
    ASSERT_TRUE(secondary.IsSecondaryVisit());
    CommentNumber = 1;
    const int mark = RPCLogCount();
    const QStringList lines = secondary.getJOVDataList()->ToQStringList();
    EXPECT_TRUE(CallsSince(mark).contains("QLWJOV GET VISIT"));
    EXPECT_TRUE(lines.contains("VST^PR^" + parent)) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[1], "VST^DT^3261224.08") << "a secondary visit goes with the note's date";
}

TEST_F(JOVRoundTrip, ProviderInformationIsNeededByWhatTheVisitHolds) {
    TJOVData data;
    data.SetUseEncounter(true);
    TStringList imms(true);
    Add<TJOVImm>(imms, "1012", "PNEUMOCOCCAL");
    data.SetImmunizations(imms, true);
    EXPECT_FALSE(data.NeedProviderInfo()) << "this immunization brings no procedure";
    // The grid still holds 1012, so the second call hands over both immunizations and the changed
    // answer is due to 1011 alone.
    Add<TJOVImm>(imms, "1011", "INFLUENZA");
    data.SetImmunizations(imms, true);
    EXPECT_TRUE(data.NeedProviderInfo()) << "this one does";
    // Information is needed only as long as something calls for a provider and no primary one is
    // there. Adding one turns the answer back although the immunizations are unchanged.
    data.Providers().AddProvider("10001", "ZZDEMO,PROVIDER", true);
    EXPECT_FALSE(data.NeedProviderInfo()) << "a primary provider is there";
}

TEST_F(JOVRoundTrip, ANoteStandsAloneUntilItsVisitIsStored) {
    const qint64 note = NoteAt(kAlpha, 3261223.18);
    TJOVData data;
    data.JOVForNote(note, nullptr);
    EXPECT_TRUE(data.StandAlone());
    // Nothing but the visit itself is saved, which is enough for the note to stop standing alone.
    // A third object then loads it, so the answer does not come from the one that saved.
    TJOVData saved;
    saved.SetUseEncounter(true);
    saved.Save(note, kAlpha, true);
    TJOVData again;
    again.JOVForNote(note, nullptr);
    EXPECT_FALSE(again.StandAlone());
}

TEST_F(JOVRoundTrip, TheSummaryListsEachKindThenTheVisitType) {
    TPatientData record;
    // A reference, not a copy: JOVSummary reads the record's own data, so everything set below
    // must land there.
    TJOVData& data = *record.JOVData;
    data.SetUseEncounter(true);
    TStringList diagnoses(true), procedures(true);
    Add<TJOVDiag>(diagnoses, "F32.9", "Depression", "low mood")->Primary = true;
    Add<TJOVProc>(procedures, "96372", "Therapeutic injection")->Quantity = 2;
    data.SetDiagnoses(diagnoses, true);
    data.SetProcedures(procedures, true);
    TJOVProc visitType;
    visitType.Code = "90853";
    visitType.Category = "GROUP VISITS";
    visitType.Narrative = "GROUP PSYCHOTHERAPY";
    data.SetVisitType(visitType);
    data.SetSCRelated(1);
    data.SetCVRelated(1);
    // Headings are padded to 15 characters. The diagnosis has a second line for its comment, the
    // procedure has none because its comment is empty. The quantity 2 gives "2 times", and the two
    // relations set to 1 are joined by a comma after the visit type.
    const QString text = "\r\nDiagnoses:     \r\n\t Primary^Depression (F32.9)\r\n\t  (low mood)\r\n"
                         "\r\nProcedures:    \r\n\t2 times Therapeutic injection\r\n"
                         "\r\nGROUP VISITS GROUP PSYCHOTHERAPY Related to:  Service Connected Condition, Combat Veteran"
                         " Related\r\n";
    EXPECT_EQ(record.JOVSummary(), text);
    EXPECT_EQ(JOVDataText(&data, true), "For multiple patients JOV data is build based on the first one\r\n" + text);
}

TEST_F(JOVRoundTrip, RefusedSavesRaiseAndStoreNothing) {
    const qint64 alphasNote = NoteAt(kAlpha, 3261223.16);
    TJOVData alphas;
    alphas.SetUseEncounter(true);
    alphas.Save(alphasNote, kAlpha, true);
    const QString alphasVisit = RemoteCallText("QLWJOV GET VISIT", {alphasNote});

    // Each case takes a filled encounter and spoils one thing in it. A note number above 0 selects
    // the path that builds and sends the list by hand; 0 goes through Save.
    const struct {
        const char* what;
        std::function<void(TJOVData&)> spoil;
        qint64 note;
    } cases[] = {
        {"another patient's note", [](TJOVData&) {}, alphasNote},
        {"a parent visit of another patient", [&](TJOVData& d) { d.SetParent(alphasVisit); }, 0},
        {"an unknown provider", [](TJOVData& d) { d.Providers().AddProvider("99999", "NOBODY", true); }, 0},
    };
    // A time other than that of the visit just saved for Alpha. The rows are counted after that
    // good save, so only what the refused ones leave behind can change the sum.
    Encounter->SetDateTime(3261223.17);
    const int before = StoredRows();
    for (const auto& c : cases) {
        TJOVData bravos;
        Fill(bravos);
        c.spoil(bravos);
        // Only a secondary visit sends its note: the other patient's note goes as one.
        TStringList lines;
        EXPECT_THROW(
            {
                if (c.note > 0) {
                    CommentNumber = 1;
                    // The list is built without a current patient, and its third line is then
                    // replaced by one naming Bravo. This relies on the patient line being at index
                    // 2; if the order of the list changes, another line would be overwritten.
                    Patient = nullptr;
                    auto list = bravos.getJOVDataList();
                    list->SetStrings(2, "VST^PT^" + kBravo);
                    RemoteCall("QLWJOV SAVE", {*list, c.note, qint64(kTherapyClinic)});
                } else {
                    bravos.Save(0, kBravo, true);
                }
            },
            EBrokerError)
            << c.what;
        // The exception ends up in EXPECT_THROW and the loop goes on, so the current patient has
        // to be put back for the next case.
        Patient = &Alpha;
    }
    EXPECT_EQ(StoredRows(), before);
}

} // namespace

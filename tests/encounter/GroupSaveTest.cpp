// The editor for the whole group against halvod: one shared encounter replaces what each
// patient had, on each patient's own visit and note.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"

#include "controls/QLListBox.h"
#include "data/uCore.h"

#include <QPushButton>

namespace {

class GroupSave : public EditorSession {
protected:
    // A new group encounter, as the group note page starts one.
    static void NewGroupEncounter() {
        EncounterData().Clear();
        EncounterData().SetPatientName(QStringLiteral("Group of %1 Patients").arg(SelectedPatients.size()));
        ForAllPatients = true;
    }

    // The editor confirmed with Visit as the chosen visit type.
    static bool EditWithVisitType(const QString& Visit) {
        TModalWindowAnswers<TfrmEncounterFrame> answers({[Visit](TfrmEncounterFrame&) {
            const TJOVProc visitType = VisitTypeOf(Visit);
            EncounterVisitType().Assign(&visitType);
            frmVisitType->btnOK->click();
        }});
        return EditEncounter(EncounterData(), true);
    }

    static QStringList Starting(const QStringList& List, const QString& Prefix) {
        QStringList found;
        for (const QString& line : List)
            if (line.startsWith(Prefix))
                found += line.section(u'^', 0, 1);
        return found;
    }
};

TEST_F(GroupSave, EachPatientsOldVisitTypeAndProvidersGoBeforeTheSharedOnesComeOnHisOwnVisit) {
    TPatientData& alpha = AddGroupPatient(kAlpha);
    TPatientData& bravo = AddGroupPatient(kBravo);
    SaveEarlierEncounter(alpha, kIndividualVisit, {"10005^ZZDEMO,STUDENT"});
    SaveEarlierEncounter(bravo, QString(), {"10005^ZZDEMO,STUDENT"});
    NewGroupEncounter();
    const int mark = CallLogMark();

    ASSERT_TRUE(EditWithVisitType(kGroupVisit)) << Boxes.join('\n').toStdString();

    const QList<QStringList> saves = SaveListsSince(mark);
    ASSERT_EQ(saves.size(), 4);
    // Alpha: his visit type and his provider go, then the shared ones come.
    EXPECT_EQ(Starting(saves[0], "CPT"), QStringList{"CPT-^99213"});
    EXPECT_EQ(Starting(saves[0], "PRV"), QStringList{"PRV-^10005"});
    EXPECT_EQ(Starting(saves[1], "CPT"), QStringList{"CPT+^90853"});
    EXPECT_EQ(Starting(saves[1], "PRV"), QStringList{"PRV^10001"});
    // Bravo had a provider only: it goes all the same.
    EXPECT_EQ(Starting(saves[2], "PRV"), QStringList{"PRV-^10005"});
    EXPECT_EQ(Starting(saves[3], "CPT"), QStringList{"CPT+^90853"});
    EXPECT_EQ(Starting(saves[3], "PRV"), QStringList{"PRV^10001"});
    // Each list names its own patient and the patient's own inpatient flag.
    EXPECT_TRUE(saves[1].contains("VST^PT^" + kAlpha));
    EXPECT_TRUE(saves[3].contains("VST^PT^" + kBravo));
    EXPECT_TRUE(saves[1].first().startsWith("HDR^0^"));
    EXPECT_TRUE(saves[3].first().startsWith("HDR^1^"));

    for (TPatientData* patient : {&alpha, &bravo}) {
        const std::unique_ptr<TJOVData> held = Loaded(patient->PtNote.NoteIEN);
        EXPECT_EQ(held->VisitType().Code, QStringLiteral("90853")) << patient->Patient().DFN().toStdString();
        EXPECT_TRUE(held->Procedures().empty());
        EXPECT_EQ(held->Providers().ToQStringList(), QStringList{"PRV^10001^^^ZZDEMO,PROVIDER^1"});
        // His own record keeps his note and name.
        EXPECT_EQ(patient->JOVData->NoteIEN(), patient->PtNote.NoteIEN);
        EXPECT_EQ(patient->JOVData->PatientName(), patient->Patient().Name());
    }
    EXPECT_EQ(bravo.JOVData->Inpatient(), true);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM visits WHERE dfn = ?", {kBravo.toLongLong()}).toInt(), 1);
}

TEST_F(GroupSave, OnePatientsSkinTestsAndExamsNeverReachTheGroup) {
    TPatientData& alpha = AddGroupPatient(kAlpha);
    TPatientData& bravo = AddGroupPatient(kBravo);
    // Alpha's own encounter, edited alone before.
    Patient = &alpha.Patient();
    TJOVData& own = *alpha.JOVData;
    own.SetUseEncounter(true);
    own.Providers().AddProvider("10001", "ZZDEMO,PROVIDER", true);
    TStringList skins(true), exams(true);
    auto* skin = new TJOVSkin;
    skin->Code = "2011";
    skin->Narrative = "PPD";
    skins.AddObject("PPD", skin);
    auto* exam = new TJOVExams;
    exam->Code = "5011";
    exam->Narrative = "DEPRESSION SCREENING";
    exams.AddObject("exam", exam);
    own.SetSkinTests(skins, true);
    own.SetExams(exams, true);
    own.Save(alpha.PtNote.NoteIEN, kAlpha, true);
    Patient = nullptr;
    // The group edit starts from the first patient's encounter.
    own.CopyJOVData(EncounterData());
    EncounterData().SetPatientName(QStringLiteral("Group of 2 Patients"));
    ForAllPatients = true;
    const int mark = CallLogMark();

    ASSERT_TRUE(EditWithVisitType(kGroupVisit)) << Boxes.join('\n').toStdString();

    const QList<QStringList> saves = SaveListsSince(mark);
    for (const QStringList& list : saves) {
        EXPECT_TRUE(Starting(list, "SK+").isEmpty()) << list.join('\n').toStdString();
        EXPECT_TRUE(Starting(list, "XAM+").isEmpty()) << list.join('\n').toStdString();
    }
    // Alpha's own results are erased, as the group question warns; Bravo never gets them.
    ASSERT_FALSE(saves.isEmpty());
    EXPECT_EQ(Starting(saves[0], "SK-"), QStringList{"SK-^2011"});
    EXPECT_EQ(Starting(saves[0], "XAM-"), QStringList{"XAM-^5011"});
    EXPECT_TRUE(Loaded(alpha.PtNote.NoteIEN)->SkinTests().empty());
    EXPECT_TRUE(Loaded(bravo.PtNote.NoteIEN)->Exams().empty());
    EXPECT_FALSE(bravo.JOVSummary().contains("PPD"));
}

} // namespace

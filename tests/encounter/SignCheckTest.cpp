// The check of a note's encounter before signing, against halvod's prompt levels.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fJOVProvider.h"
#include "encounter/fVisitRelated.h"

#include "broker/BrokerError.h"
#include "common/MessageBox.h"
#include "controls/QLListBox.h"
#include "data/JOVSignCheck.h"
#include "data/rJOV.h"
#include "data/rServerDate.h"
#include "data/uCore.h"

#include <QPushButton>

namespace {

const QString kDescriptor = QStringLiteral("for ZZPATIENT,ALPHA");
const QString kCaption = QStringLiteral("Missing Encounter Information for ZZPATIENT,ALPHA");

// How a question looked: its icon and its number of buttons stand for the box's flags.
QString Kind(const TMessageDialog& Dialog) {
    // The names returned are the flag values added up: 3 for Yes/No/Cancel plus 48 for the warning
    // icon gives 51, 4 for Yes/No plus 48 gives 52, and 4 plus 32 for the question icon gives 36.
    // The icon alone would not tell 51 from 52, so the buttons are counted too.
    const TMessageBoxLayout warningYesNoCancel = MessageBoxLayout(MB_YESNOCANCEL | MB_ICONWARNING);
    const TMessageBoxLayout warningYesNo = MessageBoxLayout(MB_YESNO | MB_ICONWARNING);
    const TMessageBoxLayout questionYesNo = MessageBoxLayout(MB_YESNO | MB_ICONQUESTION);
    const int buttons = int(Dialog.Buttons().size());
    if (Dialog.DlgType() == warningYesNoCancel.DlgType && buttons == 3)
        return QStringLiteral("51");
    if (Dialog.DlgType() == warningYesNo.DlgType && buttons == 2)
        return QStringLiteral("52");
    if (Dialog.DlgType() == questionYesNo.DlgType && buttons == 2)
        return QStringLiteral("36");
    // A box of another shape gets a mark that no expected list contains, so it fails the
    // comparison instead of going unnoticed.
    return QStringLiteral("?");
}

class SignCheck : public EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        UsePatient(kAlpha);
        Encounter->SetStandAlone(true);
        // Message boxes do not wait for a user here. The title and text, the kind and the scripted
        // answer are handled in one place, and Boxes and Kinds grow by one entry per box.
        SetMessageDialogPresenter([this](TMessageDialog& Dialog) {
            Boxes += Dialog.windowTitle() + ": " + Dialog.Message();
            Kinds += Kind(Dialog);
            // Answers are used up in order. When none are left the box gets OK, which suits plain
            // notices such as "Document will not be signed."
            const int answer = Answers.isEmpty() ? int(mrOk) : Answers.takeFirst();
            return answer;
        });
    }

    // The group visit's encounter of a note not yet made: stand-alone, of the therapy title.
    static std::unique_ptr<TJOVData> Visit(QChar Category, bool Complete, qint64 Primary) {
        auto data = std::make_unique<TJOVData>();
        data->SetUseEncounter(true);
        data->SetVisitCategory(Category);
        data->SetNoteTitle(kTherapyTitle);
        data->Providers().AddProvider(QString::number(Primary), Primary == kProvider ? "ZZDEMO,PROVIDER" : "ZZDEMO,STUDENT",
                                      true);
        // Without this block the visit lacks a diagnosis, a visit type or procedure, and the
        // service connected answers. With it, none of the three is missing.
        if (Complete) {
            TStringList diagnoses(true);
            auto* diagnosis = new TJOVDiag;
            diagnosis->Code = "F32.9";
            diagnosis->Narrative = "Major depressive disorder, single episode";
            // The mark matters: a diagnosis that is merely secondary still counts as missing.
            diagnosis->Primary = true;
            diagnoses.AddObject(diagnosis->Code, diagnosis);
            data->SetDiagnoses(diagnoses, true);
            data->SetVisitType(VisitTypeOf(kGroupVisit));
            AnswerQuestions(*data);
        }
        return data;
    }
    // Alpha may answer service connection, military sexual trauma and combat.
    static void AnswerQuestions(TJOVData& Data) {
        Data.SetSCRelated(1);
        Data.SetMSTRelated(0);
        Data.SetCVRelated(0);
    }

    void TearDown() override {
        EditorSession::TearDown();
        if (FOtherUser)
            SignOnAs(QStringLiteral("ZZDEMO,PROVIDER"));
    }
    // Signed on as the nurse, who is no provider, with the group visit as the current encounter.
    void SignOnAsNurse() {
        // The flag is set before the sign-on, so that TearDown restores the usual user even if the
        // sign-on ends in an exception.
        FOtherUser = true;
        SignOnAs(QStringLiteral("ZZDEMO,NURSE"));
        Encounter->SetLocation(kTherapyClinic);
        Encounter->SetDateTime(VisitTime);
        Encounter->SetStandAlone(true);
    }

    // Answers still to be given to coming boxes, first one next. Kinds below keeps the mark of
    // each box already shown.
    QList<int> Answers;
    QStringList Kinds;

private:
    bool FOtherUser = false;
};

struct TLevelCase {
    int Level;
    // One mark per encounter below: "51", "52" or "36" when asked, "-" when not.
    QStringList Asked;
};

void PrintTo(const TLevelCase& Case, std::ostream* Os) {
    *Os << "level " << Case.Level;
}

// One encounter to try at each level. Primary 10001 is the user signed on, 10005 is somebody else.
struct TVisitKind {
    QChar Category;
    bool Complete;
    qint64 Primary;
};

// Missing data with the user primary or not, complete data likewise, and a historical visit,
// which needs nothing, likewise.
const TVisitKind kVisits[] = {
    {u'A', false, 10001}, {u'A', false, 10005}, {u'A', true, 10001},
    {u'A', true, 10005},  {u'E', false, 10001}, {u'E', false, 10005},
};

// The columns follow kVisits. At level 3, for instance, missing data is asked about with 51 when
// the user is primary and 52 when somebody else is, and complete data is not asked about. Level 5
// asks for all six visits, levels 6 and 7 for none, and the unlisted level 9 acts like level 0.
const TLevelCase kLevelCases[] = {
    {0, {"51", "-", "-", "-", "-", "-"}},   {1, {"51", "-", "36", "-", "-", "-"}},
    {2, {"51", "-", "36", "-", "36", "-"}}, {3, {"51", "52", "-", "-", "-", "-"}},
    {4, {"51", "52", "36", "36", "-", "-"}}, {5, {"51", "52", "36", "36", "36", "36"}},
    {6, {"-", "-", "-", "-", "-", "-"}},    {7, {"-", "-", "-", "-", "-", "-"}},
    {9, {"51", "-", "-", "-", "-", "-"}},
};

// The parameter is added in a class of its own, so that SignCheck itself can still be used by
// plain TEST_F tests.
class SignCheckLevels : public SignCheck, public ::testing::WithParamInterface<TLevelCase> {};

TEST_P(SignCheckLevels, AskWhenTheLevelSaysSo) {
    const TLevelCase& c = GetParam();
    SetLocationPrompt(kTherapyClinic, c.Level, false, kProvider);
    QStringList asked;
    for (const TVisitKind& kind : kVisits) {
        Kinds.clear();
        // The list is replaced for each visit, so a No left over from a visit that asked nothing
        // does not pile up for the next one.
        Answers = {mrNo};
        const std::unique_ptr<TJOVData> visit = Visit(kind.Category, kind.Complete, kind.Primary);
        // Answering No declines to enter data but not the signature, so the result is true whether
        // or not a question was asked.
        EXPECT_TRUE(OK2SignNote(*visit, kDescriptor));
        // Two boxes for one visit would give a mark such as "51,52", which no case expects, so a
        // repeated question shows up as a failure.
        asked += Kinds.isEmpty() ? QStringLiteral("-") : Kinds.join(u',');
    }
    EXPECT_EQ(asked, c.Asked);
}

INSTANTIATE_TEST_SUITE_P(PromptLevels, SignCheckLevels, ::testing::ValuesIn(kLevelCases));

TEST_F(SignCheck, TheQuestionNamesWhatIsMissing) {
    SetLocationPrompt(kTherapyClinic, 0, false, kProvider);
    Answers = {mrNo};
    EXPECT_TRUE(OK2SignNote(*Visit(u'A', false, kProvider), kDescriptor));
    // The three lines are the three things that Visit leaves out when Complete is false. The title
    // is made of a fixed text and the descriptor passed in.
    EXPECT_EQ(Boxes, QStringList{kCaption + ": This note title is marked to prompt for the following missing\r\n"
                                            "encounter information:\r\n  A diagnosis.\r\n  A visit type or procedure.\r\n"
                                            "  One or more service connected questions.\r\n\r\n"
                                            "Would you like to enter encounter information now?"});
}

TEST_F(SignCheck, CancelStopsTheSignature) {
    SetLocationPrompt(kTherapyClinic, 0, false, kProvider);
    Answers = {mrCancel};
    EXPECT_FALSE(OK2SignNote(*Visit(u'A', false, kProvider), kDescriptor));
    // The second box is the notice that signing was stopped. It takes the default OK because the
    // one scripted answer is used up. The size is asserted first since the next line reads the
    // second entry.
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes[1], kCaption + ": Document will not be signed.");
}

struct TNeededCase {
    const char* Name;
    // Applied to an incomplete visit whose primary provider is the user, so Needed is what is
    // still lacking after this one change.
    std::function<void(TJOVData&)> Change;
    tRequiredJOVDataTypes Needed;
};

TEST_F(SignCheck, WhatTheEncounterLacks) {
    using enum tRequiredJOVDataType;
    // Returns a function that adds the diagnosis later, when the case runs. The flag is captured
    // by value because the outer call has ended by then.
    const auto primaryDiagnosis = [](bool Primary) {
        return [Primary](TJOVData& Data) {
            TStringList diagnoses(true);
            auto* diagnosis = new TJOVDiag;
            diagnosis->Code = "F41.1";
            diagnosis->Narrative = "Generalized anxiety disorder";
            diagnosis->Primary = Primary;
            diagnoses.AddObject(diagnosis->Code, diagnosis);
            Data.SetDiagnoses(diagnoses, true);
        };
    };
    // The Item argument carries nothing but its type. Callers pass a null pointer that is never
    // dereferenced, and the type behind it is used to create a new object for each run.
    const auto item = [](auto* Item, const QString& Code, auto Set) {
        return [Item, Code, Set](TJOVData& Data) {
            TStringList items(true);
            auto* copy = new std::remove_pointer_t<decltype(Item)>;
            copy->Code = Code;
            copy->Narrative = "item " + Code;
            items.AddObject(Code, copy);
            (Data.*Set)(items, true);
        };
    };
    // Not every entry fills a gap: immunization 1011 also satisfies the need for a procedure,
    // while 1012 leaves all three gaps open. A visit type counts in place of a procedure.
    const TNeededCase cases[] = {
        {"nothing entered", [](TJOVData&) {}, ndDiag | ndProc | ndSC},
        {"a secondary diagnosis only", primaryDiagnosis(false), ndDiag | ndProc | ndSC},
        {"a primary diagnosis", primaryDiagnosis(true), ndProc | ndSC},
        {"a visit type", [](TJOVData& Data) { Data.SetVisitType(VisitTypeOf(kGroupVisit)); }, ndDiag | ndSC},
        {"an immunization that brings a procedure",
         item(static_cast<TJOVImm*>(nullptr), "1011", &TJOVData::SetImmunizations), ndDiag | ndSC},
        {"an immunization that does not", item(static_cast<TJOVImm*>(nullptr), "1012", &TJOVData::SetImmunizations),
         ndDiag | ndProc | ndSC},
        {"the questions answered", [](TJOVData& Data) { AnswerQuestions(Data); }, ndDiag | ndProc},
        {"combat unanswered but shipboard hazard answered",
         [](TJOVData& Data) {
             // Combat is left without an answer on purpose. The answer about shipboard hazard
             // takes its place, so the service connected questions no longer count as missing.
             Data.SetSCRelated(1);
             Data.SetMSTRelated(0);
             Data.SetSHADRelated(0);
         },
         ndDiag | ndProc},
        {"a historical visit", [](TJOVData& Data) { Data.SetVisitCategory(u'E'); }, {}},
        {"a visit of tomorrow", [](TJOVData& Data) { Data.SetDateTime(FetchServerToday() + 1.1); }, {}},
    };
    for (const TNeededCase& c : cases) {
        // Each case starts from a new visit, since the changes would otherwise add up from one
        // case to the next.
        const std::unique_ptr<TJOVData> visit = Visit(u'A', false, kProvider);
        c.Change(*visit);
        EXPECT_EQ(NeededJOVData(*visit), c.Needed) << c.Name;
    }
}

TEST_F(SignCheck, ATomorrowsEncounterAsksNothingAndIsNoEntry) {
    // Level 5 asks even about a historical visit, so an empty Boxes list shows that the future
    // date outweighs the level.
    SetLocationPrompt(kTherapyClinic, 5, false, kProvider);
    const std::unique_ptr<TJOVData> visit = Visit(u'A', false, kProvider);
    visit->SetDateTime(FetchServerToday() + 1.1);
    EXPECT_TRUE(OK2SignNote(*visit, kDescriptor));
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_FALSE(EncounterEntryAllowed(*visit));
}

// The note's encounter is loaded from halvod: a note without one needs everything.
class SignCheckOfNote : public SignCheck, public ::testing::WithParamInterface<int> {
protected:
    // The editor gets the visit type, a diagnosis and the answers, and is confirmed; or cancelled.
    static TModalWindowAnswers<TfrmEncounterFrame>::TAnswer EditorAnswer(bool Confirm) {
        // The flag is captured by value because the returned function runs later, when the editor
        // opens.
        return [Confirm](TfrmEncounterFrame&) {
            if (!Confirm) {
                frmVisitType->btnCancel->click();
                return;
            }
            const TJOVProc visitType = VisitTypeOf(kGroupVisit);
            EncounterVisitType().Assign(&visitType);
            // Checking the first line of the section adds one diagnosis, the one counted after the
            // save.
            frmDiagnoses->lbxSection->SetChecked(0, true);
            // Answered on the page's questions, which the editor stores.
            TJOVData answers;
            AnswerQuestions(answers);
            frmVisitType->fraVisitRelated->InitRelated(answers);
            frmVisitType->btnOK->click();
        };
    }
};

TEST_P(SignCheckOfNote, YesWithTheEditorConfirmedAsksAgainOnlyWhereTheLevelStillAsks) {
    const int level = GetParam();
    SetLocationPrompt(kTherapyClinic, level, false, kProvider);
    TPatientData& alpha = AddGroupPatient(kAlpha);
    // Levels 0 and 3 ask just about missing data, and the editor has filled that in. Levels 1, 2,
    // 4 and 5 also ask the user who is primary about complete data, so the question comes back and
    // needs the second answer.
    const bool asksAgain = level != 0 && level != 3;
    Answers = asksAgain ? QList<int>{mrYes, mrNo} : QList<int>{mrYes};
    TModalWindowAnswers<TfrmEncounterFrame> editor({EditorAnswer(true)});

    EXPECT_TRUE(CheckEncounterForSigning(nullptr, alpha.PtNote.NoteIEN, kDescriptor));

    EXPECT_EQ(Boxes.size(), asksAgain ? 2 : 1) << Boxes.join("\n|").toStdString();
    // One opening of the editor even where the question came twice, because the second answer is
    // No.
    EXPECT_EQ(editor.Shown(), 1);
    // Read back from halvod rather than from the editor's data, so the test covers the save as
    // well.
    const std::unique_ptr<TJOVData> held = Loaded(alpha.PtNote.NoteIEN);
    EXPECT_EQ(held->VisitType().Code, QStringLiteral("90853"));
    EXPECT_EQ(held->Diagnoses().size(), 1u);
}

// Levels 6 and 7 are left out because they ask nothing, so there would be no Yes to give.
INSTANTIATE_TEST_SUITE_P(PromptLevels, SignCheckOfNote, ::testing::Values(0, 1, 2, 3, 4, 5));

// Declared with TEST_F although the fixture takes a parameter, so GetParam() has no value here and
// the level is set by hand. The same holds for the two tests after it.
TEST_F(SignCheckOfNote, YesThenCancelAsksAgainAndNoSavesTheProviderChosen) {
    SetLocationPrompt(kTherapyClinic, 2, false, 0);
    // With no location default and no encounter provider, the signed-on user is the one candidate
    // left, and Yes in the provider dialog makes 10001 primary.
    Encounter->SetProvider(0);
    TPatientData& alpha = AddGroupPatient(kAlpha);
    Answers = {mrYes, mrNo};
    TModalWindowAnswers<TfrmJOVProvider> provider({[](TfrmJOVProvider& Dialog) { Dialog.btnYes->click(); }});
    TModalWindowAnswers<TfrmEncounterFrame> editor({EditorAnswer(false)});
    // The mark is taken after the setup, so that just the saves made by the check itself are
    // counted.
    const int mark = CallLogMark();

    EXPECT_TRUE(CheckEncounterForSigning(nullptr, alpha.PtNote.NoteIEN, kDescriptor));

    EXPECT_EQ(Boxes.size(), 2);
    const QList<QStringList> saves = SaveListsSince(mark);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_TRUE(saves[0].contains("PRV^10001^^^ZZDEMO,PROVIDER^1")) << saves[0].join('\n').toStdString();
    // Although the editor was cancelled and the second question answered No, the chosen provider
    // has reached halvod.
    EXPECT_EQ(Loaded(alpha.PtNote.NoteIEN)->Providers().ToQStringList(), QStringList{"PRV^10001^^^ZZDEMO,PROVIDER^1"});
}

TEST_F(SignCheckOfNote, YesWithoutAnyProviderEndsWithMissingProviderAndSigningGoesOn) {
    SignOnAsNurse();
    // Level 3 is used because it also asks when the user is not the primary provider. Without that
    // first question there would be no Yes and no provider to look for.
    SetLocationPrompt(kTherapyClinic, 3, false, 0);
    Encounter->SetProvider(0);
    TPatientData& alpha = AddGroupPatient(kAlpha);
    Answers = {mrYes};
    const auto cancel = [](TfrmJOVProvider& Dialog) { Dialog.btnNo->click(); };
    TModalWindowAnswers<TfrmJOVProvider> provider({cancel, cancel});

    // The result is still true: failing to name a provider ends the entry of encounter data, not
    // the signature.
    EXPECT_TRUE(CheckEncounterForSigning(nullptr, alpha.PtNote.NoteIEN, kDescriptor));

    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes[1], QStringLiteral("Missing Provider: The provider responsible for this encounter must be entered "
                                       "before encounter information may be entered."));
}

TEST_F(SignCheckOfNote, ARefusedSaveOfTheProviderChosenRaises) {
    SetLocationPrompt(kTherapyClinic, 2, false, 0);
    Encounter->SetProvider(0);
    TPatientData& alpha = AddGroupPatient(kAlpha);
    Answers = {mrNo};
    TModalWindowAnswers<TfrmJOVProvider> provider({[](TfrmJOVProvider& Dialog) { Dialog.btnYes->click(); }});
    // Armed directly before the check, after the setup calls, so that the error meets the save of
    // the chosen provider. The check must let it reach the caller as an exception instead of
    // reporting that signing may go on.
    FaultNext(QStringLiteral("QLWJOV SAVE"), QStringLiteral("ERROR"));
    EXPECT_THROW(CheckEncounterForSigning(nullptr, alpha.PtNote.NoteIEN, kDescriptor), EBrokerError);
}

} // namespace

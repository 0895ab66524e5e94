// The primary-provider question against halvod's providers and default providers.
#include "EditorSession.h"

#include "encounter/fJOVProvider.h"

#include "controls/QLComboBox.h"
#include "data/User.h"
#include "data/uCore.h"

#include <QPushButton>

namespace {

enum class TAnswer { Yes, No, Cancel };

struct TProviderCase {
    // Answers and Questions run in step, one entry for each dialog the case expects. A provider
    // number of 0 means none is set. StillMissing is the expected return value of
    // EnsurePrimaryProvider, and an empty Primary means that no provider may end up marked as
    // primary.
    const char* Name;
    const char* SignedOnAs;
    qint64 EncounterProvider;
    qint64 LocationDefault;
    std::vector<TAnswer> Answers;
    QStringList Questions;
    bool StillMissing;
    QString Primary;
};

void PrintTo(const TProviderCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The test hands over the name as "\r\nZZPATIENT,A&LPHA". The expected question has "for " after
// the line break and no ampersand.
const QString kFor = QStringLiteral("\r\nfor ZZPATIENT,ALPHA?");

const TProviderCase kProviderCases[] = {
    {"the default provider first, then the user", "ZZDEMO,PROVIDER", 0, 10005,
     {TAnswer::No, TAnswer::Yes},
     {"Is ZZDEMO,STUDENT the Primary Provider for this Encounter" + kFor,
      "Are You, ZZDEMO,PROVIDER, the Primary Provider for this Encounter" + kFor},
     false, "PRV^10001^^^ZZDEMO,PROVIDER^1"},
    {"the default provider taken", "ZZDEMO,PROVIDER", 0, 10005,
     {TAnswer::Yes},
     {"Is ZZDEMO,STUDENT the Primary Provider for this Encounter" + kFor},
     false, "PRV^10005^^^ZZDEMO,STUDENT^1"},
    {"the same person is asked about once", "ZZDEMO,NURSE", 10001, 0,
     {TAnswer::No},
     {"Is ZZDEMO,PROVIDER the Primary Provider for this Encounter" + kFor},
     true, ""},
    {"only the user", "ZZDEMO,PROVIDER", 0, 0,
     {TAnswer::Yes},
     {"Are You, ZZDEMO,PROVIDER, the Primary Provider for this Encounter" + kFor},
     false, "PRV^10001^^^ZZDEMO,PROVIDER^1"},
    {"nobody to ask about: choosing is cancelled", "ZZDEMO,NURSE", 0, 0,
     {TAnswer::Cancel},
     {"Please Select the Primary Provider for this Encounter."},
     true, ""},
};

class PrimaryProvider : public EditorSession, public ::testing::WithParamInterface<TProviderCase> {
protected:
    // Provider 10005 is active just for the length of a test. The sign-on goes back to
    // ZZDEMO,PROVIDER whatever the case used, because the test body signs on only when its user
    // differs from that one.
    void TearDown() override {
        SetProviderActive(10005, false);
        EditorSession::TearDown();
        SignOnAs(QStringLiteral("ZZDEMO,PROVIDER"));
    }
};

TEST_P(PrimaryProvider, AsksAboutTheCandidatesInTurn) {
    const TProviderCase& c = GetParam();
    if (c.SignedOnAs != QStringLiteral("ZZDEMO,PROVIDER"))
        SignOnAs(QString::fromLatin1(c.SignedOnAs));
    SetProviderActive(10005, true);
    SetLocationPrompt(kTherapyClinic, 1, false, c.LocationDefault);
    UsePatient(kAlpha);
    Encounter->SetLocation(kTherapyClinic);
    Encounter->SetDateTime(kVisitTime);
    Encounter->SetProvider(c.EncounterProvider);
    TJOVData data;
    data.SetUseEncounter(true);

    QStringList questions;
    // The functions are built before the call because the dialogs are modal and are answered while
    // EnsurePrimaryProvider is still running. The loop variable is captured by value since it is
    // gone by then, while the question list is shared by reference.
    std::vector<TModalWindowAnswers<TfrmJOVProvider>::TAnswer> answers;
    for (const TAnswer answer : c.Answers)
        answers.push_back([&questions, answer](TfrmJOVProvider& Dialog) {
            questions += Dialog.Question();
            // Cancel uses the same button as No. In the last case, where nobody is proposed, btnNo
            // is what ends the dialog.
            QPushButton* button = answer == TAnswer::Yes ? Dialog.btnYes : Dialog.btnNo;
            button->click();
        });
    TModalWindowAnswers<TfrmJOVProvider> dialogs(std::move(answers));

    EXPECT_EQ(EnsurePrimaryProvider(data.Providers(), data, QStringLiteral("\r\nZZPATIENT,A&LPHA")), c.StillMissing);
    EXPECT_EQ(questions, c.Questions);
    EXPECT_EQ(dialogs.Shown(), int(c.Answers.size()));
    // The index is negative when no provider is primary, so it is tested before it is used and
    // compared as an empty string.
    const int primary = data.Providers().PrimaryIdx();
    EXPECT_EQ(primary < 0 ? QString() : data.Providers()[primary], c.Primary);
}

INSTANTIATE_TEST_SUITE_P(Candidates, PrimaryProvider, ::testing::ValuesIn(kProviderCases));

} // namespace

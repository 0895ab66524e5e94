// The diagnoses page's rules that need no display and no server.
#include "encounter/uDiagnoses.h"

#include "data/JOVItems.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

// The text starts after a "#" and the blanks behind it, and ends before a parenthesis. In "A #B
// (x" both cuts apply and "B " is left, with its last blank kept. A parenthesis at the very start
// cuts nothing.
TEST(DiagnosisRules, TheSearchTextOfANarrative) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"#  Low back pain (SCT 279039007)", "Low back pain "},
        {"Asthma (SCT 195967001)", "Asthma "},
        {"(SCT 1) first", "(SCT 1) first"},
        {"Illness, unspecified", "Illness, unspecified"},
        {"A #B (x", "B "},
    };
    for (const auto& [narrative, expected] : cases)
        EXPECT_EQ(SearchTextOfNarrative(narrative), expected) << narrative.toStdString();
}

// One match is enough. The concept row has another code, F32.9, but its number 66344007 also
// stands in the first problem's narrative. For text, the problem's words before the parenthesis
// must lie within the diagnosis, which may go on longer.
TEST(DiagnosisRules, ADiagnosisIsOnTheProblemListByCodeConceptOrText) {
    const QStringList problems = {"F33.1^Major depressive disorder, recurrent (SCT 66344007)^F33.1^^7001^10D",
                                  "799.9^Ill-defined condition^799.9^^7002^ICD"};
    const std::vector<std::tuple<const char*, QString, QString, bool>> cases = {
        {"code within the problem's code", "F33.1", "Something else", true},
        {"concept within the narrative", "F32.9", "Depression (SNOMED CT 66344007)", true},
        {"text before the parenthesis", "F32.9", "Major depressive disorder, recurrent, severe", true},
        {"text of a problem without SNOMED CT", "R69", "Ill-defined condition of the knee", true},
        {"none of them", "F41.1", "Generalized anxiety disorder", false},
        {"an empty code matches no problem", "", "Generalized anxiety disorder", false},
    };
    for (const auto& [what, code, narrative, expected] : cases) {
        TJOVDiag item;
        item.Code = code;
        item.Narrative = narrative;
        EXPECT_EQ(IsOnProblemList(item, problems), expected) << what;
    }
}

// The third piece of a grid row is compared in two ways: it contains the new code, as with F32.9,
// or the new narrative contains it, as with "X".
TEST(DiagnosisRules, ARedundantDiagnosisByTheGridsNarrativeColumn) {
    const QStringList grid = {"^Primary^Major depressive disorder (F32.9)", "Add^Secondary^"};
    EXPECT_TRUE(IsRedundantDiagnosis(grid, "F32.9", "Anything"));
    EXPECT_TRUE(IsRedundantDiagnosis(grid, "X", "Major depressive disorder (F32.9) again"));
    EXPECT_FALSE(IsRedundantDiagnosis(grid, "F41.1", "Generalized anxiety disorder")) << "an empty column never";
}

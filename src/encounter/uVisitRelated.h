#pragma once

#include "data/rJOV.h"

#include <array>

// The rules of the "Visit Related To" questions, without the boxes: each question is a pair of
// Yes and No boxes, each checked or not and enabled or not. An answer is 1 yes, 0 no, -1 none.
enum TRelatedQuestion { rqSC, rqAO, rqIR, rqEC, rqMST, rqHNC, rqCV, rqSHD, rqVR, kRelatedQuestionCount };

using TRelatedAnswers = std::array<int, kRelatedQuestionCount>;

struct TRelatedBox {
    bool Checked = false;
    bool Enabled = true;
};

struct TRelatedPair {
    TRelatedBox Yes, No;
};

class TVisitRelatedRules {
public:
    // Each pair but VR enabled by its Allow flag; the rules then run.
    void InitAllow(const TSCConditions& SCCond);
    // Every answer set, VR only with the extra exposure question; then CV starts at Yes when it
    // may be answered and has no answer.
    void InitRelated(const TRelatedAnswers& Answers);
    // What the questions read; VR is -1 without the extra exposure question.
    TRelatedAnswers Related() const;

    // The user changed a box: a checked box unchecks its partner, SC Yes clears and disables
    // the exposures, an exposure Yes makes SC No.
    void BoxClicked(TRelatedQuestion Question, bool Yes, bool Checked);
    // 1 when Yes is enabled and checked, 0 when No is (No wins), else -1.
    int Answer(TRelatedQuestion Question) const;
    // Nothing while the Yes box is disabled.
    void SetAnswer(TRelatedQuestion Question, int Value);
    // Every pair unanswered.
    void CleanUp();
    // Group mode: no question can be answered.
    void DisableAll();

    const TRelatedPair& Pair(TRelatedQuestion Question) const { return FPairs[Question]; }

private:
    bool Allowed(TRelatedQuestion Question) const;
    void EnableByAllow(TRelatedQuestion Question);
    void ApplyRules();

    TSCConditions FSCCond;
    std::array<TRelatedPair, kRelatedQuestionCount> FPairs;
};

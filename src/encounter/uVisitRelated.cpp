/*
 * Keeps the Yes and No boxes of the visit questions consistent with the allow flags and with each
 * other. InitAllow stores the flags and must come before InitRelated, since an answer for a
 * disabled pair is dropped. Changes to answers end in ApplyRules, which works out the enabled
 * boxes again and keeps SC Yes and an exposure Yes apart. DisableAll skips that step, so a later
 * change can enable boxes again.
 */
#include "uVisitRelated.h"

#include "common/ProgramSettings.h"

namespace {

constexpr std::array<TRelatedQuestion, 3> kExposures = {rqAO, rqIR, rqEC};

} // namespace

bool TVisitRelatedRules::Allowed(TRelatedQuestion Question) const {
    switch (Question) {
    case rqSC:
        return FSCCond.SCAllow;
    case rqAO:
        return FSCCond.AOAllow;
    case rqIR:
        return FSCCond.IRAllow;
    case rqEC:
        return FSCCond.ECAllow;
    case rqMST:
        return FSCCond.MSTAllow;
    case rqHNC:
        return FSCCond.HNCAllow;
    case rqCV:
        return FSCCond.CVAllow;
    case rqSHD:
        return FSCCond.SHDAllow;
    case rqVR:
    case kRelatedQuestionCount:
        break;
    }
    return FSCCond.VRAllow;
}

void TVisitRelatedRules::EnableByAllow(TRelatedQuestion Question) {
    FPairs[Question].Yes.Enabled = FPairs[Question].No.Enabled = Allowed(Question);
}

void TVisitRelatedRules::InitAllow(const TSCConditions& SCCond) {
    FSCCond = SCCond;
    for (TRelatedQuestion q : {rqSC, rqAO, rqIR, rqEC, rqMST, rqHNC, rqCV, rqSHD})
        EnableByAllow(q);
    ApplyRules();
}

void TVisitRelatedRules::InitRelated(const TRelatedAnswers& Answers) {
    // SC comes first in the enum, so SC Yes wins over stored exposures: with SC 1 and AO 1, AO is
    // already disabled when its turn comes and stays unanswered.
    for (int q = rqSC; q < rqVR; ++q)
        SetAnswer(TRelatedQuestion(q), Answers[q]);
    if (ExtraExposureQuestion)
        SetAnswer(rqVR, Answers[rqVR]);
    if (FSCCond.CVAllow && Answers[rqCV] == -1)
        BoxClicked(rqCV, true, true);
}

TRelatedAnswers TVisitRelatedRules::Related() const {
    TRelatedAnswers answers;
    for (int q = 0; q < kRelatedQuestionCount; ++q)
        answers[q] = Answer(TRelatedQuestion(q));
    // The VR boxes start enabled and are not set by the flags without the extra question, so the
    // answer is forced here.
    if (!ExtraExposureQuestion)
        answers[rqVR] = -1;
    return answers;
}

void TVisitRelatedRules::BoxClicked(TRelatedQuestion Question, bool Yes, bool Checked) {
    TRelatedPair& pair = FPairs[Question];
    (Yes ? pair.Yes : pair.No).Checked = Checked;
    if (Checked)
        (Yes ? pair.No : pair.Yes).Checked = false;
    ApplyRules();
}

int TVisitRelatedRules::Answer(TRelatedQuestion Question) const {
    const TRelatedPair& pair = FPairs[Question];
    if (pair.No.Enabled && pair.No.Checked)
        return 0;
    if (pair.Yes.Enabled && pair.Yes.Checked)
        return 1;
    return -1;
}

void TVisitRelatedRules::SetAnswer(TRelatedQuestion Question, int Value) {
    TRelatedPair& pair = FPairs[Question];
    if (!pair.Yes.Enabled)
        return;
    // A value other than 0 or 1, such as -1, clears both boxes.
    pair.Yes.Checked = Value == 1;
    pair.No.Checked = Value == 0;
    ApplyRules();
}

// All at once: one pair at a time, an exposure still at yes would set SC to no again.
void TVisitRelatedRules::CleanUp() {
    for (TRelatedPair& pair : FPairs)
        pair.Yes.Checked = pair.No.Checked = false;
    ApplyRules();
}

void TVisitRelatedRules::DisableAll() {
    for (TRelatedPair& pair : FPairs)
        pair.Yes.Enabled = pair.No.Enabled = false;
}

void TVisitRelatedRules::ApplyRules() {
    if (FPairs[rqSC].Yes.Checked) {
        // Each inner pair is Checked, then Enabled. Clearing the answers here also makes the
        // exposure test below false, so SC Yes survives.
        for (TRelatedQuestion q : kExposures)
            FPairs[q] = {{false, false}, {false, false}};
    } else {
        for (TRelatedQuestion q : {rqSC, rqAO, rqIR, rqEC})
            EnableByAllow(q);
    }
    for (TRelatedQuestion q : {rqMST, rqHNC, rqCV})
        EnableByAllow(q);
    if (ExtraExposureQuestion)
        EnableByAllow(rqVR);
    bool exposure = false;
    for (TRelatedQuestion q : kExposures)
        exposure = exposure || FPairs[q].Yes.Checked;
    // Runs after every change, so unchecking SC No while AO is Yes puts the No back. Without
    // SCAllow, SC is left alone.
    if (exposure && FSCCond.SCAllow) {
        FPairs[rqSC].Yes.Checked = false;
        FPairs[rqSC].No.Checked = true;
    }
}

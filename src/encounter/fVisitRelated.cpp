#include "fVisitRelated.h"

#include "access/managers/KW508StaticText.h"
#include "common/ProgramSettings.h"
#include "common/ScreenReader.h"
#include "controls/QLCheckBox.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Code becomes part of the object names, so "SC" gives chkSCYes, chkSCNo and stxtSCDisabled. The
// tags are stored as the boxes' "Tag" property. Caption may end in blanks; they are trimmed where
// a screen reader text is made of it.
struct TQuestionRow {
    TRelatedQuestion Question;
    const char* Code;
    int YesTag, NoTag;
    const char* Caption;
};

// Shown in this order; the answers keep TRelatedQuestion's.
constexpr std::array<TQuestionRow, kRelatedQuestionCount> kQuestionRows = {{
    {rqSC, "SC", 1, 11, "Service Connected Condition   "},
    {rqCV, "CV", 7, 17, "Combat Vet (Combat Related)    "},
    {rqAO, "AO", 2, 12, "Agent Orange Exposure   "},
    {rqIR, "IR", 3, 13, "Ionizing Radiation Exposure    "},
    {rqEC, "EC", 4, 14, "Southwest Asia Conditions     "},
    {rqSHD, "SHD", 8, 18, "Shipboard Hazard and Defense   "},
    {rqMST, "MST", 5, 15, "MST    "},
    {rqHNC, "HNC", 6, 16, "Head and/or Neck Cancer   "},
    {rqVR, "VR", 19, 20, "Camp Verrow"},
}};

// setChecked does not emit clicked, so showing a state never comes back into FRules as an answer.
void SetBox(TQLCheckBox* Box, const TRelatedBox& State) {
    Box->setChecked(State.Checked);
    Box->setEnabled(State.Enabled);
}

} // namespace

TfraVisitRelated::TfraVisitRelated(QWidget* Parent) : QWidget(Parent), FGroup(new QGroupBox(this)) {
    setObjectName(QStringLiteral("fraVisitRelated"));
    setFocusPolicy(Qt::NoFocus);
    FGroup->setObjectName(QStringLiteral("gbVisitRelated"));
    FGroup->setTitle(QStringLiteral("Visit Related To"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(FGroup);
    auto* gp = new QGridLayout(FGroup);
    auto* lblYes = new QLabel(QStringLiteral("Yes"), FGroup);
    lblYes->setObjectName(QStringLiteral("lblYes"));
    auto* lblNo = new QLabel(QStringLiteral("No"), FGroup);
    lblNo->setObjectName(QStringLiteral("lblNo"));
    gp->addWidget(lblYes, 0, 0);
    gp->addWidget(lblNo, 0, 1);
    int line = 1;
    for (const TQuestionRow& q : kQuestionRows) {
        // Rows are stored by question and not by line on the page, which lets Show use one index
        // for both FRows and the rules' pairs.
        TRow& row = FRows[q.Question];
        row.Caption = QString::fromLatin1(q.Caption);
        row.Yes = new TQLCheckBox(FGroup);
        row.No = new TQLCheckBox(FGroup);
        row.Yes->setObjectName(QStringLiteral("chk%1Yes").arg(QLatin1String(q.Code)));
        row.No->setObjectName(QStringLiteral("chk%1No").arg(QLatin1String(q.Code)));
        row.Yes->setProperty("Tag", q.YesTag);
        row.No->setProperty("Tag", q.NoTag);
        row.No->SetCaption(row.Caption);
        // The Yes box shows no caption of its own; a screen reader still names its question.
        row.Yes->setAccessibleName(row.Caption.trimmed() + QStringLiteral(" Yes"));
        row.DisabledLabel = new TKW508StaticText(FGroup);
        row.DisabledLabel->setObjectName(QStringLiteral("stxt%1Disabled").arg(QLatin1String(q.Code)));
        row.DisabledLabel->SetCaption(row.Caption.trimmed() + QStringLiteral(" disabled"));
        row.DisabledLabel->hide();
        gp->addWidget(row.Yes, line, 0);
        gp->addWidget(row.No, line, 1);
        gp->addWidget(row.DisabledLabel, line, 2);
        // The boxes of a hidden question are still created, so the loops over FRows meet no null
        // pointers and its answer still passes through the rules.
        const bool visible = q.Question != rqVR || ExtraExposureQuestion;
        row.Yes->setVisible(visible);
        row.No->setVisible(visible);
        for (bool yes : {true, false}) {
            TQLCheckBox* box = yes ? row.Yes : row.No;
            // The question and the side are captured by value because the lambda outlives the
            // loop. The rules get the click first; Show then corrects the boxes to what they
            // decided, which may differ from what was clicked.
            connect(box, &QAbstractButton::clicked, this, [this, q = q.Question, yes](bool Checked) {
                FRules.BoxClicked(q, yes, Checked);
                Show();
            });
        }
        ++line;
    }
    Show();
}

void TfraVisitRelated::InitAllow(const TSCConditions& SCCond) {
    FRules.InitAllow(SCCond);
    Show();
}

void TfraVisitRelated::InitRelated(const TJOVData& JOVData) {
    // The values are taken by position, so they must follow the order of TRelatedQuestion and not
    // that of kQuestionRows, where CV comes second.
    InitRelated({JOVData.SCRelated(), JOVData.AORelated(), JOVData.IRRelated(), JOVData.ECRelated(),
                 JOVData.MSTRelated(), JOVData.HNCRelated(), JOVData.CVRelated(), JOVData.SHADRelated(),
                 JOVData.VRRelated()});
}

void TfraVisitRelated::InitRelated(const TRelatedAnswers& Answers) {
    FRules.InitRelated(Answers);
    Show();
}

// Writes the nine answers by question index, whether or not a question is enabled or visible.
void TfraVisitRelated::GetRelated(TJOVData& JOVData) const {
    const TRelatedAnswers a = FRules.Related();
    JOVData.SetSCRelated(a[rqSC]);
    JOVData.SetAORelated(a[rqAO]);
    JOVData.SetIRRelated(a[rqIR]);
    JOVData.SetECRelated(a[rqEC]);
    JOVData.SetMSTRelated(a[rqMST]);
    JOVData.SetHNCRelated(a[rqHNC]);
    JOVData.SetCVRelated(a[rqCV]);
    JOVData.SetSHADRelated(a[rqSHD]);
    JOVData.SetVRRelated(a[rqVR]);
}

void TfraVisitRelated::CleanUp() {
    FRules.CleanUp();
    Show();
}

void TfraVisitRelated::DisableAll() {
    FRules.DisableAll();
    Show();
}

void TfraVisitRelated::setFontSize(int aNewSize) {
    QFont f = font();
    f.setPointSize(aNewSize);
    setFont(f);
    for (const TRow& row : FRows) {
        row.Yes->setFont(f);
        row.No->setFont(f);
    }
    update();
}

// With a line height of 16 the formula gives 21 * 11 + 6 = 237; the layout's own minimum wins when
// it is larger.
int TfraVisitRelated::getMinHeight() const {
    constexpr int kRows = 10;
    // The group box and its grid add margins of their own: never less than the shown rows need.
    return std::max((StandardLineHeight() + 5) * (kRows + 1) + 6, minimumSizeHint().height());
}

// Goes through each question, not just the clicked one, so that a change the rules make to another
// pair shows too.
void TfraVisitRelated::Show() {
    for (int q = 0; q < kRelatedQuestionCount; ++q) {
        const TRelatedPair& pair = FRules.Pair(TRelatedQuestion(q));
        SetBox(FRows[q].Yes, pair.Yes);
        SetBox(FRows[q].No, pair.No);
    }
    if (ScreenReaderActive())
        ShowDisabledCaptions();
}

// A disabled box is skipped by the focus, so a screen reader would never name its question.
void TfraVisitRelated::ShowDisabledCaptions() {
    for (TRow& row : FRows) {
        const bool stand = !row.No->isEnabled() && !row.No->isHidden();
        // The No box gives up its caption so that the question is not there twice; row.Caption
        // keeps the text for when the box is enabled again.
        row.No->SetCaption(stand ? QString() : row.Caption);
        row.DisabledLabel->setVisible(stand);
    }
}

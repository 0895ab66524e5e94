// The "Visit Related To" questions clicked as a user would, offscreen: what the nine answers
// read afterwards.
#include "support/QtPrinters.h"

#include "access/managers/KW508StaticText.h"
#include "common/ScreenReader.h"
#include "controls/QLCheckBox.h"
#include "data/JOVData.h"
#include "encounter/fVisitRelated.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A starting point in which each question may be answered. The tests then switch off the one they
// are about.
TSCConditions AllAllowed() {
    TSCConditions c;
    c.SCAllow = c.AOAllow = c.IRAllow = c.ECAllow = c.MSTAllow = c.HNCAllow = c.CVAllow = c.SHDAllow = true;
    return c;
}

struct TClick {
    TRelatedQuestion Question;
    bool Yes;
};

// In Expected, -1 stands for no answer, 0 for no and 1 for yes.
struct TClickCase {
    const char* What;
    TSCConditions Allow;
    std::vector<TClick> Clicks;
    TRelatedAnswers Expected; // SC, AO, IR, EC, MST, HNC, CV, SHD, VR
};

// A real mouse event at the middle of the box, not a call that sets its state. A disabled box
// therefore ignores it, which the cases with a question not allowed depend on.
void Click(TfraVisitRelated& Frame, const TClick& C) {
    TQLCheckBox* box = C.Yes ? Frame.YesBox(C.Question) : Frame.NoBox(C.Question);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
}

} // namespace

TEST(VisitRelated, ClicksGiveTheNineAnswers) {
    TSCConditions noSC = AllAllowed();
    noSC.SCAllow = false;
    TSCConditions noMST = AllAllowed();
    noMST.MSTAllow = false;
    // Clicking the same yes twice takes the answer back. After two clicks on SC yes, SC reads -1
    // again and the following no for AO counts as 0. A single IR yes sets IR to 1 and also SC to
    // 0, but where SC is not allowed it stays at -1.
    const std::vector<TClickCase> cases = {
        {"nothing clicked", AllAllowed(), {}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"each a yes or a no", AllAllowed(),
         {{rqSC, false}, {rqAO, false}, {rqIR, false}, {rqEC, true}, {rqMST, true}, {rqHNC, false}, {rqCV, true},
          {rqSHD, false}},
         {0, 0, 0, 1, 1, 0, 1, 0, -1}},
        {"SC yes clears the exposures", AllAllowed(), {{rqAO, false}, {rqIR, false}, {rqSC, true}},
         {1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"SC yes taken back frees them", AllAllowed(), {{rqSC, true}, {rqSC, true}, {rqAO, false}},
         {-1, 0, -1, -1, -1, -1, -1, -1, -1}},
        {"an exposure yes makes SC no", AllAllowed(), {{rqIR, true}}, {0, -1, 1, -1, -1, -1, -1, -1, -1}},
        {"... unless SC may not be answered", noSC, {{rqIR, true}, {rqSC, true}},
         {-1, -1, 1, -1, -1, -1, -1, -1, -1}},
        {"a no after a yes", AllAllowed(), {{rqHNC, true}, {rqHNC, false}}, {-1, -1, -1, -1, -1, 0, -1, -1, -1}},
        {"a question not allowed takes no click", noMST, {{rqMST, true}}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"the hidden question stays unanswered", AllAllowed(), {{rqVR, true}}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const TClickCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A new frame for each case, so that no click carries over. It is shown before the clicks,
        // which are sent to visible boxes.
        TfraVisitRelated frame;
        frame.show();
        frame.InitAllow(c.Allow);
        for (const TClick& click : c.Clicks)
            Click(frame, click);
        EXPECT_EQ(frame.GetRelated(), c.Expected);
    }
}

TEST(VisitRelated, StoredAnswersComeBackAndCVStartsAtYes) {
    TfraVisitRelated frame;
    frame.show();
    TSCConditions allow = AllAllowed();
    // HNC gets a stored yes below but is not allowed here, so it has to read -1. CV gets no stored
    // answer and reads 1.
    allow.HNCAllow = false;
    frame.InitAllow(allow);
    TJOVData data;
    data.SetSCRelated(0);
    data.SetAORelated(1);
    data.SetHNCRelated(1);
    frame.InitRelated(data);
    EXPECT_EQ(frame.GetRelated(), (TRelatedAnswers{0, 1, -1, -1, -1, -1, 1, -1, -1}))
        << "a question not allowed reads -1; CV without an answer starts at yes";

    // The other form of GetRelated writes the answers into the encounter data, including the CV
    // yes that was never stored.
    TJOVData back;
    frame.GetRelated(back);
    EXPECT_EQ(back.AORelated(), 1);
    EXPECT_EQ(back.CVRelated(), 1);

    frame.CleanUp();
    EXPECT_EQ(frame.GetRelated(), (TRelatedAnswers{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // SC yes shuts out AO, IR and EC, so their stored 1 reads -1. MST, CV and SHD keep their 0,
    // which means that CV starts at yes only when it has no answer. The last value belongs to the
    // hidden question and is dropped.
    frame.InitRelated(TRelatedAnswers{1, 1, 1, 1, 0, -1, 0, 0, 1});
    EXPECT_EQ(frame.GetRelated(), (TRelatedAnswers{1, -1, -1, -1, 0, -1, 0, 0, -1}))
        << "SC yes first leaves the exposures unanswerable";
    frame.DisableAll();
    EXPECT_EQ(frame.GetRelated(), (TRelatedAnswers{-1, -1, -1, -1, -1, -1, -1, -1, -1})) << "group mode";
}

TEST(VisitRelated, AScreenReaderHearsADisabledQuestion) {
    // The decision is made before the frame is built and applies beyond this frame, which is why
    // the test withdraws it at the end.
    SetScreenReaderDecision(true);
    TfraVisitRelated frame;
    frame.show();
    TSCConditions allow = AllAllowed();
    allow.MSTAllow = false;
    frame.InitAllow(allow);
    EXPECT_TRUE(frame.DisabledCaption(rqMST)->isVisible());
    EXPECT_EQ(frame.DisabledCaption(rqMST)->Caption(), "MST disabled");
    EXPECT_TRUE(frame.DisabledCaption(rqMST)->TabStop()) << "a static text the Tab key reaches";
    // While the question is disabled its box has no caption, so the text is carried by the static
    // text alone.
    EXPECT_EQ(frame.NoBox(rqMST)->Caption(), QString());
    EXPECT_FALSE(frame.DisabledCaption(rqSC)->isVisible());
    // SC yes disables the exposure questions, so AO gets its static text while the frame is in
    // use, not just at InitAllow. The second click takes the yes back, and the box must regain its
    // caption with the trailing blanks.
    Click(frame, {rqSC, true});
    EXPECT_TRUE(frame.DisabledCaption(rqAO)->isVisible());
    Click(frame, {rqSC, true});
    EXPECT_FALSE(frame.DisabledCaption(rqAO)->isVisible());
    EXPECT_EQ(frame.NoBox(rqAO)->Caption(), "Agent Orange Exposure   ");
    // Without this, tests that run later in the same process would keep the forced screen reader
    // setting.
    SetScreenReaderDecision(std::nullopt);
}

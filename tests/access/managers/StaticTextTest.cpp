/*
 * Checks a static text control and the labels chained to it: when its tab stop is decided, which
 * frame edges a box in the chain draws, how the captions join into one text, and which controls
 * are freed with which. The tab stop and edge tests run from tables with one named case per row,
 * while the chain tests share a fixture that links one text to three labels. The screen reader
 * decision outlives a single test, so the tab stop fixture clears it again after each case.
 */
#include "access/managers/KW508StaticText.h"
#include "common/ScreenReader.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TTabStopCase {
    const char* Name;
    bool ReaderRuns;
    // Empty means SetTabStop isn't called before the control gets a parent. A value is set first
    // and must win over the screen reader's answer.
    std::optional<bool> SetBeforeParent;
    bool TabStop;
};

const TTabStopCase TabStopCases[] = {
    {"no screen reader: never a tab stop", false, std::nullopt, false},
    {"a screen reader: a tab stop", true, std::nullopt, true},
    {"set off before it has a parent, it stays off", true, false, false},
    {"set on before it has a parent, it stays on", false, true, true},
};

class StaticTextTabStop : public ::testing::TestWithParam<TTabStopCase> {
protected:
    // Cleared in the destructor so that it also happens when a case fails, and the next test
    // starts without a forced decision.
    ~StaticTextTabStop() override { SetScreenReaderDecision(std::nullopt); }
};

TEST_P(StaticTextTabStop, IsDecidedWhenTheControlFirstGetsAParent) {
    const TTabStopCase& c = GetParam();
    SetScreenReaderDecision(c.ReaderRuns);
    QWidget form;
    // Made without a parent, so that a value can be set before setParent, the moment at which the
    // default is chosen.
    auto* text = new TKW508StaticText;
    if (c.SetBeforeParent)
        text->SetTabStop(*c.SetBeforeParent);
    text->setParent(&form);
    EXPECT_EQ(text->TabStop(), c.TabStop) << c.Name;
    // This one gets its parent in the constructor, which leaves no time to set a value first, so
    // the reader alone decides. In the last row the first control is a tab stop and this one is
    // not.
    auto* built = new TKW508StaticText(&form);
    EXPECT_EQ(built->TabStop(), c.ReaderRuns) << "created on its parent";
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticTextTabStop, ::testing::ValuesIn(TabStopCases));

struct TEdgeCase {
    const char* Name;
    // Own, Previous and Next share the parent's coordinates, while Edges are relative to Own: a
    // box at x 110 that is 50 wide has its right edge at x 49. In the third row the next box spans
    // x 10 to 59, so the bottom is drawn from 0 to 10 and from 59 to 99.
    QRect Own;
    std::optional<QRect> Previous;
    std::optional<QRect> Next;
    std::vector<QLine> Edges;
};

// Left and right edges first, then top, then bottom; a line is 100 x 20 unless said.
const TEdgeCase EdgeCases[] = {
    {"alone: the full frame", {0, 0, 100, 20}, std::nullopt, std::nullopt,
     {{0, 0, 0, 19}, {99, 0, 99, 19}, {0, 0, 99, 0}, {0, 19, 99, 19}}},
    {"a next line on the same line: no bottom edge", {0, 0, 100, 20}, std::nullopt, QRect(110, 0, 50, 20),
     {{0, 0, 0, 19}, {99, 0, 99, 19}, {0, 0, 99, 0}}},
    {"a shorter next line below: the bottom beside it", {0, 0, 100, 20}, std::nullopt, QRect(10, 20, 50, 20),
     {{0, 0, 0, 19}, {99, 0, 99, 19}, {0, 0, 99, 0}, {0, 19, 10, 19}, {59, 19, 99, 19}}},
    {"a wider previous line above: no top edge", {10, 20, 50, 20}, QRect(0, 0, 100, 20), std::nullopt,
     {{0, 0, 0, 19}, {49, 0, 49, 19}, {0, 19, 49, 19}}},
    {"a previous line beside it: the full top", {110, 0, 50, 20}, QRect(0, 0, 100, 20), std::nullopt,
     {{0, 0, 0, 19}, {49, 0, 49, 19}, {0, 0, 49, 0}, {0, 19, 49, 19}}},
};

class ChainEdges : public ::testing::TestWithParam<TEdgeCase> {};

TEST_P(ChainEdges, LeaveTheSharedPartsToTheOtherLine) {
    const TEdgeCase& c = GetParam();
    EXPECT_EQ(ChainFrameEdges(c.Own, c.Previous, c.Next), c.Edges) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainEdges, ::testing::ValuesIn(EdgeCases));

class StaticTextChain : public ::testing::Test {
protected:
    StaticTextChain() : text(new TKW508StaticText(&form)) {
        text->SetCaption(QStringLiteral("Select from one"));
        for (const char* line : {"of the", "following", "items:"}) {
            auto* label = new TKW508ChainedLabel(&form);
            label->SetCaption(QString::fromLatin1(line));
            labels.append(label);
        }
        // Linked from front to back, so the text heads the chain and labels[2] ends it.
        text->SetNextLabel(labels[0]);
        labels[0]->SetNextLabel(labels[1]);
        labels[1]->SetNextLabel(labels[2]);
    }

    // Declared before the text, since members are built in this order and the text needs the form
    // as its parent.
    QWidget form;
    TKW508StaticText* text;
    // A QPointer turns null when its label is deleted, so the tests can ask about freed labels
    // without touching them.
    QList<QPointer<TKW508ChainedLabel>> labels;
};

TEST_F(StaticTextChain, GivesTheWholeChainAsOneText) {
    EXPECT_EQ(text->ChainText(), QStringLiteral("Select from one of the following items:"));
    EXPECT_EQ(text->accessibleName(), text->ChainText());
}

TEST_F(StaticTextChain, FreeingALabelInTheMiddleFreesTheLabelsAfterIt) {
    // The label before the gap stays and becomes the end of the chain, and the accessible name
    // shrinks to what is left without a further call.
    delete labels[1].data();
    EXPECT_TRUE(labels[0]);
    EXPECT_FALSE(labels[2]);
    EXPECT_EQ(labels[0]->NextLabel(), nullptr);
    EXPECT_EQ(text->accessibleName(), QStringLiteral("Select from one of the"));
}

TEST_F(StaticTextChain, ANewNextLabelFreesTheLabelsBeforeIt) {
    // Links the text straight to the last label, which takes labels[0] and labels[1] out of the
    // chain.
    text->SetNextLabel(labels[2]);
    EXPECT_FALSE(labels[0]);
    EXPECT_FALSE(labels[1]);
    EXPECT_EQ(labels[2]->PreviousLabel(), text);
    EXPECT_EQ(text->ChainText(), QStringLiteral("Select from one items:"));
}

TEST_F(StaticTextChain, GoesWithItsStaticText) {
    delete text;
    for (const auto& label : labels)
        EXPECT_FALSE(label);
}

TEST(StaticText, ResizesToANewCaptionOnly) {
    QWidget form;
    auto* text = new TKW508StaticText(&form);
    text->SetCaption(QStringLiteral("No questions apply"));
    // Compared with a shorter text, so the check doesn't depend on the exact margins.
    EXPECT_GT(text->width(), text->fontMetrics().horizontalAdvance(QStringLiteral("No questions")));
    // A size the caption would not give, so that a second resize would show.
    text->resize(300, 50);
    text->SetCaption(QStringLiteral("No questions apply"));
    EXPECT_EQ(text->size(), QSize(300, 50)) << "the same caption again";
}

TEST(StaticText, ARenamedControlShowingItsOldNameShowsTheNewOne) {
    QWidget form;
    auto* text = new TKW508StaticText(&form);
    // Old name and caption are both empty here, which must not count as a caption that shows the
    // name.
    text->setObjectName(QStringLiteral("KW508StaticText1"));
    EXPECT_EQ(text->Caption(), QString()) << "named for the first time, it keeps its text";
    text->SetCaption(QStringLiteral("KW508StaticText1"));
    text->setObjectName(QStringLiteral("lblStatus"));
    EXPECT_EQ(text->Caption(), QStringLiteral("lblStatus"));
    // From here the caption differs from the name, so the next rename must leave it alone.
    text->SetCaption(QStringLiteral("Ready"));
    text->setObjectName(QStringLiteral("lblState"));
    EXPECT_EQ(text->Caption(), QStringLiteral("Ready"));
}

} // namespace

/*
 * Checks several small layout and input helpers that don't depend on each other: number lists as
 * text, hiding tool tips, scaling controls with their panel, a label that sizes itself, and key
 * handling in click panels and radio groups. The widgets are real Qt widgets, and where keys are
 * sent the window is shown and activated first, since focus depends on it. Sizes are set before
 * the call or event that records them, so the order of the steps matters in the scaling tests.
 */
#include "support/QtPrinters.h"

#include "controls/HideOtherHints.h"
#include "controls/IntListText.h"
#include "controls/KeyClickPanel.h"
#include "controls/QLAlignButton.h"
#include "controls/QLAutoPanel.h"
#include "controls/QLOffsetLabel.h"
#include "controls/SizeRatio.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct IntListCase {
    const char* Text;
    // Limits how many values are kept, so a limit of 1 leaves just the 3 of "3,0,-2, 5".
    int MaxCount;
    bool AllowNegative;
    QList<int> Values;
};

class IntList : public ::testing::TestWithParam<IntListCase> {};

TEST_P(IntList, KeepsThePositiveAndOptionallyTheNegativeValues) {
    const IntListCase& c = GetParam();
    // Zero is dropped in both modes, and so are pieces that are no number, such as x or the blank
    // after a last comma. The order of the rest is kept.
    const QList<int> values = TextToIntList(QString::fromUtf8(c.Text), c.MaxCount, c.AllowNegative);
    EXPECT_EQ(values, c.Values);
    // Writing the values out and reading them again must give the same list.
    EXPECT_EQ(TextToIntList(IntListToText(values), c.MaxCount, c.AllowNegative), values);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntList,
                         ::testing::Values(IntListCase{"3,0,-2, 5", 40, false, {3, 5}},
                                           IntListCase{"3,0,-2, 5", 40, true, {3, -2, 5}},
                                           IntListCase{"3,0,-2, 5", 1, true, {3}},
                                           IntListCase{"x, 4 ,", 40, false, {4}}, IntListCase{"", 40, true, {}}));

TEST(HideOtherHints, OneSavedSetAndRestoringNothingChangesNothing) {
    QWidget form;
    form.setToolTip(QStringLiteral("form"));
    auto* edit = new QLineEdit(&form);
    edit->setToolTip(QStringLiteral("first"));
    HideOtherHints(false, &form);
    EXPECT_EQ(edit->toolTip(), QString());
    edit->setToolTip(QStringLiteral("second"));
    // Hiding again saves the hints as they are now in place of the first set. The edit's new hint
    // is kept, but the form's was already blank, so its first text is gone for good.
    HideOtherHints(false, &form);
    HideOtherHints(true, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("second"));
    EXPECT_EQ(form.toolTip(), QString());
    form.setToolTip(QStringLiteral("new"));
    // Nothing is saved any more, so this must leave the new hint alone.
    HideOtherHints(true, nullptr);
    EXPECT_EQ(form.toolTip(), QStringLiteral("new"));
    EXPECT_FALSE(OtherHintsHidden());
}

TEST(SizeRatio, EdgesRoundHalfToEven) {
    TSizeRatio ratio;
    ASSERT_TRUE(RatioOf(QRect(5, 5, 5, 5), QSize(20, 20), ratio));
    // 5 of 20 is a quarter. A quarter of 10 is 2.5 and rounds to 2, while a quarter of 30 is 7.5
    // and rounds to 8; the even neighbour wins both times.
    EXPECT_EQ(BoundsAt(ratio, QSize(10, 10), QRect(), false), QRect(2, 2, 2, 2));
    // With the last argument true only the position is scaled and the size comes from the given
    // rectangle.
    EXPECT_EQ(BoundsAt(ratio, QSize(30, 30), QRect(0, 0, 9, 9), true), QRect(8, 8, 9, 9));
    // A parent without width has no ratio to give, so the call reports failure.
    EXPECT_FALSE(RatioOf(QRect(0, 0, 1, 1), QSize(0, 10), ratio));
}

TEST(QLAutoPanel, DoubleTheSizeDoublesTheControlsWhileLabelsOnlyMove) {
    TQLAutoPanel panel(nullptr);
    // Without a frame the area for the children is the full 200 by 100, and the factor is exactly
    // 2.
    panel.setFrameStyle(QFrame::NoFrame);
    panel.resize(200, 100);
    auto* edit = new QLineEdit(&panel);
    edit->setGeometry(10, 10, 50, 20);
    auto* label = new QLabel(QStringLiteral("Name"), &panel);
    label->setGeometry(10, 40, 40, 15);
    auto* group = new QGroupBox(&panel);
    group->setGeometry(100, 10, 80, 80);
    auto* inside = new QLineEdit(group);
    inside->setGeometry(5, 20, 60, 20);
    // Takes the present geometry as the basis for scaling, so the children must be in place before
    // this and the resize must come after it.
    panel.Loaded();
    panel.resize(400, 200);
    // Qt holds back the resize event of a hidden widget until it is shown, so the children are
    // checked only after this.
    panel.show();
    EXPECT_EQ(edit->geometry(), QRect(20, 20, 100, 40));
    EXPECT_EQ(label->geometry(), QRect(20, 80, 40, 15));
    EXPECT_EQ(group->geometry(), QRect(200, 20, 160, 160));
    // Children of the group are scaled too, relative to the group and not to the panel.
    EXPECT_EQ(inside->geometry(), QRect(10, 40, 120, 40));
}

TEST(QLOffsetLabel, SizesItselfToItsTextAndOffsets) {
    TQLOffsetLabel label;
    label.move(7, 9);
    label.SetHorzOffset(4);
    label.SetVertOffset(3);
    label.SetCaption(QStringLiteral("<b>&Plain</b>"));
    // Measures the caption as plain text on one line, so the tags and the ampersand count as
    // characters.
    const QRect text =
        label.fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                         Qt::TextExpandTabs | Qt::TextSingleLine, QStringLiteral("<b>&Plain</b>"));
    EXPECT_EQ(label.size(), QSize(text.width() + 4, text.height() + 3));
    EXPECT_EQ(label.pos(), QPoint(7, 9));
}

TEST(KeyClickPanel, EnterAndSpaceClickIt) {
    QWidget window;
    auto* panel = new TKeyClickPanel(&window);
    auto* button = new TQLAlignSpeedButton(panel);
    int resized = 0;
    button->OnResize = [&](QObject*) { ++resized; };
    window.show();
    // Focus takes effect only in the active window, and the panel has to have it for the keys
    // below.
    QApplication::setActiveWindow(&window);
    button->resize(30, 20);
    // One report from being shown and one from the resize to 30 by 20.
    EXPECT_EQ(resized, 2);
    int clicks = 0;
    panel->OnClick = [&](QObject* Sender) {
        EXPECT_EQ(Sender, panel);
        ++clicks;
    };
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Return);
    QTest::keyClick(panel, Qt::Key_Space);
    QTest::keyClick(panel, Qt::Key_A);
    // Return and Space count; the letter A does not.
    EXPECT_EQ(clicks, 2);
}

TEST(KeyClickRadioGroup, ATabStopOnlyWhileEmptyAndEnterChoosesTheFirstItem) {
    QWidget window;
    auto* group = new TKeyClickRadioGroup(&window);
    group->SetItems({QStringLiteral("Yes"), QStringLiteral("No")});
    int clicks = 0;
    group->OnClick = [&](QObject*) { ++clicks; };
    window.show();
    QApplication::setActiveWindow(&window);
    // Nothing is chosen yet, so the group itself must be reachable by Tab.
    EXPECT_EQ(group->focusPolicy(), Qt::StrongFocus);
    group->Button(1)->setFocus();
    QTest::keyClick(group->Button(1), Qt::Key_Return);
    // Return chooses the first item although the second has the focus, and the focus moves along
    // with the choice.
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), group->Button(0));
    EXPECT_EQ(group->focusPolicy(), Qt::NoFocus);
    // Clearing the choice makes the group a tab stop again; disabling it ends that even while it
    // is empty.
    group->SetItemIndex(-1);
    EXPECT_EQ(group->focusPolicy(), Qt::StrongFocus);
    group->setEnabled(false);
    EXPECT_EQ(group->focusPolicy(), Qt::NoFocus);
}

} // namespace

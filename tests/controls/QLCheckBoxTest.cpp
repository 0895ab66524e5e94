/*
 * Tests the check box from its rules up to the widget. Two parameterized suites check plain
 * functions, one giving the next state and one naming the glyph for a look, without creating a
 * box. The remaining tests use real TQLCheckBox widgets and cover image indexes, groups, clicks
 * and keys, and the controls a box enables. Tests that send mouse or key input show the window
 * first.
 */
#include "support/QtPrinters.h"

#include "controls/CheckBoxState.h"
#include "controls/QLCheckBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// --- clicks ----------------------------------------------------------------------------------

struct NextCase {
    // When true, grayed comes between unchecked and checked; when false, between checked and
    // unchecked.
    bool GrayedToChecked;
    // When false, grayed is never entered, but a box that is already grayed still moves on as
    // GrayedToChecked says.
    bool AllowGrayed;
    TCheckBoxState From;
    TCheckBoxState To;
};

class CheckBoxNextState : public ::testing::TestWithParam<NextCase> {};

TEST_P(CheckBoxNextState, FollowsTheGrayedOrder) {
    const NextCase& c = GetParam();
    EXPECT_EQ(NextCheckState(c.From, c.AllowGrayed, c.GrayedToChecked), c.To);
}

// All twelve combinations of the two flags and three states are listed, so a change to the order
// shows up here whichever branch it touches.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBoxNextState,
    ::testing::Values(NextCase{true, true, cbUnchecked, cbGrayed}, NextCase{true, true, cbGrayed, cbChecked},
                      NextCase{true, true, cbChecked, cbUnchecked}, NextCase{true, false, cbUnchecked, cbChecked},
                      NextCase{true, false, cbGrayed, cbChecked}, NextCase{true, false, cbChecked, cbUnchecked},
                      NextCase{false, true, cbUnchecked, cbChecked}, NextCase{false, true, cbChecked, cbGrayed},
                      NextCase{false, true, cbGrayed, cbUnchecked}, NextCase{false, false, cbChecked, cbUnchecked},
                      NextCase{false, false, cbGrayed, cbUnchecked}, NextCase{false, false, cbUnchecked, cbChecked}));

// --- glyphs ----------------------------------------------------------------------------------

struct GlyphCase {
    TCheckBoxLook Look;
    // Asks for the black variant, whose name has the prefix BLACK_.
    bool Black;
    const char* Name;
};

class CheckBoxGlyphChoice : public ::testing::TestWithParam<GlyphCase> {};

// The name is found in two steps: the look is reduced to a glyph kind, then the kind and the black
// flag give the name. Different looks may share a kind.
TEST_P(CheckBoxGlyphChoice, NamesTheGlyphOfTheLook) {
    const GlyphCase& c = GetParam();
    EXPECT_EQ(CheckBoxGlyphName(CheckBoxGlyphKind(c.Look), c.Black), QString::fromUtf8(c.Name));
}

// Builds a look with the common defaults, so a case spells out only what differs. The grayed style
// comes last and needs Flat and Radio to be given as well.
TCheckBoxLook Look(TCheckBoxState State, bool Enabled, bool Flat = false, bool Radio = false,
                   TGrayedStyle Grayed = TGrayedStyle::gsNormal) {
    return TCheckBoxLook{State, Enabled, Flat, Radio, Grayed};
}

// Some looks fall together. A disabled blue question mark uses the ordinary disabled question
// mark, and a grayed radio button shows as unchecked. Black turns an enabled checked box into the
// flat glyph even though Flat is false, while a disabled one keeps its own glyph.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBoxGlyphChoice,
    ::testing::Values(GlyphCase{Look(cbUnchecked, true), false, "QLCB_UNCHECKED"},
                      GlyphCase{Look(cbChecked, true, true), false, "QLLB_FLAT_CHECKED"},
                      GlyphCase{Look(cbGrayed, true, true), false, "QLLB_FLAT_GRAYED"},
                      GlyphCase{Look(cbGrayed, true, false, false, TGrayedStyle::gsQuestionMark), false,
                                "QLCB_QUESTIONMARK"},
                      GlyphCase{Look(cbGrayed, false, false, false, TGrayedStyle::gsBlueQuestionMark), false,
                                "QLCB_DISABLED_QUESTIONMARK"},
                      GlyphCase{Look(cbGrayed, false), false, "QLCB_DISABLED_GRAYED"},
                      GlyphCase{Look(cbChecked, true, false, true), false, "QLCB_RADIO_CHECKED"},
                      GlyphCase{Look(cbGrayed, false, false, true), false, "QLCB_RADIO_DISABLED_UNCHECKED"},
                      GlyphCase{Look(cbChecked, true), true, "BLACK_QLLB_FLAT_CHECKED"},
                      GlyphCase{Look(cbChecked, false), true, "BLACK_QLCB_DISABLED_CHECKED"}));

// --- the box ---------------------------------------------------------------------------------

TEST(QLCheckBox, ImageIndexesTextKeepsUnsetFieldsEmpty) {
    TQLCheckBox box;
    EXPECT_EQ(box.ImageIndexes(), QString());
    // Filling all six fields first shows which ones the next text touches. "1,,2" sets the first
    // and third and unsets the second, and the three fields it does not mention keep their 7.
    box.SetImageIndexes(QStringLiteral("7,7,7,7,7,7"));
    box.SetImageIndexes(QStringLiteral("1,,2"));
    EXPECT_EQ(box.ImageIndexes(), QStringLiteral("1,,2,7,7,7"));
    box.SetImageIndexes(QString());
    // The x is not a number, so its field ends up unset, and the seventh value has no field to go
    // to and is dropped.
    box.SetImageIndexes(QStringLiteral("1,,2,x,,,9"));
    EXPECT_EQ(box.ImageIndexes(), QStringLiteral("1,,2,,,"));
}

TEST(QLCheckBox, AnImageBeyondTheListFallsBackToTheGlyph) {
    TQLCheckBox box;
    TImageList images;
    QPixmap picture(10, 10);
    picture.fill(Qt::red);
    images.Add(picture);
    box.SetImageList(&images);
    // The list holds a single picture, so 0 is the only index that can be used. The other lookups
    // below give -1, which means no image, and the box then draws its glyph.
    box.SetImageIndexes(QStringLiteral("0,,5"));
    box.SetState(cbChecked);
    EXPECT_EQ(box.CustomImages().ImageFor(box.State(), true), 0);
    EXPECT_EQ(box.CustomImages().ImageFor(cbUnchecked, true), -1);
    EXPECT_EQ(box.CustomImages().ImageFor(cbChecked, false), -1);
}

TEST(QLCheckBox, AGroupWithoutNoneKeepsOneBoxChecked) {
    QWidget parent;
    auto* first = new TQLCheckBox(&parent);
    auto* second = new TQLCheckBox(&parent);
    auto* other = new TQLCheckBox(&parent);
    // The third box stays out of the group, so its state must not be affected by the other two.
    for (TQLCheckBox* box : {first, second})
        box->SetGroupIndex(1);
    // Set on one box, the rule applies to the group, so the second box reports it too.
    first->SetAllowAllUnchecked(false);
    EXPECT_FALSE(second->AllowAllUnchecked());
    other->setChecked(true);
    first->setChecked(true);
    // Refused, because it would leave the group with nothing checked. Checking the second box is
    // the way to uncheck the first.
    first->setChecked(false);
    EXPECT_TRUE(first->isChecked());
    second->setChecked(true);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(other->isChecked());
}

TEST(QLCheckBox, ClicksAndSpaceToggleInTheGrayedOrder) {
    QWidget window;
    auto* box = new TQLCheckBox(&window);
    box->SetCaption(QStringLiteral("&Allergies"));
    box->SetAutoSize(true);
    box->SetAllowGrayed(true);
    window.show();
    box->setFocus();
    // The point is two pixels from the right edge, on the caption rather than the box, and must
    // still count as a click. With GrayedToChecked on by default, the first step from unchecked is
    // grayed.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 2, box->height() / 2));
    EXPECT_EQ(box->State(), cbGrayed);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->State(), cbChecked);
    // Reversing the order in mid-cycle takes effect at once: checked now goes to grayed instead of
    // unchecked.
    box->SetGrayedToChecked(false);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->State(), cbGrayed);
    // The ampersand marks the shortcut and is not drawn, so the caption is measured without it.
    // The width must exceed that to leave room for the box.
    EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("Allergies")));
}

// Qt shows grayed only as a tristate box; grayed set by code must not let clicks gray it.
TEST(QLCheckBox, GrayedSetByCodeKeepsClicksToTwoStates) {
    QWidget window;
    auto* box = new TQLCheckBox(&window);
    box->SetCaption(QStringLiteral("Add to Problem list"));
    box->SetAutoSize(true);
    window.show();
    box->SetState(cbGrayed);
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_FALSE(box->AllowGrayed());
    std::vector<TCheckBoxState> states;
    // Three clicks are needed: the first leaves grayed, the second unchecks, and only the third
    // would show grayed again if clicks had become three-state.
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 2, box->height() / 2));
        states.push_back(box->State());
    }
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked}));
    EXPECT_FALSE(box->AllowGrayed());
}

TEST(QLCheckBox, TheAssociateIsEnabledOnlyWhileChecked) {
    QWidget parent;
    auto* box = new TQLCheckBox(&parent);
    auto* panel = new QFrame(&parent);
    auto* edit = new QLineEdit(panel);
    auto* label = new QLabel(QStringLiteral("Dose"), panel);
    // The box is unchecked, so the edit inside the panel is disabled at once. The label and the
    // panel itself stay enabled.
    box->SetAssociate(panel);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(panel->isEnabled());
    box->setChecked(true);
    EXPECT_TRUE(edit->isEnabled());
    // The box does not own its associate. It has to forget the deleted panel, or the next state
    // change would reach into freed memory.
    delete panel;
    box->setChecked(false);
    EXPECT_EQ(box->Associate(), nullptr);
}

} // namespace

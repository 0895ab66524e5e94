/*
 * Checks how a colour scheme is derived from a palette, how fixed colours are mapped through such
 * a scheme, and how a scheme is applied to a tree of widgets. Hand-built palettes go through
 * ColorSchemeOf once to make three constants, so the expected colours do not depend on the
 * desktop's own theme. The mapping test and the tree test only read these shared schemes.
 */
#include "common/AccessibleColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QPalette SchemePalette(QColor window, QColor text, QColor button, QColor tipText, QColor tipBase, QColor grey,
                       QColor highlightedText = Qt::yellow) {
    QPalette p;
    p.setColor(QPalette::Base, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ToolTipText, tipText);
    p.setColor(QPalette::ToolTipBase, tipBase);
    p.setColor(QPalette::HighlightedText, highlightedText);
    // The calls above write their role in every colour group, so the disabled text has to be set
    // after Text; the other way round it would be overwritten by the plain text colour.
    p.setColor(QPalette::Disabled, QPalette::Text, grey);
    return p;
}

const QColor Cream(0xFF, 0xFB, 0xF0);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Navy(0x00, 0x00, 0x80);

// Constants at namespace scope are initialised in the order they are defined, so Cream has to stay
// above the schemes built from it.
const TColorScheme Standard = ColorSchemeOf(SchemePalette(Qt::white, Qt::black, Qt::lightGray, Qt::black, Cream, Qt::gray));
const TColorScheme Black = ColorSchemeOf(SchemePalette(Qt::black, Qt::white, Qt::black, Qt::yellow, Qt::darkBlue, Qt::green));
const TColorScheme White = ColorSchemeOf(SchemePalette(Qt::white, Qt::black, Qt::white, Qt::black, Qt::white, Qt::darkGray));

} // namespace

TEST(AccessibleColors, TheSchemeIsRecognisedFromThePalette) {
    EXPECT_TRUE(Standard.Standard);
    EXPECT_TRUE(Black.Black && !Black.Standard && !Black.White);
    EXPECT_TRUE(White.White && !White.Standard); // white tips: not the standard scheme
    EXPECT_EQ(Black.MaroonReplacement, QColor(Qt::green));
    // Grey and text are both white here, so the highlighted text colour, cyan, is expected
    // instead. In Black the grey is green against white text, and green itself is used.
    const TColorScheme greyAsText = ColorSchemeOf(SchemePalette(Qt::black, Qt::white, Qt::black, Qt::white, Qt::black, Qt::white, Qt::cyan));
    EXPECT_EQ(greyAsText.MaroonReplacement, QColor(Qt::cyan)); // grey text that is no different from text
}

TEST(AccessibleColors, FixedColoursTakeTheirHighContrastStandIns) {
    struct Case {
        const TColorScheme* scheme;
        QColor in, out;
    };
    const Case cases[] = {
        {&Standard, Qt::black, Qt::black},
        {&Standard, Maroon, Maroon},
        {&Black, Qt::black, Qt::white},       // the text colour
        {&Black, Qt::white, Qt::black},       // the window colour
        {&Black, Cream, Qt::darkBlue},        // the tip background
        {&Black, Maroon, Qt::green},
        {&Black, Qt::blue, Qt::cyan},
        {&Black, Qt::red, Qt::red},
        {&White, Qt::darkGray, QColor(0x80, 0x80, 0x80)}, // the grey text colour
        {&White, Qt::blue, Qt::blue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessibleColor(c.in, *c.scheme), c.out) << c.in.name().toStdString();
}

namespace {

struct BlackModeLabel : QLabel, IQLBlackColorModeCompatible {
    using QLabel::QLabel;
    void SetBlackColorMode(bool value) override { blackMode = value; }
    bool blackMode = false;
};

} // namespace

TEST(AccessibleColors, TheTreeTakesTheSchemeAndBlackModeControlsLookAfterTheirOwn) {
    QWidget form;
    QPalette white = form.palette();
    white.setColor(form.backgroundRole(), Qt::white);
    white.setColor(form.foregroundRole(), Qt::black);
    form.setPalette(white);
    auto* edit = new QLineEdit(&form);
    auto* readOnly = new QLineEdit(&form);
    readOnly->setReadOnly(true);
    auto* blackMode = new BlackModeLabel(&form);
    // This edit's parent is the label, not the form, so it shows whether the walk goes on below a
    // control that handles black mode itself.
    auto* editInBlackMode = new QLineEdit(blackMode);

    UpdateColorsForAccessibility(&form, false, Standard);
    EXPECT_EQ(form.palette().color(form.backgroundRole()), QColor(Qt::white));

    UpdateColorsForAccessibility(&form, true, Black);
    EXPECT_EQ(form.palette().color(form.backgroundRole()), QColor(Qt::black));
    EXPECT_EQ(form.palette().color(form.foregroundRole()), QColor(Qt::white));
    EXPECT_EQ(edit->palette().color(edit->backgroundRole()), Navy);
    // Only the editable line gets the navy background; a read-only one has to stay distinguishable
    // from it.
    EXPECT_NE(readOnly->palette().color(readOnly->backgroundRole()), Navy);
    EXPECT_TRUE(blackMode->blackMode);
    EXPECT_NE(editInBlackMode->palette().color(editInBlackMode->backgroundRole()), Navy);
}

/*
 * Checks fitting rectangles into an area, two ways of rescaling a form to the main window's font,
 * and the font helpers. The scaling tests share a fixture with a 16 point main window and an 8
 * point form of 200 by 120. Expected sizes come from its W and H, which scale a design value
 * between those two fonts, so no pixel metrics of a particular font are written into the tests.
 * The main form is global state, so whoever sets it has to clear it again.
 */
#include "common/FontHelpers.h"
#include "common/FormScaling.h"

#include "platform/AlignLayout.h"
#include "platform/Form.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

QFont WithSize(QFont font, int points) {
    font.setPointSize(points);
    return font;
}

// A main window with a large font and a form designed with a small one.
struct ScalingFixture {
    ScalingFixture() : main(nullptr), form(nullptr) {
        main.setFont(WithSize(main.font(), 16));
        SetMainForm(&main);
        form.setFont(WithSize(form.font(), 8));
        form.resize(200, 120);
        // The handler is attached after the set-up resize, so the count starts at zero and covers
        // only what the scaling does.
        form.OnResize = [this](TObject*) { ++resizes; };
    }
    // Clears the global pointer before the members are destroyed, so later tests do not find a
    // main form that is gone.
    ~ScalingFixture() { SetMainForm(nullptr); }
    int W(int width) const { return ScaleWidthByFont(oldFont(), main.font(), width); }
    int H(int height) const { return ScaleHeightByFont(oldFont(), main.font(), height); }
    // Built from the main window's font, so W and H compare 8 with 16 points of the same family.
    QFont oldFont() const { return WithSize(main.font(), 8); }

    TForm main;
    TForm form;
    int resizes = 0;
};

} // namespace

TEST(FormScaling, FitRectToAreaMovesTheFarEdgeInThenTheNearOneThenClips) {
    struct Case {
        QRect rect, area, fitted;
    };
    const QRect screen(0, 0, 800, 600);
    // In the second case the right edge is at 900, 100 too far, so x goes from 700 to 600, and the
    // bottom is 50 too low, so y goes from 550 to 500. In the fifth case the bottom is at 800,
    // which moves y from 100 to -100; the top is then brought to 0 and the height of 700 is cut to
    // 600.
    const Case cases[] = {
        {{10, 10, 100, 100}, screen, {10, 10, 100, 100}},
        {{700, 550, 200, 100}, screen, {600, 500, 200, 100}},
        {{-20, -10, 100, 100}, screen, {0, 0, 100, 100}},
        {{-50, -50, 1000, 900}, screen, screen},
        {{10, 100, 50, 700}, screen, {10, 0, 50, 600}},
        {{0, 0, 100, 100}, {100, 50, 400, 300}, {100, 50, 100, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitRectToArea(c.rect, c.area), c.fitted);
    }
    QRect huge(-100, -100, 5000, 5000);
    FitRectToWorkArea(huge, nullptr);
    EXPECT_EQ(huge, QGuiApplication::primaryScreen()->availableGeometry());
}

TEST(FormScaling, ScaleFormToFontResizesTheClientAndFontsWhileChildrenKeepTheirPlaces) {
    ScalingFixture f;
    auto* header = new QFrame(&f.form);
    header->setGeometry(0, 0, 200, 20);
    SetAlign(header, TAlign::alTop);
    auto* button = new QLabel(&f.form);
    button->setGeometry(150, 90, 40, 20);
    SetAnchors(button, TAnchorKind::akRight | TAnchorKind::akBottom);
    // The three children differ in font: one has the form's design size and grows to 16, one has a
    // size of its own and stays at 10, and one sets none and follows the form.
    auto* designed = new QLabel(&f.form);
    designed->setFont(WithSize(designed->font(), 8));
    auto* larger = new QLabel(&f.form);
    larger->setFont(WithSize(larger->font(), 10));
    auto* inheriting = new QLineEdit(&f.form);

    ScaleFormToFont(&f.form);

    EXPECT_EQ(f.form.size(), QSize(f.W(200), f.H(120)));
    EXPECT_EQ(header->geometry(), QRect(0, 0, f.W(200), 20));
    // The form has grown, yet the right and bottom anchors must not have pulled the label along
    // during the scaling.
    EXPECT_EQ(button->geometry(), QRect(150, 90, 40, 20));
    EXPECT_EQ(designed->font().pointSize(), 16);
    EXPECT_EQ(larger->font().pointSize(), 10);
    EXPECT_EQ(inheriting->font().pointSize(), 16);
    EXPECT_EQ(Align(header), TAlign::alTop);
    EXPECT_EQ(Anchors(button), TAnchorKind::akRight | TAnchorKind::akBottom);
    EXPECT_EQ(f.resizes, 1);

    f.form.resize(f.form.width() + 30, f.form.height() + 10); // the anchors hold again afterwards
    Realign(&f.form);
    // The form grew by 30 and 10, so 150 becomes 180 and 90 becomes 100: the anchor distances are
    // now measured from the scaled size.
    EXPECT_EQ(button->geometry(), QRect(180, 100, 40, 20));
}

TEST(FormScaling, ScaleAnchoredFormToFontScalesDistancesFromTheAnchoredEdges) {
    ScalingFixture f;
    using enum TAnchorKind;
    auto* edit = new QLineEdit(&f.form);
    edit->setGeometry(10, 10, 50, 20);
    auto* button = new QLabel(&f.form);
    button->setGeometry(150, 90, 40, 20); // 10 from the right and bottom edges
    SetAnchors(button, akRight | akBottom);
    auto* stretched = new QLineEdit(&f.form);
    stretched->setGeometry(10, 40, 180, 20);
    SetAnchors(stretched, akLeft | akRight | akTop);
    auto* box = new QGroupBox(&f.form);
    box->setGeometry(10, 70, 100, 40);
    auto* inBox = new QLabel(box);
    inBox->setGeometry(4, 6, 30, 10);
    auto* composite = new QLabel(&f.form); // no container: what it holds is not ours to move
    composite->setGeometry(120, 10, 40, 20);
    auto* part = new QLabel(composite);
    part->setGeometry(2, 2, 10, 10);

    ScaleAnchoredFormToFont(&f.form);

    const QSize size = f.form.size();
    EXPECT_EQ(size, QSize(f.W(200), f.H(120)));
    EXPECT_EQ(edit->geometry(), QRect(f.W(10), f.H(10), f.W(50), f.H(20)));
    // The left edge was at 150 of 200, so 50 from the right: the gap of 10 plus the width of 40,
    // both scaled.
    EXPECT_EQ(size.width() - button->geometry().x(), f.W(50));
    EXPECT_EQ(size.height() - button->geometry().y(), f.H(30));
    EXPECT_EQ(button->size(), QSize(f.W(40), f.H(20)));
    EXPECT_EQ(stretched->x(), f.W(10));
    // Anchored on both sides, the control keeps two scaled margins of 10, so the form is wider by
    // the scaled 20.
    EXPECT_EQ(size.width() - stretched->width(), f.W(20));
    EXPECT_EQ(inBox->geometry(), QRect(f.W(4), f.H(6), f.W(30), f.H(10)));
    EXPECT_EQ(part->geometry(), QRect(2, 2, 10, 10));
    // Client width and height have to change in a single resize, or the handler would run twice.
    EXPECT_EQ(f.resizes, 1);
}

TEST(FontHelpers, MainFontIsTheMainWindowsOrTheFallback) {
    // No main form is set at this point, so the fallback font of 8 points has to answer.
    EXPECT_EQ(MainFont(), FallbackFont());
    EXPECT_EQ(MainFontSize(), 8);
    TForm main(nullptr);
    main.setFont(WithSize(main.font(), 14));
    SetMainForm(&main);
    EXPECT_EQ(MainFontSize(), 14);
    SetMainForm(nullptr);
}

TEST(FontHelpers, TextPixelHeightNeverExceeds255) {
    QFont huge = QGuiApplication::font();
    huge.setPixelSize(400);
    EXPECT_EQ(TextPixelHeight(huge, "Wg"), 255);
    EXPECT_GT(TextPixelHeight(QGuiApplication::font(), "Wg"), 0);
    EXPECT_GT(TextPixelWidth(QGuiApplication::font(), "WWW"), TextPixelWidth(QGuiApplication::font(), "W"));
}

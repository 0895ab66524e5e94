/*
 * Checks the window and layout helpers: docking rectangles, keeping a rectangle in the work area,
 * freeing owned list items, sizes that follow the main window's font, and embedding a form in a
 * panel. The rectangle functions are pure and are tested with plain numbers. The font and
 * embedding tests use real widgets on the BaseFormTest fixture, and the main form they set is a
 * shared setting that has to be reset.
 */
#include "BaseFormFixtures.h"

#include "controls/uQV_Utils.h"

#include "support/QtPrinters.h"

#include <QPushButton>
#include <stdexcept>

namespace {

// One docking case: the alignment asked for and both rectangles expected, starting from MainBefore
// and FormBefore.
struct TDockCase {
    const char* Name;
    TAlign Align;
    QRect MainForm;
    QRect Form;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const TDockCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const QRect Work(100, 10, 1000, 700);
const QRect MainBefore(150, 50, 500, 400);
const QRect FormBefore(300, 80, 200, 300);

// A third of the 1000 wide area is 333, leaving 667. Docked right, the form starts at 100 + 667 =
// 767; docked left, the main window starts at 100 + 333 = 433. In the last case both keep their
// left edges, 150 and 300.
const TDockCase DockCases[] = {
    {"over the main window's right third", TAlign::alNone, QRect(100, 10, 1000, 700), QRect(767, 10, 333, 700)},
    {"left of the main window", TAlign::alLeft, QRect(433, 10, 667, 700), QRect(100, 10, 333, 700)},
    {"right of the main window", TAlign::alRight, QRect(100, 10, 667, 700), QRect(767, 10, 333, 700)},
    {"anything else: heights and the form's width", TAlign::alTop, QRect(150, 10, 500, 700), QRect(300, 10, 333, 700)},
};

class DockBeside : public ::testing::TestWithParam<TDockCase> {};

} // namespace

TEST_P(DockBeside, GivesTheFormAThirdOfTheWorkArea) {
    const TDockCase& c = GetParam();
    const TDockPlacement placement = DockBesideRects(Work, MainBefore, FormBefore, c.Align);
    EXPECT_EQ(placement.MainForm, c.MainForm) << c.Name;
    EXPECT_EQ(placement.Form, c.Form) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DockBeside, ::testing::ValuesIn(DockCases));

TEST(KeepRectInWorkArea, MovesARectOnlyBackFromTheFarEdges) {
    const QRect work(0, 0, 1000, 800);
    EXPECT_EQ(KeepRectInWorkArea(QRect(100, 100, 300, 200), work), QRect(100, 100, 300, 200)) << "fits";
    // Each axis is moved by itself: 1000 - 300 = 700 and 800 - 200 = 600.
    EXPECT_EQ(KeepRectInWorkArea(QRect(900, 700, 300, 200), work), QRect(700, 600, 300, 200)) << "beyond both";
    EXPECT_EQ(KeepRectInWorkArea(QRect(-50, -20, 300, 200), work), QRect(-50, -20, 300, 200))
        << "never moved right or down";
    // Aligning the right edges would give 1000 - 1200 = -200, so the left edge is held at 0.
    EXPECT_EQ(KeepRectInWorkArea(QRect(500, 0, 1200, 200), work), QRect(0, 0, 1200, 200)) << "wider than the area";
}

namespace {

// Counts its deletions in the test's own variable, which must outlive it, and can raise while
// being deleted.
struct TCounted {
    explicit TCounted(int& Freed, bool Raises = false) : FFreed(Freed), FRaises(Raises) {}
    // Destructors are noexcept by default, and a throw would then end the program; noexcept(false)
    // lets it reach the test.
    ~TCounted() noexcept(false) {
        ++FFreed;
        if (FRaises)
            throw std::runtime_error("cannot free");
    }
    int& FFreed;
    bool FRaises;
};

} // namespace

TEST(FreeOwnedListItems, FreesEveryObjectAndEmptiesTheList) {
    int freed = 0;
    QList<TCounted*> list{new TCounted(freed), nullptr, new TCounted(freed), nullptr};
    FreeOwnedListItems(&list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(freed, 2);
    // A null list is accepted; the type is spelled out because it cannot be deduced from nullptr.
    FreeOwnedListItems<TCounted>(nullptr);
}

TEST(FreeOwnedListItems, LeavesNoFreedObjectInTheListWhenOneRaises) {
    int freed = 0;
    auto* last = new TCounted(freed);
    QList<TCounted*> list{new TCounted(freed), new TCounted(freed, true), last};
    EXPECT_THROW(FreeOwnedListItems(&list), std::runtime_error);
    // The raising object is out of the list as well, so a second call frees only what is left and
    // deletes nothing twice. The count goes up before the throw, hence 3 in the end.
    EXPECT_EQ(list, QList<TCounted*>{last});
    FreeOwnedListItems(&list);
    EXPECT_EQ(freed, 3);
}

TEST_F(BaseFormTest, LineUnitsFollowTheMainWindowsFont) {
    EXPECT_EQ(StandardLineHeight(), 12) << "no main window yet";
    EXPECT_EQ(MainCanvasTextWidth("Visit"), 0);

    const auto main = NewForm<TfrmBase508Form>();
    QFont font = main->font();
    font.setPixelSize(30);
    main->setFont(font);
    SetMainForm(main.get());
    EXPECT_EQ(StandardLineHeight(), QFontMetrics(font).height());
    EXPECT_EQ(MainCanvasTextWidth("Visit"), QFontMetrics(font).horizontalAdvance("Visit"));

    QWidget lowPanel;
    lowPanel.resize(100, 10);
    auto* button = new QPushButton("OK", &lowPanel);
    SizeButtonToCaption(button, true);
    EXPECT_EQ(button->height(), StandardLineHeight() + 8);
    // The panel is only 10 high, so it grows to the line height plus 24, which is 16 more than the
    // button.
    EXPECT_EQ(lowPanel.height(), StandardLineHeight() + 24);
    lowPanel.resize(100, 200);
    SizeButtonToCaption(button, true);
    EXPECT_EQ(lowPanel.height(), 200) << "a panel high enough stays";
    // The main form is dropped here because `main` is destroyed at the end of the test.
    SetMainForm(nullptr);
}

TEST_F(BaseFormTest, AFormEmbeddedInAPanelBecomesAShownPartOfIt) {
    QWidget panel;
    panel.resize(400, 300);
    // Locals are destroyed in reverse order, so the page goes before the panel that becomes its
    // parent.
    const auto page = NewForm<TfrmBase508Form>();
    EmbedFormInPanel(page.get(), &panel, TAlign::alClient);
    EXPECT_EQ(page->parentWidget(), &panel);
    EXPECT_FALSE(page->isWindow());
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(page->geometry(), QRect(0, 0, 400, 300));
}

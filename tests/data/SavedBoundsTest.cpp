// Forms and controls put back where they were, on the offscreen platform. The saved-bounds table
// is read once per run, so one test program holds its tests.
#include "SettingsSession.h"

#include "data/SavedBounds.h"
#include "data/rMisc.h"
#include "platform/Form.h"
#include "support/QtPrinters.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stores lines of saved bounds and checks that forms and controls get them back, cut to their
// parent or moved into the work area, and that current bounds are remembered in the same form. A
// line is B, the control's name and x,y,width,height, with 0,0,0,0 standing for a maximised form.
// For ApplySavedBounds the lines must be stored before its first call, because the table it then
// reads is kept for the run.
void SaveLines(const QStringList& Lines) {
    TStringList list;
    list.Assign(Lines);
    SaveAllSizes(list);
}

std::unique_ptr<QWidget> Form(const QString& Name, const QRect& Bounds) {
    auto form = std::make_unique<QWidget>();
    form->setObjectName(Name);
    form->move(Bounds.topLeft());
    form->resize(Bounds.size());
    return form;
}

// Takes the values that move and resize set. For a window geometry() would give the position
// without the frame, which need not match them.
QRect BoundsOf(const QWidget& Widget) {
    return {Widget.x(), Widget.y(), Widget.width(), Widget.height()};
}

QRect WorkArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class FormBounds : public SettingsSession {
protected:
    void SetUp() override {
        SettingsSession::SetUp();
        // Made once the session is up and dropped before it goes down, so the holder does not
        // outlive the session and no size carries over to the next test.
        SizeHolder = std::make_unique<TSizeHolder>();
    }
    void TearDown() override {
        SizeHolder.reset();
        SettingsSession::TearDown();
    }
};

} // namespace

TEST(SavedBoundsRect, NumbersReplaceTheCurrentBoundsInsideWhatTheParentLeaves) {
    const QRect current(5, 6, 70, 80);
    // A missing or unreadable number keeps the current value, so 10,x,,200 leaves y at 6 and the
    // width at 70, and a negative position becomes 0. With a parent the size is cut to what is
    // left: 900 wide at 10 in 500 gives 490, and 900 high at 20 in 300 gives 280.
    const struct {
        QString Size;
        std::optional<QSize> Parent;
        QRect Bounds;
    } cases[] = {
        {"10,20,300,200", std::nullopt, {10, 20, 300, 200}},
        {"-10,5,300,200", std::nullopt, {0, 5, 300, 200}},
        {"10,x,,200", std::nullopt, {10, 6, 70, 200}},
        {"15", std::nullopt, {15, 6, 70, 80}},
        {"", std::nullopt, current},
        {"10,20,900,900", QSize(500, 300), {10, 20, 490, 280}},
        {"10,20,100,100", QSize(500, 300), {10, 20, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size.toStdString());
        EXPECT_EQ(SavedBoundsRect(c.Size, current, c.Parent), c.Bounds);
    }
}

TEST(SavedSizeName, AControlIsNamedWithinItsFormAndAFormByItself) {
    TForm* form = CreateForm<TForm>(nullptr);
    form->SetName("frmMain");
    auto* button = new QPushButton(form);
    button->setObjectName("btnOK");
    EXPECT_EQ(SavedSizeName(form), "frmMain");
    EXPECT_EQ(SavedSizeName(button), "frmMain.btnOK");
    EXPECT_EQ(SavedSizeName(nullptr), "");
    // The button is the form's Qt child and goes with it, so it is not deleted on its own.
    form->Free();
}

TEST_F(FormBounds, SavedBoundsAreAppliedFromTheTableReadOnceInTheRun) {
    const QRect area = WorkArea();
    SaveLines({"B^frmMaxed^0,0,0,0", "B^frmMain^30,40,500,300", "B^frmMain.pnlChild^10,10,900,900",
               QString("B^frmOffEdge^%1,%2,300,200").arg(area.right() - 100).arg(area.y())});
    auto maxed = Form("frmMaxed", {10, 10, 200, 100});
    auto main = Form("frmMain", {0, 0, 100, 100});
    auto* child = new QWidget(main.get());
    child->setObjectName("pnlChild");
    auto offEdge = Form("frmOffEdge", {0, 0, 50, 50});

    const int mark = CallLogMark();
    // The parent has to come before its child, whose size is cut to the parent's: at 10,10 in 500
    // by 300 there is room for 490 by 290, in the unrestored 100 by 100 only for 90 by 90.
    for (QWidget* control : {maxed.get(), main.get(), child, offEdge.get()})
        ApplySavedBounds(control);
    EXPECT_TRUE(maxed->isMaximized());
    EXPECT_EQ(BoundsOf(*main), QRect(30, 40, 500, 300));
    EXPECT_EQ(BoundsOf(*child), QRect(10, 10, 490, 290));
    // Kept on the screen with its saved width, not only its saved corner.
    EXPECT_EQ(BoundsOf(*offEdge), QRect(area.x() + area.width() - 300, area.y(), 300, 200));

    // Stored after the table was read, so it must not show: the old value stays and the server was
    // asked once. The name is found whatever its case.
    SaveLines({"B^frmMain^1,2,3,4"});
    EXPECT_EQ(SavedBoundsValue("FRMMAIN"), "30,40,500,300");
    EXPECT_EQ(CallsSince(mark).count("QLWCH LOADALL"), 1);
}

TEST_F(FormBounds, AFormIsRememberedOnScreenOrAsMaximised) {
    auto form = Form("frmEncounter", {-10, 5, 300, 200});
    // The form itself is moved as well, from x -10 to 0, and the corrected bounds are what is
    // stored.
    RememberBounds(form.get());
    EXPECT_EQ(form->x(), 0);
    EXPECT_EQ(SizeHolder->GetSize("frmEncounter"), "0,5,300,200");
    form->setWindowState(Qt::WindowMaximized);
    RememberBounds(form.get());
    EXPECT_EQ(SizeHolder->GetSize("frmEncounter"), "0,0,0,0");
}

TEST_F(FormBounds, AHeldFormPositionIsMovedIntoTheWorkArea) {
    const QRect area = WorkArea();
    SaveLines({QString("B^frmReport^%1,%2,300,200").arg(area.right() - 100).arg(area.y() + 10),
               "B^frmWide^0,0,0,0"});
    auto report = Form("frmReport", {0, 0, 50, 50});
    ApplySavedFormPosition(report.get());
    // The saved left edge is about 100 pixels from the right border, too near for a width of 300,
    // so the form moves left until it ends at the border.
    EXPECT_EQ(BoundsOf(*report), QRect(area.x() + area.width() - 300, area.y() + 10, 300, 200));
    auto wide = Form("frmWide", {0, 0, 50, 50});
    ApplySavedFormPosition(wide.get());
    EXPECT_TRUE(wide->isMaximized());
}

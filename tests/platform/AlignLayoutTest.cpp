#include "platform/AlignLayout.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A container inside a shown window, so that resizing it reaches the layout at once.
struct Fixture {
    Fixture() : container(new QWidget(&window)) {
        window.resize(500, 400);
        container->setGeometry(0, 0, 300, 200);
    }
    QWidget* Child(QRect geometry) {
        auto* w = new QWidget(container);
        w->setGeometry(geometry);
        return w;
    }
    void Show() { window.show(); }
    QWidget window;
    QWidget* container;
};

} // namespace

TEST(AlignLayout, AlignedControlsShareTheEdgesByKindAndPosition) {
    Fixture f;
    QWidget* lowerTop = f.Child({0, 100, 10, 25});
    QWidget* top = f.Child({0, 0, 10, 30});
    QWidget* bottom = f.Child({0, 0, 10, 20});
    QWidget* left = f.Child({0, 0, 50, 10});
    QWidget* right = f.Child({0, 0, 40, 10});
    QWidget* client = f.Child({0, 0, 10, 10});
    f.Show();
    {
        // As a form sets them up: laid out once, by the places they were designed at.
        TAlignSuspension loading(f.container);
        SetAlign(client, TAlign::alClient); // set first: the kind decides, not the order of setting
        SetAlign(lowerTop, TAlign::alTop);
        SetAlign(top, TAlign::alTop);
        SetAlign(bottom, TAlign::alBottom);
        SetAlign(left, TAlign::alLeft);
        SetAlign(right, TAlign::alRight);
    }

    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(lowerTop->geometry(), QRect(0, 30, 300, 25));
    EXPECT_EQ(bottom->geometry(), QRect(0, 180, 300, 20));
    EXPECT_EQ(left->geometry(), QRect(0, 55, 50, 125));
    EXPECT_EQ(right->geometry(), QRect(260, 55, 40, 125));
    EXPECT_EQ(client->geometry(), QRect(50, 55, 210, 125));

    f.container->resize(400, 300);
    EXPECT_EQ(bottom->geometry(), QRect(0, 280, 400, 20));
    EXPECT_EQ(client->geometry(), QRect(50, 55, 310, 225));

    lowerTop->hide(); // a hidden control takes no room
    EXPECT_EQ(left->geometry(), QRect(0, 30, 50, 250));
    top->resize(400, 50); // nor keeps its room when it changes size
    EXPECT_EQ(client->geometry(), QRect(50, 50, 310, 230));
}

TEST(AlignLayout, AnchoredControlsFollowTheirEdgesAndSurviveShrinking) {
    struct Case {
        TAnchors anchors;
        QRect after; // 300x200 grown to 400x260
    };
    using enum TAnchorKind;
    const Case cases[] = {
        {akLeft | akTop, {10, 10, 50, 20}},
        {akRight | akBottom, {110, 70, 50, 20}},
        {akLeft | akRight | akTop, {10, 10, 150, 20}},
        {akLeft | akTop | akBottom, {10, 10, 50, 80}},
        {{}, {22, 16, 50, 20}}, // the centre keeps its relative place
    };
    for (const Case& c : cases) {
        Fixture f;
        QWidget* child = f.Child({10, 10, 50, 20});
        f.Show();
        SetAnchors(child, c.anchors);
        f.container->resize(30, 20); // smaller than the control: it must come back all the same
        f.container->resize(400, 260);
        EXPECT_EQ(child->geometry(), c.after) << c.anchors.toInt();
    }
}

TEST(AlignLayout, AControlMovedByCodeFollowsFromItsNewPlace) {
    Fixture f;
    QWidget* child = f.Child({10, 10, 50, 20});
    f.Show();
    SetAnchors(child, TAnchorKind::akRight | TAnchorKind::akTop);
    child->move(200, 10);
    f.container->resize(350, 200);
    EXPECT_EQ(child->geometry(), QRect(250, 10, 50, 20));
}

TEST(AlignLayout, NothingMovesWhileSuspendedAndEverythingTakesItsPlaceAfter) {
    Fixture f;
    QWidget* top = f.Child({0, 0, 10, 30});
    QWidget* anchored = f.Child({250, 150, 40, 40});
    f.Show();
    SetAlign(top, TAlign::alTop);
    SetAnchors(anchored, TAnchorKind::akRight | TAnchorKind::akBottom);
    {
        TAlignSuspension outer(f.container);
        {
            TAlignSuspension inner(f.container);
            f.container->resize(400, 300);
        }
        EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 30));
        EXPECT_EQ(anchored->geometry(), QRect(250, 150, 40, 40));
    }
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(anchored->geometry(), QRect(350, 250, 40, 40));
}

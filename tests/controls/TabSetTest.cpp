/*
 * Checks that a click on a tab asks OnChanging before it moves and calls OnChange after, while
 * SetTabIndex() calls neither.
 */
#include "controls/TabSet.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TTabMove {
    bool Allow;
    int Index;
    int Changes;
};

TEST(TabSet, ARefusedMoveStaysOnItsTabAndTellsNobody) {
    TTabSet tabs;
    tabs.SetTabs({"&One", "&Two", "T&hree"});
    tabs.resize(300, 30);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    for (const TTabMove& move : {TTabMove{false, 0, 0}, TTabMove{true, 2, 1}}) {
        int changes = 0;
        // Handlers of the previous round are still set here and refer to its ended variables, so
        // this relies on SetTabIndex() calling none of them.
        tabs.SetTabIndex(0);
        tabs.OnChanging = [&](bool& AllowChange) { AllowChange = move.Allow; };
        tabs.OnChange = [&] { ++changes; };
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
        EXPECT_EQ(tabs.TabIndex(), move.Index) << move.Allow;
        EXPECT_EQ(changes, move.Changes) << move.Allow;
    }
}

TEST(TabSet, SettingTheIndexInCodeAsksNobody) {
    TTabSet tabs;
    tabs.SetTabs({"&One", "&Two"});
    bool asked = false;
    tabs.OnChanging = [&](bool&) { asked = true; };
    tabs.OnChange = [&] { asked = true; };
    tabs.SetTabIndex(1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_FALSE(asked);
}

} // namespace

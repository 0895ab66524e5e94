/*
 * Checks the text of tab stops built from the used stops plus twenty more.
 */
#include "encounter/fJOVBase.h"

#include <gtest/gtest.h>

namespace {

struct TTabStopCase {
    std::array<int, 3> Tabs;
    int Count;
    QString Expected;
};

TEST(SectionTabPositions, UsedStopsThenTwentyMoreCountedOnFromTheLast) {
    // From 50 by 32 the added stops run 82, 114 and on to 690. After -90 they continue downwards
    // from -122, so the step takes the last stop's sign.
    const auto counted = [](int From, int Step) {
        QStringList stops;
        for (int i = 1; i <= 20; ++i)
            stops << QString::number(From + i * Step);
        return stops.join(u',');
    };
    const TTabStopCase cases[] = {
        {{0, 0, 0}, 0, counted(0, 32)},
        {{40, 0, 0}, 1, QStringLiteral("40,") + counted(40, 32)},
        {{10, 50, 90}, 2, QStringLiteral("10,50,") + counted(50, 32)},
        {{10, 50, -90}, 3, QStringLiteral("10,50,-90,") + counted(-90, -32)},
    };
    for (const TTabStopCase& c : cases)
        EXPECT_EQ(SectionTabPositionsText(c.Tabs, c.Count), c.Expected) << c.Count;
}

} // namespace

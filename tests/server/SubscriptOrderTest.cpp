#include "RpcParams.h"
#include "SubscriptOrder.h"

#include <gtest/gtest.h>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(SubscriptOrder, ComparesComponentByComponent) {
    const struct {
        const char* A;
        const char* B;
        int Order;
    } cases[] = {
        {"2", "10", -1},            // by value, not as text
        {"-1", "0", -1},
        {"1.5", "2", -1},
        {"9", "A", -1},             // numbers before text
        {"2", "\"1\"", -1},         // a quoted number is text
        {"a", "A", 0},              // text without regard to case
        {"\"HDR\"", "\"TEXT\",1,0", -1},
        {"\"TEXT\",2,0", "\"TEXT\",10,0", -1},
        {"\"TEXT\",1", "\"TEXT\",1,0", -1}, // a shorter prefix first
        {"\"A,B\",2", "\"A,B\",10", -1},    // a comma inside quotes splits nothing
        {"1e3", "2", 1},            // only plain decimals are numbers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
        EXPECT_EQ(Sign(CompareSubscripts(c.A, c.B)), c.Order);
        EXPECT_EQ(Sign(CompareSubscripts(c.B, c.A)), -c.Order);
    }
}

TEST(SubscriptOrder, HandlersReadListsInSubscriptOrder) {
    // As a sorted client list arrives: text order, "10" before "2".
    const QList<WireParam> params = {{WireParamType::List, {}, {{"1", "a"}, {"10", "c"}, {"2", "b"}}}};
    QStringList values;
    for (const WireEntry& entry : RpcParams(params).Entries(1))
        values += entry.Value;
    EXPECT_EQ(values, QStringList({"a", "b", "c"}));
}

} // namespace

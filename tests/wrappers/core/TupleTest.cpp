/*
 * Checks how a Tuple is built from nested pairs or from a vector, and how two tuples are ordered.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/core/Tuple.h"

using namespace framework;

namespace {

TEST(Tuple, UnrollsAPairChainAlongItsRightSides) {
    int code = 0;
    // The outer pair's right side is itself a pair, so it is opened in turn and the chain gives
    // three elements.
    Tuple method(MakePair("menuAction:", MakePair(Variant::FromPtr(&code), "v@:@")));
    ASSERT_EQ(method.Count(), 3);
    EXPECT_EQ(method[0].StringValue().Bytes(), "menuAction:");
    EXPECT_EQ(method[1].PtrValue(), &code);
    EXPECT_EQ(method[2].StringValue().Bytes(), "v@:@");

    // A null pair gives an empty tuple, while a null value inside a pair still counts as an
    // element.
    EXPECT_EQ(Tuple(Ref<Pair>()).Count(), 0);
    Tuple withNil(MakePair(1, Variant()));
    ASSERT_EQ(withNil.Count(), 2);
    EXPECT_TRUE(withNil[1].IsNull());
    Tuple leftPair(MakePair(MakePair(1, 2), 3));
    EXPECT_EQ(leftPair.Count(), 2);  // only right-hand sides unroll
    EXPECT_THROW(method[3], OutOfBoundsException);
}

TEST(Tuple, OrdersByLengthThenByElement) {
    struct Case {
        std::vector<Variant> left, right;
        int32_t order;
    };
    // Length decides before any element is looked at: {9, 9} sorts below {1, 2, 3} although 9 is
    // greater than 1.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2}, 1}, {{1, 2}, {1, 2, 3}, -1}, {{9, 9}, {1, 2, 3}, -1},
        {{1, 3}, {1, 2}, 1},    {{1, 2}, {1, 2}, 0},     {{}, {}, 0},
        {{"b"}, {"A"}, 1},
    };
    for (const Case& c : cases) {
        Tuple left(c.left), right(c.right);
        EXPECT_EQ(left.Operator_Compare(&right), c.order);
    }
    // A tuple sorts above null.
    EXPECT_EQ(Tuple(std::vector<Variant>{1}).Operator_Compare(nullptr), 1);
}

}  // namespace

/*
 * Pins down a rectangle built from a corner plus a size that may be negative: its derived edges,
 * its border rules, and how moving one edge or the centre alters the rest.
 */
#include <gtest/gtest.h>

#include "platform/core/Rect.h"

using namespace engine;

TEST(Rect, EdgesAndContainment) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.size(), Vector2(30, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    // The minimum edges belong to the rectangle and the maximum edges do not: (10, 20) is in,
    // while x = 40 and y = 60 are out.
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},  {{25, 40}, true},  {{39.9f, 59.9f}, true},
        {{40, 30}, false}, {{20, 60}, false}, {{9.9f, 30}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Rect, Overlaps) {
    Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(a.Overlaps(Rect(2, 2, 1, 1)));   // inside
    EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5))); // touching edge
    EXPECT_FALSE(a.Overlaps(Rect(20, 20, 1, 1)));
    // A size of -10 puts xMin at 15 and xMax at 5, so the plain test misses it; the second
    // argument makes it count as 5..15.
    Rect flipped(15, 15, -10, -10); // covers 5..15
    EXPECT_FALSE(a.Overlaps(flipped));
    EXPECT_TRUE(a.Overlaps(flipped, true));
}

TEST(Rect, MovingAnEdgeKeepsTheOther) {
    Rect r(0, 0, 10, 10);
    r.SetXMin(4);
    EXPECT_EQ(r, Rect(4, 0, 6, 10));
    r.SetYMax(5);
    EXPECT_EQ(r, Rect(4, 0, 6, 5));
    // The size survives a recentring: 0 - 6/2 = -3 and 0 - 5/2 = -2.5.
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-3, -2.5f, 6, 5));
}

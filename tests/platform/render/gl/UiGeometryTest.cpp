// Image fills cut the picture: which part of the rect is covered, and with which texels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl/UiGeometry.h"

namespace corner::test {
using namespace engine;
using namespace engine::gl;

namespace {

// Twice the signed area of the triangle a, b, p: positive when p lies to the left of the line from
// a to b, zero when it is on it. For (0,0), (4,0), (0,2) it is 8, an area of 4.
float cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool covered(const UiDrawList& list, Vector2 p) {
    // Every three vertices form one triangle. Writing i + 2 < size rather than subtracting from
    // the unsigned size keeps an empty list from wrapping round.
    for (size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
        const Vector2 a = list.vertices[i].position, b = list.vertices[i + 1].position,
                      c = list.vertices[i + 2].position;
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // A point inside sees all three edges from the same side, whichever way the triangle
        // winds; a zero means it is on an edge and still counts.
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        // The sum rejects triangles collapsed to a line or point, where all three values can be
        // zero without anything being drawn.
        if (!(neg && pos) && std::fabs(d1) + std::fabs(d2) + std::fabs(d3) > 0) return true;
    }
    return false;
}

// Overlapping triangles count twice, so a matching total also speaks against pieces drawn over
// each other.
float area(const UiDrawList& list) {
    float total = 0;
    for (size_t i = 0; i + 2 < list.vertices.size(); i += 3)
        total += std::fabs(cross(list.vertices[i].position, list.vertices[i + 1].position,
                                 list.vertices[i + 2].position)) / 2;
    return total;
}

// Away from the origin, so a fill that ignored the rect's position would miss the test points:
// at(0.1, 0.5) is (104, 70). The full area is 1600.
const Rect kRect(100, 50, 40, 40);
const Rect kUv(0, 0, 1, 1);

// A point given as fractions of kRect.
Vector2 at(float fx, float fy) { return {kRect.x + kRect.width * fx, kRect.y + kRect.height * fy}; }

} // namespace

TEST(UiGeometryTest, FillAmountSetsTheCoveredShare) {
    for (auto method : {UiFillMethod::Horizontal, UiFillMethod::Vertical, UiFillMethod::Radial90,
                        UiFillMethod::Radial180, UiFillMethod::Radial360}) {
        // Values outside 0 to 1 and NaN are included because a fill amount may come from a
        // division that went wrong.
        for (float amount : {0.0f, 0.5f, 1.0f, 1.5f, -1.0f, NAN}) {
            SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(method) << " amount "
                                            << amount);
            UiDrawList list;
            AddFilledImage(list, kRect, kUv, Color::white(), 0, {method, 0, amount, true});
            // std::clamp passes NaN through, so it needs its own branch. Otherwise 0.5 expects
            // 800, 1.5 expects the full 1600 and -1 expects nothing.
            const float expected =
                std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f) * kRect.width * kRect.height;
            EXPECT_NEAR(area(list), expected, 1.0f);
        }
    }
}

TEST(UiGeometryTest, OriginAndDirectionPickTheCoveredPart) {
    // Area alone cannot tell a left fill from a right one, so each case names one point that must
    // be covered and one that must not.
    struct Case {
        const char* name;
        UiFill fill;
        Vector2 inside, outside;
    };
    // The fill's fields are method, origin, amount and clockwise. Horizontal from origin 0 with
    // 0.3 covers x from 100 to 112, so 104 is inside and 120 outside. A clockwise quarter turn
    // from the bottom covers the lower left quadrant, which holds at(0.2, 0.3) = (108, 62).
    const Case cases[] = {
        {"horizontal from the left", {UiFillMethod::Horizontal, 0, 0.3f, true}, at(0.1f, 0.5f), at(0.5f, 0.5f)},
        {"horizontal from the right", {UiFillMethod::Horizontal, 1, 0.3f, true}, at(0.9f, 0.5f), at(0.5f, 0.5f)},
        {"vertical from the bottom", {UiFillMethod::Vertical, 0, 0.3f, true}, at(0.5f, 0.1f), at(0.5f, 0.5f)},
        {"vertical from the top", {UiFillMethod::Vertical, 1, 0.3f, true}, at(0.5f, 0.9f), at(0.5f, 0.5f)},
        // Clockwise from the bottom: the left side fills first.
        {"radial360 bottom clockwise", {UiFillMethod::Radial360, 0, 0.25f, true}, at(0.2f, 0.3f), at(0.8f, 0.3f)},
        {"radial360 bottom counter-clockwise", {UiFillMethod::Radial360, 0, 0.25f, false}, at(0.8f, 0.3f), at(0.2f, 0.3f)},
        {"radial360 top clockwise", {UiFillMethod::Radial360, 2, 0.25f, true}, at(0.8f, 0.7f), at(0.2f, 0.7f)},
        // From the bottom-left corner, clockwise starts along the left edge.
        {"radial90 bottom-left clockwise", {UiFillMethod::Radial90, 0, 0.3f, true}, at(0.1f, 0.8f), at(0.8f, 0.1f)},
        {"radial90 bottom-left counter-clockwise", {UiFillMethod::Radial90, 0, 0.3f, false}, at(0.8f, 0.1f), at(0.1f, 0.8f)},
        {"radial180 bottom clockwise", {UiFillMethod::Radial180, 0, 0.3f, true}, at(0.1f, 0.2f), at(0.9f, 0.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        AddFilledImage(list, kRect, kUv, Color::white(), 0, c.fill);
        EXPECT_TRUE(covered(list, c.inside));
        EXPECT_FALSE(covered(list, c.outside));
    }
}

TEST(UiGeometryTest, FilledImagesCutTheTextureInsteadOfSqueezingIt) {
    UiDrawList list;
    AddFilledImage(list, kRect, kUv, Color::white(), 7, {UiFillMethod::Horizontal, 0, 0.25f, true});
    float maxU = 0;
    for (const auto& v : list.vertices) maxU = std::max(maxU, v.uv.x);
    // A quarter of the width must show a quarter of the texture; squeezing the whole picture into
    // it would reach 1.
    EXPECT_FLOAT_EQ(maxU, 0.25f);
    // Stops the test before batches[0] is read from an empty list.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, 7u);
}

TEST(UiGeometryTest, SlicedImagesKeepTheirCornersAndShrinkBordersThatDoNotFit) {
    UiDrawList list;
    AddSlicedImage(list, Rect(0, 0, 100, 20), kUv, Vector4(10, 10, 10, 10),
                   Vector4(0.25f, 0.25f, 0.25f, 0.25f), Color::white(), 0);
    // 20 high with 10 + 10 borders: no middle row, so six pieces.
    EXPECT_EQ(list.vertices.size(), 6u * 6u);
    // Two rows 10 high, each split into 10 + 80 + 10, fill the rect with no gap or overlap.
    EXPECT_NEAR(area(list), 100 * 20, 0.01f);
    // The area helper sums the whole list, so the first image has to go before the second is
    // measured.
    list.Clear();
    AddSlicedImage(list, Rect(0, 0, 10, 10), kUv, Vector4(10, 10, 10, 10),
                   Vector4(0.25f, 0.25f, 0.25f, 0.25f), Color::white(), 0);
    // Borders of 10 + 10 exceed the rect both ways. Four corners left at full size would add up to
    // 400, so a total of 100 shows that they shrank.
    EXPECT_NEAR(area(list), 100, 0.01f);
}

} // namespace corner::test

// Filled images: the amount is clamped, and each fill method covers the right part of the rect.
#include <cmath>

#include "platform/core/Log.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

// Drives an Image's fill settings on a 100x100 bar and judges the result by the triangles it
// returns. One test checks the range kept by the fill amount. The other walks a table of fill
// methods, asks the image for its mesh and measures that mesh with the two helpers below, which
// treat it as a plain list with three vertices per triangle. The total area shows how much is
// filled, and two probe points show that it is the right part.
class ImageTest : public corner::test::UiFixture {
protected:
    Image* MakeImage() {
        GameObject* canvas = MakeCanvas("Canvas");
        return MakeElement("Bar", canvas, Rect(0, 0, 100, 100))->GetComponent<Image>();
    }
};

// Sums half the absolute cross product of each triangle's edges, so winding does not matter.
// Overlapping triangles would be counted twice and push the total past the expected share.
float Area(const std::vector<UIVertex>& mesh) {
    float a = 0;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        Vector2 p = mesh[i].position, q = mesh[i + 1].position, r = mesh[i + 2].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

// A point is inside a triangle when it is not left of one edge and right of another. Zero counts
// as neither, so a point on an edge is covered and either winding works.
bool Covers(const std::vector<UIVertex>& mesh, Vector2 pt) {
    auto side = [](Vector2 a, Vector2 b, Vector2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        float d1 = side(mesh[i].position, mesh[i + 1].position, pt);
        float d2 = side(mesh[i + 1].position, mesh[i + 2].position, pt);
        float d3 = side(mesh[i + 2].position, mesh[i].position, pt);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST_F(ImageTest, FillAmountIsClampedAndNaNIgnored) {
    Image* image = MakeImage();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    image->SetFillAmount(0.4f);
    // Created after the valid 0.4 is set, so the warning it catches can only come from the NaN
    // call. That warning must name the object, "Bar".
    LogCapture log;
    image->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Bar"));
    // Writing the field directly bypasses the setter, so the getter has to clamp as well.
    image->fillAmount_ = 7; // as a scene file might hold it
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(ImageTest, EachFillMethodCoversItsPartOfTheRect) {
    struct Case {
        const char* name;
        FillMethod method;
        // Its meaning depends on the method: 0 and 1 are left and right for horizontal, bottom and
        // top for vertical. In the radial rows it picks the edge or corner where the sweep is
        // centred or starts.
        int origin;
        bool clockwise;
        float amount;
        // Equals the amount in each row. For the radial rows this holds because the angles are
        // multiples of 45 degrees: an eighth of a turn in the square is a triangle of 50 * 50 / 2
        // = 1250, which is 0.125 of 10000.
        float area; // fraction of the rect
        // Probe points that tell apart fills of equal area. In the octant row the wedge lies
        // between straight down and the bottom-left corner, so (40, 10) is in it and its mirror
        // (10, 40) is not.
        Vector2 inside, outside;
    } cases[] = {
        {"horizontal from left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {10, 50}, {40, 50}},
        {"horizontal from right",
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         0.25f,
         {90, 50},
         {60, 50}},
        {"vertical from bottom", FillMethod::Vertical, 0, true, 0.3f, 0.3f, {50, 20}, {50, 40}},
        {"vertical from top", FillMethod::Vertical, 1, true, 0.3f, 0.3f, {50, 80}, {50, 60}},
        // Clockwise from six o'clock: the bottom-left quarter first.
        {"radial 360 bottom cw", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {25, 25}, {75, 25}},
        {"radial 360 bottom ccw",
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         0.25f,
         {75, 25},
         {25, 25}},
        {"radial 360 octant", FillMethod::Radial360, 0, true, 0.125f, 0.125f, {40, 10}, {10, 40}},
        {"radial 360 top cw", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {80, 50}, {20, 50}},
        {"radial 360 three quarters",
         FillMethod::Radial360,
         0,
         true,
         0.75f,
         0.75f,
         {25, 75},
         {75, 25}},
        // Centre at the bottom edge, clockwise from the left.
        {"radial 180 bottom cw", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {20, 50}, {80, 50}},
        {"radial 180 left cw", FillMethod::Radial180, 1, true, 0.5f, 0.5f, {50, 80}, {50, 20}},
        // Centre at the bottom-left corner, clockwise from the top edge.
        {"radial 90 bottom-left cw", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {10, 80}, {80, 10}},
        {"radial 90 bottom-left ccw",
         FillMethod::Radial90,
         0,
         false,
         0.5f,
         0.5f,
         {80, 10},
         {10, 80}},
        {"radial 90 top-right cw", FillMethod::Radial90, 2, true, 0.5f, 0.5f, {90, 20}, {20, 90}},
    };
    Image* image = MakeImage();
    image->type = ImageType::Filled;
    const Rect rect(0, 0, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same image serves all rows, so every fill setting is assigned each time and nothing
        // carries over from the row before.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        auto mesh = image->GetFillMesh(rect);
        EXPECT_NEAR(Area(mesh), c.area * 10000, 1.0);
        EXPECT_TRUE(Covers(mesh, c.inside));
        EXPECT_FALSE(Covers(mesh, c.outside));
        // The picture must be cut, not squeezed into the filled part: a vertex at x = 25 keeps u =
        // 0.25 whatever the amount.
        for (auto& v : mesh) {
            EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-4);
            EXPECT_NEAR(v.uv.y, v.position.y / 100, 1e-4);
        }
    }
    // The limits run with the last row's radial 90 settings still in place. Zero must give no
    // triangles at all, and one the whole rect.
    image->SetFillAmount(0);
    EXPECT_TRUE(image->GetFillMesh(rect).empty());
    image->SetFillAmount(1);
    EXPECT_NEAR(Area(image->GetFillMesh(rect)), 10000, 1.0);
    image->type = ImageType::Simple;
    image->SetFillAmount(0.1f);
    EXPECT_NEAR(Area(image->GetFillMesh(rect)), 10000, 1.0) << "only filled images are cut";
}

} // namespace

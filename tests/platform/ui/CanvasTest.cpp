// Canvas scaling and RectTransform geometry: anchors, pivots, sizes, scaled parents, corners.
#include "platform/app/Screen.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

class CanvasTest : public corner::test::UiFixture {};

// The small tolerance absorbs the float rounding of scale factors such as 2/3. Sizes are width and
// height, not the far corner.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

TEST_F(CanvasTest, ScalesAFullHdReferenceOntoA720pScreen) {
    GameObject* go = MakeCanvas("Canvas");
    auto* canvas = go->GetComponent<Canvas>();
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = Vector2(1920, 1080);
    // The screen is 1280x720, and 1280/1920 and 720/1080 are both 2/3, so the result doesn't
    // depend on how width and height are matched.
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5);
    EXPECT_NEAR(canvas->size().x, 1920, 1e-2);
    EXPECT_NEAR(canvas->size().y, 1080, 1e-2);

    // A centred 400x200 panel and a button 20 units in from the top-right corner.
    GameObject* panel = GameObject::Create("Panel");
    panel->transform().SetParent(&go->transform(), false);
    auto& prt = RectTransform::Of(*panel);
    prt.sizeDelta = Vector2(400, 200);
    // In pixels the panel is 266.67 by 133.33, centred on (640, 360), so its left edge is at 640 -
    // 133.33 = 506.67.
    ExpectRect(prt.screenRect(), 640 - 400 / 3.0f, 360 - 200 / 3.0f, 800 / 3.0f, 400 / 3.0f);

    GameObject* corner = GameObject::Create("Corner");
    corner->transform().SetParent(&go->transform(), false);
    auto& crt = RectTransform::Of(*corner);
    // With both anchors and the pivot on the top-right corner, anchoredPosition is the distance
    // between the parent's corner and the element's own corner.
    crt.anchorMin = crt.anchorMax = crt.pivot = Vector2(1, 1);
    crt.anchoredPosition = Vector2(-20, -20);
    crt.sizeDelta = Vector2(150, 60);
    // The left edge is 20 + 150 = 170 units from the right of the screen and the bottom is 20 + 60
    // = 80 units from the top; both are scaled by 2/3 to pixels.
    ExpectRect(crt.screenRect(), 1280 - 170 * 2 / 3.0f, 720 - 80 * 2 / 3.0f, 100, 40);
}

TEST_F(CanvasTest, MatchBlendsWidthAndHeightInLogSpace) {
    // A 5:4 screen gives the two axes different scales, about 0.667 for the width and 0.948 for
    // the height, so each mode has its own answer.
    Screen::SetResolution(1280, 1024, false);
    GameObject* go = MakeCanvas("Canvas");
    auto* canvas = go->GetComponent<Canvas>();
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = Vector2(1920, 1080);
    const float w = 1280.0f / 1920.0f, h = 1024.0f / 1080.0f;
    struct Case {
        float match, expected;
    } cases[] = {{0, w}, {1, h}, {0.5f, std::sqrt(w * h)}, {-3, w}, {7, h}};
    // Blending in log space makes the halfway value the geometric mean, about 0.795, where a plain
    // average would be 0.807. Matches of -3 and 7 behave like 0 and 1.
    for (auto c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5) << "match " << c.match;
    }
    // Expand keeps the whole reference area on screen at any aspect; Shrink fills the screen.
    canvas->screenMatchMode = CanvasScreenMatchMode::Expand;
    // Expand takes the smaller of the two scales and Shrink the larger.
    EXPECT_NEAR(canvas->scaleFactor(), w, 1e-5);
    canvas->screenMatchMode = CanvasScreenMatchMode::Shrink;
    EXPECT_NEAR(canvas->scaleFactor(), h, 1e-5);
    canvas->screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    canvas->constantScaleFactor = 0; // degenerate: one pixel per unit
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

TEST_F(CanvasTest, StretchedChildrenAndScaledParents) {
    GameObject* go = MakeCanvas("Canvas");
    GameObject* panel = MakeElement("Panel", go, Rect(100, 50, 400, 300));
    GameObject* fill = GameObject::Create("Fill");
    fill->transform().SetParent(&panel->transform(), false);
    auto& frt = RectTransform::Of(*fill);
    // The anchors span the left half and the full height of the 400x300 panel, which is 200x300.
    // The sizeDelta of -20 is added to that and gives 180x280, placed at (100 + 10, 50 + 10) on
    // screen.
    frt.anchorMin = Vector2(0, 0);
    frt.anchorMax = Vector2(0.5f, 1);
    frt.sizeDelta = Vector2(-20, -20); // 10 in from each edge
    ExpectRect(frt.screenRect(), 110, 60, 180, 280);
    // rect() is measured from the element's own pivot. That is its centre here, so the origin is
    // minus half the size.
    ExpectRect(frt.rect(), -90, -140, 180, 280);

    Vector3 corners[4];
    // The corners run clockwise from the bottom-left: bottom-left, top-left, top-right,
    // bottom-right.
    frt.GetWorldCorners(corners);
    EXPECT_TRUE(corners[0] == Vector3(110, 60, 0));
    EXPECT_TRUE(corners[1] == Vector3(110, 340, 0));
    EXPECT_TRUE(corners[2] == Vector3(290, 340, 0));
    EXPECT_TRUE(corners[3] == Vector3(290, 60, 0));

    // Scaling the panel about its pivot (its bottom-left) scales the child with it.
    panel->transform().SetLocalScale(Vector3(2, 0.5f, 1));
    // Seen from the panel's corner at (100, 50), the child's offset (10, 10) becomes (20, 5), and
    // its size 180x280 becomes 360x140.
    ExpectRect(frt.screenRect(), 120, 55, 360, 140);

    // Bad values keep the parent's area instead of spreading NaN.
    frt.sizeDelta = Vector2(std::nanf(""), 0);
    EXPECT_TRUE(std::isfinite(frt.screenRect().x));
}

TEST_F(CanvasTest, BuildingHelpersSetSizeFromEdges) {
    GameObject* go = MakeCanvas("Canvas");
    GameObject* panel = MakeElement("Panel", go, Rect(0, 0, 400, 300));
    GameObject* bar = GameObject::Create("Bar");
    bar->transform().SetParent(&panel->transform(), false);
    auto& rt = RectTransform::Of(*bar);
    // Each call sets one axis and leaves the other alone. An inset of 10 and a height of 40 from
    // the top of a 300 high panel put the bottom edge at 300 - 10 - 40 = 250.
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 100);
    ExpectRect(rt.screenRect(), 5, 250, 100, 40);
    rt.Stretch();
    // Stretch has made the bar fill the 400x300 panel. The new width of 200 is taken about the
    // centre, which leaves 100 on each side.
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
    ExpectRect(rt.screenRect(), 100, 0, 200, 300);
}

} // namespace

// Layout groups place their active children inside the padded rect.
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

// Puts children of known size under a panel of known rect, runs the layout and compares the
// resulting screen rects with positions worked out by hand. The vertical and horizontal tests
// cover padding, spacing, alignment and the expand and control flags, while the grid test runs a
// table of corners, axes and constraints. Rects only hold the layout's result after a forced
// canvas update or a frame, so one of these comes before each group of checks. Y grows upward, so
// later rows have smaller y values.
class LayoutGroupTest : public corner::test::UiFixture {
protected:
    GameObject* Panel(Rect r) {
        GameObject* canvas = MakeCanvas("Canvas");
        return MakeElement("Panel", canvas, r);
    }
    // All children start at the same place, so any difference in their positions comes from the
    // layout group. The returned order is the creation order, which the tests use as the layout
    // order.
    std::vector<GameObject*> Children(GameObject* panel, int n, Vector2 size) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(MakeElement("C" + std::to_string(i), panel, Rect({0, 0}, size)));
        return out;
    }
};

// The top edge is yMax because screen y points up.
Vector2 TopLeft(GameObject* go) {
    Rect r = go->GetComponent<RectTransform>()->screenRect();
    return Vector2(r.xMin(), r.yMax());
}
Vector2 Size(GameObject* go) { return go->GetComponent<RectTransform>()->screenRect().size(); }

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopAndSkipsInactiveChildren) {
    GameObject* panel = Panel(Rect(100, 100, 200, 400));
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    // In the order left, right, top, bottom, as the results show: the left edge is 100 + 10 = 110
    // and the top is 500 - 20 = 480.
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    group->childForceExpandWidth = false;
    auto c = Children(panel, 3, {50, 30});
    // An inactive child takes neither a slot nor a spacing, so the third child follows the first
    // directly: 480 - 30 - 5 = 445.
    c[1]->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(c[0]), Vector2(110, 480));
    EXPECT_EQ(TopLeft(c[2]), Vector2(110, 445));
    EXPECT_EQ(Size(c[2]), Vector2(50, 30));

    // Controlled and expanded across: children take the full inner width; centred along.
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::MiddleCenter;
    Canvas::ForceUpdateCanvases();
    // 200 less 10 of padding on each side gives 180. Height is not controlled, so it stays 30.
    EXPECT_EQ(Size(c[0]), Vector2(180, 30));
    // Block of 30 + 5 + 30 = 65 centred in 380 from y = 480 down.
    EXPECT_NEAR(TopLeft(c[0]).y, 480 - (380 - 65) / 2.0f, 1e-3);
}

TEST_F(LayoutGroupTest, HorizontalExpandsSlotsAcrossTheWidth) {
    GameObject* panel = Panel(Rect(0, 0, 300, 100));
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true; // expand + control: equal share of the free space
    group->childForceExpandHeight = false;
    auto c = Children(panel, 3, {40, 20});
    Frames(1); // layout also runs each frame
    // The three children ask for 120 of 300, which leaves 180 free. Each gets 60 more, 40 + 60 =
    // 100, so the slots start at 0, 100 and 200.
    EXPECT_EQ(Size(c[0]), Vector2(100, 20));
    EXPECT_EQ(TopLeft(c[1]), Vector2(100, 100));
    EXPECT_EQ(TopLeft(c[2]), Vector2(200, 100));
}

TEST_F(LayoutGroupTest, GridFillsRowsOrColumnsFromTheStartCorner) {
    struct Case {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        int count;
        // Child 3 is the telling one: with two columns it is the second cell of the second row, x
        // = 5 + 110 and y = 495 - 110, but with three columns it starts that row at x = 5. From
        // the lower right, five children in two columns make three rows, so child 0 has its top at
        // 495 - 220 = 275.
        Vector2 firstTopLeft, fourthTopLeft; // children 0 and 3 of 5
    } cases[] = {
        // 300 wide fits 2 cells of 100 with spacing 10 and padding 5.
        {"flexible rows",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::Flexible,
         0,
         {5, 495},
         {115, 385}},
        {"fixed 3 columns",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         {5, 495},
         {5, 385}},
        {"columns first",
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         GridConstraint::FixedRowCount,
         2,
         {5, 495},
         {115, 385}},
        {"from lower right",
         GridCorner::LowerRight,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         2,
         {115, 275},
         {5, 385}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the fixture for each row, so no canvas or panel from an earlier row remains.
        // The framework's own SetUp and TearDown around the test keep the calls paired.
        TearDown();
        SetUp();
        GameObject* panel = Panel(Rect(0, 0, 300, 500));
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->padding = {5, 5, 5, 5};
        grid->spacing = Vector2(10, 10);
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        // The children are made 1x1, so the 100x100 checked below can only come from the grid's
        // cell size.
        auto kids = Children(panel, 5, {1, 1});
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(Size(kids[3]), Vector2(100, 100));
        EXPECT_EQ(TopLeft(kids[0]), c.firstTopLeft);
        EXPECT_EQ(TopLeft(kids[3]), c.fourthTopLeft);
    }
}

} // namespace

// Line points in either space, the bounds the backend culls with, and out-of-range edits.
#include "platform/render/LineRenderer.h"
#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;
using corner::test::Near;

namespace {

// Builds one line in a scene and checks how its stored points map to world space, how its bounds
// grow with width, and that a bad index is refused.
class LineRendererTest : public corner::test::RenderFixture {};

TEST_F(LineRendererTest, PointsInLocalOrWorldSpaceAndTheirBounds) {
    GameObject* go = GameObject::Create("Laser");
    go->transform().SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 5}});
    line->startWidth = 0.2f;
    line->endWidth = 0.4f;
    EXPECT_TRUE(Near(line->GetWorldPosition(1), {0, 0, 5}));
    line->useWorldSpace = false;
    EXPECT_TRUE(Near(line->GetWorldPosition(1), {10, 0, 5}));
    // Local points become (10,0,0) to (10,0,5), then grow by 0.4 / 2 = 0.2 on every axis, giving x
    // from 9.8 to 10.2.
    Bounds b = line->bounds();
    EXPECT_TRUE(Near(b.min(), {9.8f, -0.2f, -0.2f})) << "widened by half the widest width";
    EXPECT_TRUE(Near(b.max(), {10.2f, 0.2f, 5.2f}));

    LogCapture log;
    // With two points the last valid index is 1, so this must log and leave the count unchanged
    // instead of growing the line.
    line->SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(log.Contains(LogType::Error, "LineRenderer 'Laser': SetPosition: index 2"));
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPosition(0, {0, 1, 0});
    EXPECT_TRUE(Near(line->GetWorldPosition(0), {10, 1, 0}));
}

} // namespace

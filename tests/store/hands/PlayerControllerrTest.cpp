// The scripted walker: waypoints in order, the pause at the pick-up point, parking at the idle
// point and unparking.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "store/hands/PlayerControllerr.h"
#include "tests/store/hands/HandsFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Build() is called by each test instead of SetUp, because the tests differ in whether the last
// waypoint is the idle point, and one sets a flag before the first frame.
class PlayerControllerrTest : public HandsFixture {
protected:
    // Waypoints 2 apart along +X: A, the pick-up point, B, then `last` (the idle point when
    // `parkAtEnd`).
    void Build(bool parkAtEnd) {
        // One looping state without transitions is enough: the tests read the walker's state from
        // the three Bool parameters, not from an animation.
        WriteAsset("animation/Walker.controller.json", R"({
            "parameters": [ { "name": "isWalking", "type": "Bool" },
                            { "name": "ispickup", "type": "Bool" },
                            { "name": "isIdle", "type": "Bool" } ],
            "layers": [ { "name": "Base Layer", "defaultState": "Idle",
                          "states": [ { "name": "Idle", "length": 1, "loop": true } ] } ] })");
        walker = GameObject::Create("Walker");
        animator = walker->AddComponent<engine::Animator>();
        std::string error;
        animator->controller = engine::Assets::Load<engine::AnimatorController>(
            "animation/Walker.controller.json", error);
        ASSERT_TRUE(animator->controller) << error;
        controller = walker->AddComponent<store::PlayerControllerr>();
        for (int i = 0; i < 4; ++i) {
            // The points stand at x = 2, 4, 6 and 8, and the walker starts at 0.
            GameObject* point = Point("W" + std::to_string(i), {2.0f * (i + 1), 0, 0});
            controller->waypoints.emplace_back(&point->transform());
        }
        // The pick-up point is the second waypoint, at x = 4; the idle point, when set, is the
        // last, at x = 8.
        controller->pickupWaypoint = controller->waypoints[1];
        if (parkAtEnd) controller->idleWaypoint = controller->waypoints[3];
    }
    float X() const { return walker->transform().position().x; }

    GameObject* walker = nullptr;
    engine::Animator* animator = nullptr;
    store::PlayerControllerr* controller = nullptr;
};

TEST_F(PlayerControllerrTest, WalksItsWaypointsPausingAtThePickUpPoint) {
    Build(false);
    // Capturing starts before the walk, so the message is caught whenever it is logged.
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(controller->isMoving);
    EXPECT_TRUE(animator->GetBool("isWalking"));
    Seconds(2.0); // 4 units at 2 per second: at the pick-up point
    EXPECT_NEAR(X(), 4, 0.15);
    EXPECT_FALSE(controller->isMoving);
    EXPECT_TRUE(animator->GetBool("ispickup"));
    EXPECT_FALSE(animator->GetBool("isWalking"));
    // This wait and the next bracket the pause: still picking up after 2.8 seconds, walking again
    // by 3.2.
    Seconds(2.8);
    EXPECT_NEAR(X(), 4, 0.15); // still picking up
    Seconds(0.4);
    EXPECT_FALSE(animator->GetBool("ispickup"));
    EXPECT_TRUE(controller->isMoving);
    // The remaining 4 units take 2 seconds. With the pause over at about 5 seconds, the walker
    // arrives at about 7; the checks fall near 6.7, still on its way, and 7.7, arrived.
    Seconds(1.5);
    EXPECT_FALSE(log.Contains("All waypoints have been reached."));
    Seconds(1.0);
    EXPECT_NEAR(X(), 8, 0.11);
    EXPECT_TRUE(log.Contains("All waypoints have been reached."));
    EXPECT_FALSE(controller->isMoving);
}

TEST_F(PlayerControllerrTest, ParksAtTheIdlePointAndToggleIdleSendsItBackThereAtOnce) {
    Build(true);
    Frames(1);
    // Long enough for the whole trip: 4 seconds of walking 8 units plus a pause of about 3.
    Seconds(8.0);
    EXPECT_NEAR(X(), 8, 0.11);
    EXPECT_FALSE(controller->isMoving);
    EXPECT_TRUE(animator->GetBool("isIdle"));
    // The index stays on the idle point instead of running past the end, which is what lets the
    // walker be sent there again.
    EXPECT_EQ(controller->currentWaypointIndex, 3);
    controller->ToggleIdle(); // sets the flag: nothing moves
    // Parking itself does not set `isIdle`, so the first toggle turns it on and the second turns
    // it off.
    EXPECT_TRUE(controller->isIdle);
    EXPECT_FALSE(controller->isMoving);
    controller->ToggleIdle(); // clears it: walks to the same waypoint and stops there again
    EXPECT_FALSE(controller->isIdle);
    EXPECT_TRUE(controller->isMoving);
    // The walker already stands at its target, so a single frame is enough to arrive and park
    // again.
    Frames(1);
    EXPECT_FALSE(controller->isMoving);
    EXPECT_TRUE(animator->GetBool("isIdle"));
}

TEST_F(PlayerControllerrTest, AnIdleWalkerWaitsAtSceneStart) {
    Build(false);
    // Set before the first frame, so the walker starts idle.
    controller->isIdle = true;
    Seconds(1.0);
    EXPECT_FALSE(controller->isMoving);
    EXPECT_FLOAT_EQ(X(), 0);
}

} // namespace
} // namespace corner::test

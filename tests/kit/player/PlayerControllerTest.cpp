// The kit's player controller on a real capsule: the key ramp and speeds, jumping, stances and
// head room, landings, steep ground, ladders and pushing bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "tests/kit/player/PlayerFixture.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

class PlayerControllerTest : public corner::test::PlayerFixture {};

TEST_F(PlayerControllerTest, HeldKeysRampTheAxesThenWalkAndRunAtTheirSpeeds) {
    Down(KeyCode::W);
    EXPECT_NEAR(pc->inputY, 2.0f / 60, 1e-5f); // 2 a second
    Frames(26);                                // 27 frames: 0.9
    EXPECT_LT(pc->inputY, 1.0f);
    Frames(2);
    EXPECT_EQ(pc->inputY, 1.0f); // past 0.9 it snaps to the end
    Frames(30);
    Vector3 from = Position();
    Seconds(1);
    EXPECT_NEAR(Position().z - from.z, pc->walkSpeed, 0.15f);
    EXPECT_NEAR(Position().x - from.x, 0, 0.02f);

    Down(KeyCode::LeftShift);
    EXPECT_TRUE(pc->run);
    from = Position();
    Seconds(1);
    EXPECT_NEAR(Position().z - from.z, pc->runSpeed, 0.2f);

    // The zoom key slows the walk to the crouch speed and stops the run.
    Down(KeyCode::Q);
    EXPECT_FALSE(pc->run);
    Frames(5);
    from = Position();
    Seconds(1);
    EXPECT_NEAR(Position().z - from.z, pc->crouchSpeed, 0.15f);
    Up(KeyCode::Q);
    Up(KeyCode::LeftShift);

    // Released: 2.2 a second back to 0.1 or less, then exactly 0, and the player stops.
    Up(KeyCode::W);
    EXPECT_NEAR(pc->inputY, 1.0f - 2.2f / 60, 1e-5f);
    Frames(26);
    EXPECT_EQ(pc->inputY, 0.0f);
    from = Position();
    Seconds(0.5);
    EXPECT_NEAR((Position() - from).magnitude(), 0, 0.01f);
}

TEST_F(PlayerControllerTest, ForwardAndSidewaysTogetherMoveAtTheDiagonalFactor) {
    Down(KeyCode::W);
    Down(KeyCode::D);
    Seconds(1);
    const Vector3 from = Position();
    Seconds(1);
    EXPECT_NEAR(Position().z - from.z, pc->walkSpeed * 0.7071f, 0.12f);
    EXPECT_NEAR(Position().x - from.x, pc->walkSpeed * 0.7071f, 0.12f);
}

TEST_F(PlayerControllerTest, HoldingJumpJumpsOnceAndTheNextJumpNeedsTheKeyReleased) {
    const float floorY = Position().y;
    int takeOffs = 0;
    float peak = floorY;
    bool wasGrounded = pc->grounded;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (wasGrounded && !pc->grounded) ++takeOffs;
            wasGrounded = pc->grounded;
            peak = std::max(peak, Position().y);
        }
    };
    Down(KeyCode::Space);
    EXPECT_FALSE(pc->grounded); // the press frame itself took off
    if (!pc->grounded) ++takeOffs;
    wasGrounded = pc->grounded;
    watch(180);
    EXPECT_EQ(takeOffs, 1);
    EXPECT_NEAR(peak - floorY, 7.0f * 7.0f / (2 * 24), 0.12f); // jumpSpeed^2 / (2 gravity)
    Up(KeyCode::Space);
    Down(KeyCode::Space);
    watch(60);
    EXPECT_EQ(takeOffs, 2);
}

TEST_F(PlayerControllerTest, StancesChangeTheCapsuleAndTheCameraAndRiseOnlyWithHeadRoom) {
    Press(KeyCode::C);
    EXPECT_EQ(pc->state, 1);
    EXPECT_TRUE(pc->antiSpam);
    Press(KeyCode::C); // locked out for half a second: still crouching
    EXPECT_EQ(pc->state, 1);
    Seconds(1);
    EXPECT_FALSE(pc->antiSpam);
    EXPECT_FLOAT_EQ(capsule->height, 1.4f);
    EXPECT_NEAR(capsule->center.y, -0.3f, 1e-6f);
    EXPECT_NEAR(holder->localPosition().y, pc->camCrouchHeight, 0.05f + 1e-4f);
    EXPECT_EQ(pc->fallingDamageThreshold, pc->crouchFallTreshold);

    // Jumping while crouched stands up instead of jumping.
    const float y = Position().y;
    Down(KeyCode::Space);
    Up(KeyCode::Space);
    EXPECT_EQ(pc->state, 0);
    Frames(10);
    EXPECT_NEAR(Position().y, y, 0.05f);
    Seconds(1);
    EXPECT_NEAR(holder->localPosition().y, pc->camNormalHeight, 1e-6f);

    // Prone, and back up with the prone key.
    Press(KeyCode::Z);
    EXPECT_EQ(pc->state, 2);
    Seconds(1);
    EXPECT_FLOAT_EQ(capsule->height, 0.6f);
    EXPECT_NEAR(holder->localPosition().y, pc->camProneHeight, 1e-6f);
    Press(KeyCode::C); // prone -> crouching
    EXPECT_EQ(pc->state, 1);
    Seconds(1);

    // Under a ceiling 1.5 above the floor neither key nor jump stands the player up.
    Box("Ceiling", {0, 1.5f + 0.1f, 0}, {4, 0.2f, 4});
    Frames(2);
    EXPECT_LT(pc->CheckDistance(), 1.6f);
    Press(KeyCode::C);
    EXPECT_EQ(pc->state, 1);
    Seconds(1);
    Down(KeyCode::Space);
    Up(KeyCode::Space);
    EXPECT_EQ(pc->state, 1);
    Seconds(1);
    Press(KeyCode::Z); // going down needs no room
    EXPECT_EQ(pc->state, 2);
    Seconds(1);
    Press(KeyCode::Z);
    EXPECT_EQ(pc->state, 2);
}

TEST_F(PlayerControllerTest, LandingsAreJudgedByFallHeightAgainstTheStanceThreshold) {
    struct Case {
        int state;
        float height, pitch; // expected tilt of the landing jolt, 0 for none
    } cases[] = {
        {0, 8.5f, 12}, {0, 8.0f, 0}, {0, 3.0f, 7}, {1, 3.0f, 7},
        {2, 5.0f, 12}, {1, 4.0f, 0}, {0, 0.05f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + ", fall " + std::to_string(c.height));
        if (pc->state != c.state) {
            pc->state = c.state;
            Seconds(1);
        }
        fall->SetLocalRotation(engine::Quaternion::identity());
        // The last airborne frame ended `height` below the highest point.
        pc->falling = true;
        pc->currentPosition = Position();
        pc->highestPoint = Position().y + c.height;
        Frames(15); // longer than either jolt
        EXPECT_NEAR(pc->fallDistance, c.height, 1e-4f);
        EXPECT_NEAR(JoltPitch(), c.pitch, 0.01f);
        float yaw = fall->localEulerAngles().y;
        yaw = yaw > 180 ? yaw - 360 : yaw;
        EXPECT_LE(std::fabs(yaw), c.pitch > 10 ? 2.0f : 1.0f);
    }
}

TEST_F(PlayerControllerTest, ANineMetreDropIsAHardLandingAndSaysOnceThatNothingTakesTheDamage) {
    engine::LogCapture log;
    Place({0, 10.02f, 0});
    Seconds(3);
    EXPECT_TRUE(pc->grounded);
    EXPECT_GT(pc->fallDistance, pc->standFallTreshold);
    EXPECT_LE(pc->fallDistance, 9.0f);
    EXPECT_NEAR(JoltPitch(), 12, 0.01f);
    EXPECT_TRUE(log.Contains("no HealthManager"));
    Place({0, 10.02f, 0});
    Seconds(3);
    int said = 0;
    for (auto& line : log.Lines())
        if (line.text.find("no HealthManager") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
}

TEST_F(PlayerControllerTest, GroundSteeperThanTheSlopeLimitSlidesThePlayerDownWhateverTheKeys) {
    // A 55 degree slope rising towards +z.
    auto* slope = Box("Slope", {0, 4, 10}, {6, 0.2f, 12});
    slope->transform().SetLocalEulerAngles({-55, 0, 0});
    Place({0, 7, 10});
    Down(KeyCode::W); // uphill
    Down(KeyCode::Space);
    Seconds(0.3);
    const Vector3 from = Position();
    Seconds(0.25);
    const Vector3 moved = Position() - from;
    EXPECT_LT(moved.z, -0.6f); // downhill, against the held key
    EXPECT_LT(moved.y, -0.9f);
    // Down the fall line at the slide speed (a little under: the capsule keeps its skin).
    EXPECT_NEAR(moved.magnitude() / 0.25f, pc->slideSpeed, 1.2f);
    EXPECT_NEAR(std::atan2(-moved.y, -moved.z) * 57.29578f, 55, 3);
}

TEST_F(PlayerControllerTest, LaddersClimbWithForwardDescendLookingDownAndLetGoOnJump) {
    Box("Wall", {0, 3, 1.3f}, {3, 6, 0.2f});
    auto* ladder = Box("Ladder", {0, 3, 0.8f}, {1, 6, 0.8f});
    ladder->SetTag("Ladder");
    ladder->GetComponent<engine::BoxCollider>()->isTrigger = true;
    Place({0, 1.02f, 0.6f});
    Frames(3);
    EXPECT_TRUE(pc->onLadder);
    Down(KeyCode::W);
    Seconds(1);
    float y = Position().y;
    Seconds(1);
    EXPECT_NEAR(Position().y - y, pc->climbSpeed, 0.1f);
    EXPECT_EQ(pc->fallDistance, 0.0f);

    camera->SetLocalEulerAngles({60, 0, 0}); // looking down: forward climbs down
    y = Position().y;
    Seconds(0.5);
    EXPECT_NEAR(Position().y - y, -pc->climbSpeed * 0.5f, 0.08f);
    camera->SetLocalEulerAngles({0, 0, 0});
    Up(KeyCode::W);

    Down(KeyCode::Space);
    EXPECT_FALSE(pc->onLadder);
    EXPECT_FALSE(pc->useLadder);
    Up(KeyCode::Space);
    Seconds(2); // drops back to the floor; still inside, the ladder is not taken again
    EXPECT_LT(Position().y, 1.1f);
    EXPECT_FALSE(pc->onLadder);
    Place({0, 1.02f, -3}); // leaving the volume makes it usable again
    Frames(3);
    EXPECT_TRUE(pc->useLadder);
}

TEST_F(PlayerControllerTest, WalkingIntoALooseBodyPushesItFlatButStandingOnOneDoesNot) {
    auto* crate = Box("Crate", {0, 0.4f, 2}, {0.8f, 0.8f, 0.8f});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->mass = 2;
    pc->pushSpeed = 2;
    // Drifting slowly upwards with nothing to stop it: the push takes its vertical speed away.
    body->useGravity = false;
    body->velocity = Vector3(0, 0.3f, 0);
    Frames(5);
    Down(KeyCode::W);
    bool pushed = false;
    for (int i = 0; i < 120 && !pushed; ++i) {
        Frames(1);
        pushed = body->velocity.z > 0.5f;
    }
    Seconds(0.5);
    Up(KeyCode::W);
    EXPECT_TRUE(pushed);
    EXPECT_NEAR(body->velocity.y, 0, 1e-3f);
    EXPECT_GT(crate->transform().position().z, 2.3f);
    body->useGravity = true;

    // On top of it, the capsule touches only ground below: the crate stays put.
    Seconds(2);
    const Vector3 at = crate->transform().position();
    Place(at + Vector3(0, 0.4f + 1.05f, 0));
    Seconds(1);
    EXPECT_NEAR((crate->transform().position() - at).magnitude(), 0, 0.02f);
}

TEST_F(PlayerControllerTest, ALockedPlayerNeitherMovesNorChangesStance) {
    pc->controllable = false;
    Down(KeyCode::W);
    Press(KeyCode::C);
    const Vector3 from = Position();
    Seconds(1);
    EXPECT_EQ(pc->inputY, 0.0f);
    EXPECT_EQ(pc->state, 0);
    EXPECT_NEAR((Position() - from).magnitude(), 0, 0.01f);
    // Unbound keys (no input controller) read as never held.
    pc->controllable = true;
    pc->ForwardKey = 0;
    Seconds(0.5);
    EXPECT_EQ(pc->inputY, 0.0f);
}

} // namespace

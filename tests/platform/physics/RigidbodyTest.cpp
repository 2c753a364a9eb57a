// Bodies in a real Bullet world: falling and resting, forces, constraints, kinematic moves,
// sleeping and continuous collision.
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

// Puts bodies into a simulated world, advances it by a known number of steps and compares where
// they end up with plain mechanics. Tests build a scene with the fixture's helpers, set fields
// such as useGravity, drag or velocity directly, and then call Steps or Seconds, since those
// settings act when a step runs. One step is 0.02 s, so fifty steps make a second, and the
// expected distances follow from that. The resulting pose and velocity are read back from the
// transform and from the same Rigidbody fields.
class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FallsOntoTheFloorAndComesToRest) {
    Floor();
    Rigidbody* box = DynamicBox("Box", {0, 3, 0});
    // Ten steps are 0.2 s: free fall covers about 0.2 m and reaches about -2 m/s, so both limits
    // below leave a wide margin.
    Steps(10);
    EXPECT_LT(box->transform().position().y, 3.0f - 0.1f) << "gravity pulls it down";
    EXPECT_LT(box->velocity.y, -1.0f) << "the velocity field mirrors the simulation";
    // The drop of 2.5 m takes about 0.7 s, which leaves more than two seconds to settle.
    Seconds(3);
    // Resting on the floor: its centre half a unit above the top, still, upright.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 0.01f);
    EXPECT_LT(box->velocity.magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::identity()), 1.0f);
}

} // namespace
} // namespace corner::test

namespace corner::test {
namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 amount;
    float expectedSpeed; // along x after one step of 0.02 s
};

// Adds the table row to the physics fixture, so each row runs as its own test in its own world.
class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesTheVelocityAsItsModeSays) {
    const ForceCase& c = GetParam();
    Rigidbody* rb = DynamicBox("Body", {0, 5, 0});
    rb->useGravity = false;
    rb->mass = c.mass;
    // This step runs before the push, so gravity or leftover motion would already show up in the
    // velocities checked later.
    Steps(1);
    rb->AddForce(c.amount, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity.x, c.expectedSpeed, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-5f);
    // No new AddForce comes before this step. If the force were kept, the Force row would read 2
    // m/s here instead of 1.
    Steps(1);
    // Forces last one step; impulses were applied once.
    EXPECT_NEAR(rb->velocity.x, c.expectedSpeed, 1e-3f);
}

// A force of 100 N on 2 kg for 0.02 s gives 1 m/s; an acceleration of 100 m/s^2 gives 2 m/s;
// an impulse of 100 N s gives 50 m/s; a velocity change of 100 m/s gives exactly that.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 2, {100, 0, 0}, 1},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 2, {100, 0, 0}, 2},
                      ForceCase{"Impulse", ForceMode::Impulse, 2, {100, 0, 0}, 50},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 2, {100, 0, 0}, 100}),
    [](const auto& param) { return std::string(param.param.name); });

class RigidbodyMotionTest : public PhysicsFixture {};

TEST_F(RigidbodyMotionTest, TorqueSpinsAndFrozenAxesStayPut) {
    Rigidbody* spinner = DynamicBox("Spinner", {0, 5, 0});
    spinner->useGravity = false;
    // As a velocity change this gives 10 rad/s whatever the inertia. Over 0.2 s that is 2 rad,
    // about 115 degrees, well past the 30 asked for below.
    spinner->AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    Rigidbody* locked = DynamicBox("Locked", {3, 5, 0});
    // Gravity stays on for this body, so the height check covers both the pull downwards and the
    // upward part of the push.
    locked->constraints =
        RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    locked->AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    locked->AddForce({1, 1, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(spinner->angularVelocity.y, 10.0f, 0.1f);
    EXPECT_GT(Quaternion::Angle(spinner->transform().rotation(), Quaternion::identity()), 30.0f);
    EXPECT_LT(Quaternion::Angle(locked->transform().rotation(), Quaternion::identity()), 0.01f);
    EXPECT_NEAR(locked->transform().position().y, 5.0f, 1e-4f) << "frozen: no gravity, no push";
    // 1 m/s for 0.2 s moves it from 3 to 3.2.
    EXPECT_GT(locked->transform().position().x, 3.1f) << "free along x";
}

TEST_F(RigidbodyMotionTest, SettingTheVelocityFieldMovesTheBodyFromTheNextStep) {
    Rigidbody* rb = DynamicBox("Body", {0, 5, 0});
    rb->useGravity = false;
    Steps(1);
    rb->velocity = {2, 0, 0};
    // Fifty steps are one second, so 2 m/s carries it 2 m; a velocity applied for a single step
    // would give 0.04 m.
    Steps(50);
    EXPECT_NEAR(rb->transform().position().x, 2.0f, 0.03f);
    EXPECT_NEAR(rb->velocity.x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyMotionTest, DragSlowsABodyDown) {
    Rigidbody* free = DynamicBox("Free", {0, 5, 0});
    // Three units apart along z, the two run parallel along x and do not touch.
    Rigidbody* dragged = DynamicBox("Dragged", {0, 5, 3});
    for (Rigidbody* rb : {free, dragged}) {
        rb->useGravity = false;
        rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    }
    // Set before the first step, so all fifty steps are damped. One damped step more or less would
    // shift the result by about 0.07, inside the tolerance.
    dragged->drag = 1;
    Steps(50);
    EXPECT_NEAR(free->velocity.x, 10.0f, 1e-3f);
    // Divided by 1 + drag * dt at every step: 10 / 1.02^50 = 3.7.
    EXPECT_NEAR(dragged->velocity.x, 10.0f / std::pow(1.02f, 50.0f), 0.2f);
}

TEST_F(RigidbodyMotionTest, AKinematicBodyFollowsMovePositionAndPushesADynamicOne) {
    Floor();
    Rigidbody* pusher = KinematicBox("Pusher", {-2, 0.5f, 0});
    Rigidbody* crate = DynamicBox("Crate", {0, 0.5f, 0}, {0.8f, 0.8f, 0.8f});
    // The crate is 0.8 high but starts with its centre at 0.5, so it first drops the remaining 0.1
    // and settles before the push begins.
    Seconds(0.5);
    for (int i = 1; i <= 50; ++i) {
        // Each step asks for 0.06 m more, which is 3 m/s, and the fiftieth target is -2 + 3 = 1.
        // The target is computed from i rather than added up, so rounding does not pile up.
        pusher->MovePosition({-2 + i * 0.06f, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f) << "kinematic: exactly there";
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f) << "no gravity on it";
    EXPECT_GT(crate->transform().position().x, 1.4f) << "pushed ahead of the pusher";
}

TEST_F(RigidbodyMotionTest, SwitchingKinematicOffAndGravityBackOnLetsItFall) {
    Rigidbody* rb = KinematicBox("Held", {0, 5, 0});
    Steps(20);
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-5f);
    rb->isKinematic = false;
    // Gravity is off while the body turns dynamic, so these twenty steps show that the switch
    // alone does not set it moving.
    rb->useGravity = false;
    Steps(20);
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-4f);
    rb->useGravity = true;
    // Bullet adds gravity to the velocity before moving the body, so twenty steps cover 9.81 *
    // 0.0004 * 210 = 0.82 m, about 0.04 more than the formula below and within its tolerance.
    Steps(20);
    // 0.4 s of free fall: 0.78 m.
    EXPECT_NEAR(rb->transform().position().y, 5.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
}

TEST_F(RigidbodyMotionTest, SleepsAtRestAndWakesOnRequestOrWhenItsSupportGoes) {
    auto* floor = Floor();
    Rigidbody* rb = DynamicBox("Box", {0, 0.5f, 0});
    // Long enough at rest for the body to fall asleep by itself; the calls after this flip the
    // state by hand.
    Seconds(4);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // A body put to sleep by hand must stay asleep through steps while its support is still there.
    Steps(5);
    EXPECT_TRUE(rb->IsSleeping());
    // Nothing calls WakeUp after this. Removing the floor has to wake the sleeper, or it would
    // hang in the air.
    Destroy(&floor->gameObject());
    Seconds(0.5);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform().position().y, 0.0f) << "falls once the floor is gone";
}

TEST_F(RigidbodyMotionTest, ContinuousCollisionStopsAFastSmallBodyAtAThinWall) {
    // The wall fills x from 4.95 to 5.05 and is wide enough in z to stand in the way of both
    // spheres. At 4 m per step the discrete one is at 4 and then at 8, so it does not overlap the
    // wall at the end of a step.
    Box("Wall", {5, 5, 0}, {0.1f, 4, 4});
    Rigidbody* discrete = DynamicSphere("Discrete", {0, 5, 1}, 0.05f);
    Rigidbody* continuous = DynamicSphere("Continuous", {0, 5, -1}, 0.05f);
    continuous->collisionDetectionMode = CollisionDetectionMode::Continuous;
    for (Rigidbody* rb : {discrete, continuous}) {
        rb->useGravity = false;
        rb->AddForce({200, 0, 0}, ForceMode::VelocityChange); // 4 m per step
    }
    Steps(5);
    EXPECT_GT(discrete->transform().position().x, 5.0f) << "tunnels through at discrete steps";
    EXPECT_LT(continuous->transform().position().x, 5.0f);
}

TEST_F(RigidbodyMotionTest, ChildCollidersMoveWithTheBodyAndShiftItsCentreOfMass) {
    Floor();
    GameObject* root = Object("Pack", {0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    GameObject* lid = Object("Lid", {0, 3, 0});
    lid->transform().SetParent(&root->transform());
    lid->transform().SetLocalPosition({2, 0, 0});
    // The lid gets a collider but no Rigidbody of its own, so its box becomes part of the root's
    // body.
    lid->AddComponent<BoxCollider>()->size = {1, 1, 1};
    root->AddComponent<BoxCollider>()->size = {1, 1, 1};
    Steps(1);
    // Two equal boxes: the centre of mass lies halfway between them.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-3f);
    Seconds(3);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(lid->transform().position().y, 0.5f, 0.05f) << "the child rests beside it";
    // The offset is still the local 2 set above: the two boxes fell as one rigid piece.
    EXPECT_NEAR(lid->transform().position().x - root->transform().position().x, 2.0f, 0.01f);
}

TEST_F(RigidbodyMotionTest, ScaleOfTheObjectScalesItsShape) {
    Floor();
    Rigidbody* rb = DynamicBox("Tall", {0, 3, 0});
    // The scale changes after the body was made. The box becomes 3 high, so its centre rests at
    // 1.5; with the old shape it would rest at 0.5.
    rb->transform().SetLocalScale({1, 3, 1});
    Seconds(3);
    EXPECT_NEAR(rb->transform().position().y, 1.5f, 0.05f);
}

TEST_F(RigidbodyMotionTest, SettingTheTransformTeleportsABodyAndOnTeleportedDoesSoAtOnce) {
    Floor();
    Rigidbody* rb = DynamicBox("Box", {0, 0.5f, 0});
    Seconds(1);
    // The next step has to take over this pose instead of writing the simulated one back over it.
    rb->transform().SetPosition({5, 0.5f, 5});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 5.0f, 1e-3f);
    // The QA runner's teleport: queries see the new place before any step.
    rb->transform().SetPosition({-5, 0.5f, -5});
    rb->gameObject().SendMessage("OnTeleported");
    RaycastHit hit;
    // The ray drops from above the new place. With a stale body pose it would miss the box, and
    // hit.rigidbody would not be rb.
    ASSERT_TRUE(Physics::Raycast({-5, 5, -5}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(rb->position().x, -5.0f, 1e-4f);
}

TEST_F(RigidbodyMotionTest, BadNumbersAreRefusedWithAWarningNamingTheObject) {
    Rigidbody* rb = DynamicBox("Crate", {0, 5, 0});
    rb->useGravity = false;
    Steps(1);
    LogCapture log;
    const float nan = std::nanf("");
    rb->AddForce({nan, 0, 0});
    rb->MovePosition({0, nan, 0});
    // Assigning the field runs no check by itself, so this value can be refused only once a step
    // reads it. That is why the warnings are counted after Steps.
    rb->velocity = {nan, 0, 0};
    Steps(2);
    EXPECT_GE(log.Count(LogType::Warning), 3);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Crate'"));
    // Had the refused move been taken, the height would be NaN, and a comparison with NaN fails.
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(rb->velocity.x) && std::isfinite(rb->position().x));
}

} // namespace
} // namespace corner::test

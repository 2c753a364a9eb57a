// Hinges on real bodies: a door driven by its motor up to its limit, free swinging, a hinge
// between two bodies, and a missing body.
#include <cmath>

#include "platform/physics/HingeJoint.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

class HingeJointTest : public PhysicsFixture {
protected:
    // A door 1 wide, 2 high, hinged to the world along its left edge (vertical axis).
    HingeJoint* Door(const Vector3& at) {
        Rigidbody* door = DynamicBox("Door", at, {1, 2, 0.1f});
        door->useGravity = false;
        auto* hinge = door->gameObject().AddComponent<HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
        return hinge;
    }
};

TEST_F(HingeJointTest, TheMotorTurnsTheDoorUntilItsLimitHoldsIt) {
    HingeJoint* hinge = Door({0, 1, 0});
    hinge->useLimits = true;
    hinge->limits = {0, 90};
    hinge->useMotor = true;
    hinge->motor = {45, 100, false}; // degrees per second
    Seconds(1);
    EXPECT_NEAR(hinge->angle(), 45.0f, 3.0f);
    EXPECT_NEAR(hinge->velocity(), 45.0f, 2.0f);
    // A positive angle is a positive turn about the axis: +x swings round to -z.
    const Transform& t = hinge->transform();
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), t.right(), Vector3::up()), 45.0f, 3.0f);
    EXPECT_NEAR(t.TransformPoint(hinge->anchor).x, -0.5f, 0.01f) << "the hinge edge stays put";
    Seconds(2);
    EXPECT_NEAR(hinge->angle(), 90.0f, 2.0f);
    EXPECT_NEAR(hinge->velocity(), 0.0f, 3.0f);
    // Reversed, the motor closes it again and the lower limit stops it at 0.
    hinge->motor.targetVelocity = -90;
    Seconds(2);
    EXPECT_NEAR(hinge->angle(), 0.0f, 2.0f);
}

TEST_F(HingeJointTest, WithoutAMotorTheDoorSwingsFreelyAboutItsAxisOnly) {
    HingeJoint* hinge = Door({0, 1, 0});
    auto* rb = hinge->GetComponent<Rigidbody>();
    // A push on the free edge towards +z: a negative turn about up.
    rb->AddForceAtPosition({0, 0, 0.5f}, {0.5f, 1, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_LT(hinge->angle(), -10.0f);
    EXPECT_LT(hinge->velocity(), -20.0f);
    EXPECT_NEAR(hinge->transform().position().y, 1.0f, 0.01f) << "no drift along the axis";
    const Vector3 up = hinge->transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-3f) << "it turns only about the vertical";
}

TEST_F(HingeJointTest, AHingeBetweenTwoBodiesCarriesTheConnectedBodyAlong) {
    HingeJoint* hinge = Door({0, 1, 0});
    Rigidbody* frame = KinematicBox("Frame", {-0.6f, 1, 0}, {0.1f, 2, 0.1f});
    hinge->connectedBody = frame;
    Steps(2);
    for (int i = 1; i <= 50; ++i) {
        frame->MovePosition({-0.6f + i * 0.02f, 1, 0});
        Steps(1);
    }
    EXPECT_NEAR(hinge->transform().position().x, 1.0f, 0.05f);
}

TEST_F(HingeJointTest, AHingeWithoutABodyWarnsAndWaitsForOne) {
    LogCapture log;
    GameObject* go = Object("Lever", {0, 1, 0});
    go->AddComponent<BoxCollider>();
    auto* hinge = go->AddComponent<HingeJoint>();
    Steps(2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Lever'"));
    EXPECT_EQ(hinge->angle(), 0.0f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    hinge->axis = {0, 0, 1};
    hinge->useMotor = true;
    hinge->motor = {90, 100, false};
    Seconds(0.5);
    EXPECT_GT(hinge->angle(), 20.0f);
}

} // namespace
} // namespace corner::test

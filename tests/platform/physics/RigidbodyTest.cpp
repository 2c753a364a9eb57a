// Bodies in a real Bullet world: falling and resting, forces, constraints, kinematic moves,
// sleeping and continuous collision.
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FallsOntoTheFloorAndComesToRest) {
    Floor();
    Rigidbody* box = DynamicBox("Box", {0, 3, 0});
    Steps(10);
    EXPECT_LT(box->transform().position().y, 3.0f - 0.1f) << "gravity pulls it down";
    EXPECT_LT(box->velocity.y, -1.0f) << "the velocity field mirrors the simulation";
    Seconds(3);
    // Resting on the floor: its centre half a unit above the top, still, upright.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 0.01f);
    EXPECT_LT(box->velocity.magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::identity()), 1.0f);
}

} // namespace
} // namespace corner::test

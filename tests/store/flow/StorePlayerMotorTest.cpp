// The store's stand-in player motor: walks where the player faces, turns and looks with the
// mouse axes, and stops at walls through its character controller.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "store/flow/StorePlayerMotor.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Input;

// Puts a character controller with the motor on a wide floor, feeds the input axes through
// overrides and reads the result from the transforms. SetUp builds the floor, the player and its
// child camera, then runs ten frames so that falling onto the floor does not show up in the
// measurements. A test sets an axis, steps time, and sets it back to 0 before checking.
class StorePlayerMotorTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* floor = GameObject::Create("Floor");
        // Centred at -0.1 and 0.2 high, the floor has its top at y = 0.
        floor->transform().SetPosition({0, -0.1f, 0});
        floor->transform().SetLocalScale({40, 0.2f, 40});
        floor->AddComponent<engine::BoxCollider>();
        player = GameObject::Create("Player");
        player->transform().SetPosition({0, 1, 0});
        auto* cc = player->AddComponent<engine::CharacterController>();
        cc->height = 1.8f;
        cc->radius = 0.35f;
        camera = GameObject::Create("Camera");
        camera->transform().SetParent(&player->transform(), false);
        motor = player->AddComponent<store::StorePlayerMotor>();
        Frames(10); // settle on the floor
    }
    void TearDown() override {
        // The overrides are set through static calls and belong to no scene object, so an axis
        // left on would carry over into the next test.
        Input::ClearAxisOverrides();
        EngineFixture::TearDown();
    }
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    store::StorePlayerMotor* motor = nullptr;
};

TEST_F(StorePlayerMotorTest, WalksWhereThePlayerFacesAtItsSpeed) {
    player->transform().SetLocalEulerAngles({0, 90, 0}); // facing +x
    engine::Vector3 start = player->transform().position();
    Input::SetAxisOverride("Vertical", 1);
    Seconds(1);
    Input::SetAxisOverride("Vertical", 0);
    engine::Vector3 moved = player->transform().position() - start;
    // A yaw of 90 turns forward from +z to +x, so one second of walking adds about speed to x and
    // almost nothing to z.
    EXPECT_NEAR(moved.x, motor->speed, 0.15f);
    EXPECT_NEAR(moved.z, 0, 0.05f);
    EXPECT_NEAR(moved.y, 0, 0.05f);
}

TEST_F(StorePlayerMotorTest, MouseAxesTurnThePlayerAndPitchTheCameraWithinLimits) {
    Input::SetAxisOverride("Mouse X", 10);
    Frames(1);
    // Back to 0 after a single frame, so the turn is applied once: 10 times lookSpeed degrees.
    Input::SetAxisOverride("Mouse X", 0);
    EXPECT_NEAR(player->transform().localEulerAngles().y, 10 * motor->lookSpeed, 1e-3);
    Input::SetAxisOverride("Mouse Y", 100); // far up: held at 80
    Frames(1);
    Input::SetAxisOverride("Mouse Y", 0);
    // Euler angles read back from 0 to 360, so a pitch of 80 degrees upwards, which is -80,
    // appears as 280.
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 360 - 80, 1e-3);
}

} // namespace

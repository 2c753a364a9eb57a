// The plain walker: walking on the move axes with gravity, turning on raw "Mouse X" and the
// camera's pitch held between 60 degrees down and 60 up.
#include <gtest/gtest.h>

#include "platform/input/Cursor.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "store/hands/SimplePlayerMovement.h"
#include "tests/store/hands/HandsFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector3;

class SimplePlayerMovementTest : public HandsFixture {
protected:
    void Build() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        player = GameObject::Create("Player");
        player->transform().SetPosition({0, 1, 0});
        character = player->AddComponent<engine::CharacterController>();
        GameObject* view = GameObject::Create("Camera");
        view->transform().SetParent(&player->transform());
        view->transform().SetLocalPosition({0, 0.7f, 0});
        camera = view->AddComponent<engine::Camera>();
        walker = player->AddComponent<store::SimplePlayerMovement>();
        walker->character = character;
        walker->characterCamera = camera;
        Frames(1);
    }
    GameObject* player = nullptr;
    engine::CharacterController* character = nullptr;
    engine::Camera* camera = nullptr;
    store::SimplePlayerMovement* walker = nullptr;
};

TEST_F(SimplePlayerMovementTest, ThePitchStaysWithinSixtyDegreesEitherWay) {
    struct Case {
        float from, mouseY, to;
    } cases[] = {{50, 0.5f, 60},    {310, -0.5f, 300}, {20, 0.25f, 30},
                 {330, 0.25f, 340}, {5, -0.5f, 345},   {350, 0.5f, 10}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.mouseY * 40));
        camera->transform().SetLocalEulerAngles({c.from, 0, 0});
        Input::SetAxisOverride("Mouse Y", c.mouseY);
        Frames(1);
        Input::SetAxisOverride("Mouse Y", 0);
        EXPECT_NEAR(camera->transform().localEulerAngles().x, c.to, 1e-3);
    }
    EXPECT_FLOAT_EQ(store::SimplePlayerMovement::ClampPitch(180), 180);
}

TEST_F(SimplePlayerMovementTest, WalksWhereItFacesAndTurnsByRawMouseTravel) {
    Build();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::visible());
    // Raw travel, not scaled by the frame time: a quarter unit is 10 degrees every frame.
    Input::SetAxisOverride("Mouse X", 0.25f);
    Frames(9);
    Input::SetAxisOverride("Mouse X", 0);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1e-2);
    Frames(30); // settle on the floor
    const Vector3 start = player->transform().position();
    Input::SetAxisOverride("Vertical", 1);
    Input::SetAxisOverride("Horizontal", 1); // diagonal: still at most moveSpeed
    Seconds(1.0);
    Input::ClearAxisOverrides();
    const Vector3 moved = player->transform().position() - start;
    // Facing +X, forward is +X and right is -Z.
    EXPECT_NEAR(moved.x, 4 / std::sqrt(2.0f), 0.3f);
    EXPECT_NEAR(moved.z, -4 / std::sqrt(2.0f), 0.3f);
    EXPECT_NEAR(moved.y, 0, 0.15f); // kept on the floor by gravity
}

} // namespace
} // namespace corner::test

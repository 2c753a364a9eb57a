// The shop door and signs: the scene start, toggling, the 5 s swing (and two that overlap), the
// look-at switch button.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "store/customers/CubeSwitcher.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class CubeSwitcherTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        openSign = Box("OpenSign", {2, 2, 5}, {1, 0.5f, 0.1f}, "Open");
        closeSign = Box("CloseSign", {-2, 2, 5}, {1, 0.5f, 0.1f}, "Close");
        door = GameObject::Create("Door");
        door->transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
        button = GameObject::Create("Switch")->AddComponent<engine::Button>();
        switcher = GameObject::Create("Shop")->AddComponent<store::CubeSwitcher>();
        switcher->openCube = openSign;
        switcher->closeCube = closeSign;
        switcher->shopDoor = door;
        switcher->switchButton = button;
        Frames(1);
    }
    float DoorYaw() const { return door->transform().localEulerAngles().y; }

    GameObject* openSign = nullptr;
    GameObject* closeSign = nullptr;
    GameObject* door = nullptr;
    engine::Button* button = nullptr;
    store::CubeSwitcher* switcher = nullptr;
};

TEST_F(CubeSwitcherTest, StartsClosedWithTheDoorAsTheSceneGivesIt) {
    EXPECT_TRUE(closeSign->activeSelf());
    EXPECT_FALSE(openSign->activeSelf());
    EXPECT_FALSE(switcher->isOpen);
    EXPECT_EQ(switcher->GetActiveCubeStatus(), "Close Cube");
    EXPECT_NEAR(DoorYaw(), 10, 1e-3);
}

TEST_F(CubeSwitcherTest, OpeningSwingsTheDoorInOverFiveSecondsAndClosingBack) {
    button->onClick.Invoke(); // the scene start made SwitchCubes the button's handler
    EXPECT_EQ(Logged("SwitchCubes triggered."), 1);
    EXPECT_EQ(Logged("Rotating door to open (0,-92,0)"), 1);
    EXPECT_TRUE(switcher->isOpen);
    EXPECT_EQ(switcher->GetActiveCubeStatus(), "Open Cube");
    Seconds(2.5);
    // Halfway through the swing from 10 to -92 degrees.
    EXPECT_NEAR(DoorYaw(), 360 - 41, 1.5);
    EXPECT_EQ(Logged("Door rotation complete"), 0);
    Seconds(2.6);
    EXPECT_NEAR(DoorYaw(), 268, 1e-3);
    EXPECT_EQ(Logged("Door rotation complete. Current rotation: (0.00, 268.00, 0.00)"), 1);

    switcher->SwitchCubes();
    EXPECT_EQ(Logged("Rotating door to closed (0,0,0)"), 1);
    EXPECT_FALSE(switcher->isOpen);
    Seconds(5.1);
    EXPECT_NEAR(Quaternion::Angle(door->transform().localRotation(), Quaternion::identity()), 0,
                1e-3);
}

// Two toggles 2 s apart: both swings write the rotation, and the second one, ending last, leaves
// the door shut; the first leaves it at its own target only for the moment it ends.
TEST_F(CubeSwitcherTest, TwoOverlappingSwingsEndAtTheSecondTarget) {
    switcher->SwitchCubes();
    Seconds(2);
    switcher->SwitchCubes();
    Seconds(3.05);
    EXPECT_EQ(Logged("Door rotation complete"), 1);
    Seconds(2.1);
    EXPECT_EQ(Logged("Door rotation complete"), 2);
    EXPECT_NEAR(Quaternion::Angle(door->transform().localRotation(), Quaternion::identity()), 0,
                1e-3);
    EXPECT_TRUE(closeSign->activeSelf());
}

TEST_F(CubeSwitcherTest, WithNeitherSignActiveTheSwitchChangesNothing) {
    closeSign->SetActive(false);
    switcher->SwitchCubes();
    Seconds(6);
    EXPECT_EQ(Logged("SwitchCubes triggered."), 1);
    EXPECT_EQ(Logged("Rotating door"), 0);
    EXPECT_NEAR(DoorYaw(), 10, 1e-3);
    EXPECT_EQ(switcher->GetActiveCubeStatus(), "No Cube Active");
}

TEST_F(CubeSwitcherTest, TheButtonShowsOnlyWhileTheCameraLooksAtASign) {
    engine::Camera* camera = MainCamera({0, 2, 0}, {-2, 2, 5});
    Frames(2);
    EXPECT_TRUE(button->gameObject().activeSelf());
    camera->transform().LookAt(Vector3(0, 2, -5)); // nothing there
    Frames(2);
    EXPECT_FALSE(button->gameObject().activeSelf());
    // Beyond the reach of 10 units the sign does not count.
    camera->transform().SetPosition({-2, 2, -6});
    camera->transform().LookAt(Vector3(-2, 2, 5));
    Frames(2);
    EXPECT_FALSE(button->gameObject().activeSelf());
    camera->transform().SetPosition({-2, 2, -4.5f});
    Frames(2);
    EXPECT_TRUE(button->gameObject().activeSelf());
}

} // namespace
} // namespace corner::test

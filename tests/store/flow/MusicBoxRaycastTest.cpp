// The music box's button follows the pointer ray from the main camera: shown on the box, hidden
// on nothing, left alone when something else is in the way.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "store/flow/MusicBoxRaycast.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class MusicBoxRaycastTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetResolution(1280, 720, false);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        box = GameObject::Create("MusicBox");
        box->transform().SetPosition({0, 0, 5});
        box->AddComponent<engine::BoxCollider>();
        button = GameObject::Create("MusicButton")->AddComponent<engine::Button>();
        ray = GameObject::Create("Ray")->AddComponent<store::MusicBoxRaycast>();
        ray->musicButton = button;
        ray->musicBox = box;
    }
    // The pointer at the screen's centre (on the box) or in a corner (on nothing).
    void Point(bool centre) {
        engine::Input::QueueMousePosition(centre ? engine::Vector2{640, 360}
                                                 : engine::Vector2{5, 5});
        Frames(2);
    }
    bool Shown() const { return button->gameObject().activeSelf(); }
    GameObject* box = nullptr;
    engine::Button* button = nullptr;
    store::MusicBoxRaycast* ray = nullptr;
};

TEST_F(MusicBoxRaycastTest, OnTheBoxShowsOnNothingHides) {
    button->gameObject().SetActive(false);
    Point(true);
    EXPECT_TRUE(Shown());
    Point(false);
    EXPECT_FALSE(Shown());
}

TEST_F(MusicBoxRaycastTest, AWallInFrontLeavesTheButtonAsItWas) {
    auto* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 0, 2});
    wall->transform().SetLocalScale({4, 4, 0.2f});
    wall->AddComponent<engine::BoxCollider>();
    for (bool shown : {true, false}) {
        button->gameObject().SetActive(shown);
        Point(true);
        EXPECT_EQ(Shown(), shown);
    }
}

TEST_F(MusicBoxRaycastTest, TheBoxBeyondTheRayDistanceIsNothing) {
    ray->rayDistance = 3;
    button->gameObject().SetActive(true);
    Point(true);
    EXPECT_FALSE(Shown());
}

} // namespace

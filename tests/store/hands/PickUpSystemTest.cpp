// The store's carrier on real physics: reach along the camera's view, the on-screen controls,
// carrying a pack steered towards the equip point, and dropping it.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "store/hands/PickUpSystem.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;

// Each test starts with a player whose camera sits at (0, 1.7, 0) looking along +Z and a hold
// point 1.2 in front of it; a test adds its own packs with Pack() and then runs frames.
class PickUpSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Reset here and again after the engine is torn down, so physics settings never leak from
        // one test into another.
        engine::Physics::ResetSettings();
        // One frame is one fixed step.
        engine::Engine::Get().SetFixedFrameTime(engine::Time::fixedDeltaTime());
        player = GameObject::Create("Player");
        player->transform().SetPosition({0, 1, 0});
        controller = player->AddComponent<engine::CharacterController>();
        controller->height = 1.8f;
        controller->radius = 0.35f;
        GameObject* view = GameObject::Create("Camera");
        // The test gives the carrier no camera; the tag marks this one as the main camera.
        view->SetTag("MainCamera");
        view->transform().SetParent(&player->transform());
        view->transform().SetLocalPosition({0, 0.7f, 0});
        camera = view->AddComponent<engine::Camera>();
        hold = GameObject::Create("Hold");
        hold->transform().SetParent(&view->transform());
        // A child of the camera, so the hold point swings along whenever a test turns the view.
        hold->transform().SetLocalPosition({0, 0, 1.2f});
        pickupBtn = GameObject::Create("PickUp");
        dropBtn = GameObject::Create("Drop");
        hands = player->AddComponent<store::PickUpSystem>();
        // The references are set before the first frame runs, because nothing in SetUp advances
        // the engine.
        hands->equipPosition = &hold->transform();
        hands->pickupBtn = pickupBtn;
        hands->dropBtn = dropBtn;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Physics::ResetSettings();
    }
    // A 0.4 box pack floating (no gravity) with its near face `gap` in front of the camera.
    GameObject* Pack(const char* tag, float gap) {
        GameObject* pack = GameObject::Create(tag);
        pack->SetTag(tag);
        // The centre is half the box's depth beyond its near face: a gap of 4.9 puts the centre at
        // 5.1. The height of 1.7 is the camera's, so the view line meets the box.
        pack->transform().SetPosition({0, 1.7f, gap + 0.2f});
        pack->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        pack->AddComponent<engine::Rigidbody>()->useGravity = false;
        return pack;
    }
    void PressE() {
        Input::QueueKeyPress(KeyCode::E);
        Frames(1);
    }

    GameObject* player = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* hold = nullptr;
    GameObject* pickupBtn = nullptr;
    GameObject* dropBtn = nullptr;
    store::PickUpSystem* hands = nullptr;
};

TEST_F(PickUpSystemTest, APackIsWithinReachUpToFiveUnitsAlongTheView) {
    // The two Milk rows sit on either side of the five-unit limit. Talkie and Untagged are refused
    // at a distance of 2, where Avacado is accepted, so there the tag alone decides.
    struct Case {
        const char* tag;
        float gap;
        bool offered;
    } cases[] = {{"Milk", 4.9f, true}, {"Milk", 5.1f, false}, {"Avacado", 2, true},
                 {"Beer", 0.5f, true}, {"Talkie", 2, false},  {"Untagged", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.gap));
        GameObject* pack = Pack(c.tag, c.gap);
        Frames(2);
        EXPECT_EQ(hands->canGrab, c.offered);
        EXPECT_EQ(pickupBtn->activeSelf(), c.offered);
        EXPECT_FALSE(dropBtn->activeSelf());
        PressE();
        // A pack that is not offered must not be taken by the key either.
        EXPECT_EQ(hands->currentWeapon.get(), c.offered ? pack : nullptr);
        // Drops a carried pack, so the next case starts with empty hands.
        if (hands->currentWeapon) PressE();
        engine::Destroy(pack);
        // `wp` keeps the last pack seen even when nothing is in reach, so it is cleared by hand to
        // keep one case out of the next.
        hands->wp.Reset();
        Frames(1);
    }
}

TEST_F(PickUpSystemTest, TheLastPackInReachIsKeptButNotTakenOnceTheAimMovesAway) {
    GameObject* pack = Pack("Egg", 2);
    Frames(2);
    EXPECT_EQ(hands->wp.get(), pack);
    // A quarter turn takes the pack off the view line without moving it.
    camera->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    Frames(2);
    EXPECT_FALSE(hands->canGrab);
    EXPECT_EQ(hands->wp.get(), pack);
    EXPECT_FALSE(pickupBtn->activeSelf());
    // `wp` still names the pack here, so it is `canGrab` that has to stop the key from taking it.
    PressE();
    EXPECT_FALSE(hands->currentWeapon);
}

TEST_F(PickUpSystemTest, ACarriedPackFollowsTheEquipPointAndIgnoresThePlayerUntilDropped) {
    GameObject* pack = Pack("Milk", 3);
    auto* body = pack->GetComponent<engine::Rigidbody>();
    body->useGravity = true;
    // The opposite of what carrying needs, so the checks after the pick-up show that both flags
    // were really changed.
    body->isKinematic = true;
    Frames(2);
    PressE();
    ASSERT_EQ(hands->currentWeapon.get(), pack);
    EXPECT_EQ(pack->transform().parent(), &hold->transform());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    auto* packCollider = pack->GetComponent<engine::Collider>();
    // The pair is ignored while carrying, so the pack cannot push against the player holding it.
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*controller, *packCollider));
    EXPECT_FALSE(pickupBtn->activeSelf());
    EXPECT_TRUE(dropBtn->activeSelf());

    // Knocked half a unit below the hold point, it is steered back at 10 x the gap and takes the
    // hold point's rotation.
    pack->transform().SetPosition(hold->transform().position() + Vector3(0, -0.5f, 0));
    pack->transform().SetRotation(Quaternion::Euler(30, 10, 0));
    Frames(1);
    // A gap of 0.5 times 10 gives 5 units per second straight up, and nothing sideways.
    EXPECT_NEAR(body->velocity.y, 5.0f, 0.05f);
    EXPECT_NEAR(body->velocity.x, 0.0f, 0.05f);
    EXPECT_LT(Quaternion::Angle(pack->transform().rotation(), hold->transform().rotation()), 0.5f);
    Frames(60);
    EXPECT_LT(Vector3::Distance(pack->transform().position(), hold->transform().position()), 0.05f);

    // Looking elsewhere changes nothing while carrying.
    camera->transform().SetLocalRotation(Quaternion::Euler(0, 120, 0));
    Frames(2);
    EXPECT_FALSE(pickupBtn->activeSelf());
    EXPECT_TRUE(dropBtn->activeSelf());

    PressE();
    EXPECT_FALSE(hands->currentWeapon);
    EXPECT_EQ(pack->transform().parent(), nullptr);
    EXPECT_TRUE(body->useGravity);
    // The drop leaves the body non-kinematic although it was kinematic before the pick-up;
    // otherwise it would hang in the air.
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*controller, *packCollider));
    EXPECT_FALSE(dropBtn->activeSelf());
    // Measures a real fall, not just the gravity flag.
    const float height = pack->transform().position().y;
    Frames(20);
    EXPECT_LT(pack->transform().position().y, height - 0.1f);
}

} // namespace
} // namespace corner::test

// The smaller carriers: PickandDrop, SimpleGrabSystem with PickableItem, PlayerPickUpDrop with
// ObjectGrabbable, and Pickupsystemforother.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "store/hands/ObjectGrabbable.h"
#include "store/hands/PickableItem.h"
#include "store/hands/PickandDrop.h"
#include "store/hands/Pickupsystemforother.h"
#include "store/hands/PlayerPickUpDrop.h"
#include "store/hands/SimpleGrabSystem.h"
#include "tests/store/hands/HandsFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

// Places a box in front of a carrier, presses its key and checks the hold from both sides: the
// carrier's reference to the object, and the object's parent and body settings. A second press, or
// Q for the last carrier, must undo the hold. Objects and references are set up before the first
// stepped frame, and the key presses come after it. The carriers differ in how they hold: one
// pulls a live body, two make it kinematic under a slot, and one moves it to a point without
// taking it as a child.
class CarriersTest : public HandsFixture {};

TEST_F(CarriersTest, PickandDropTakesABodyOnlyWhileTheBabyIsTaggedAndTogglesOncePerPress) {
    // The first row meets both conditions; each of the others breaks one, the tag or the
    // rigidbody, and must leave the hand empty.
    struct Case {
        const char* babyTag;
        bool withBody;
        bool taken;
    } cases[] = {{"baby", true, true}, {"Untagged", true, false}, {"baby", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.babyTag) + (c.withBody ? " body" : " no body"));
        auto* hand = GameObject::Create("Hand")->AddComponent<store::PickandDrop>();
        GameObject* holdArea = Point("HoldArea", {0, 0, 1.5f});
        hand->HoldArea = &holdArea->transform();
        GameObject* baby = GameObject::Create("Baby");
        baby->SetTag(c.babyTag);
        hand->baby = baby;
        GameObject* box = Box("Box", {0, 0, 3}, c.withBody);
        Frames(1);
        // Held for ten frames on purpose: if every frame with the key down toggled, ten toggles
        // would end with an empty hand.
        HoldKey(KeyCode::E, 10);
        EXPECT_EQ(hand->heldObj.get(), c.taken ? box : nullptr);
        if (c.taken) {
            Rigidbody* body = box->GetComponent<Rigidbody>();
            EXPECT_EQ(box->transform().parent(), &holdArea->transform());
            EXPECT_FALSE(body->useGravity);
            EXPECT_FLOAT_EQ(body->drag, 10);
            EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
            // Pulled towards the hold area while held.
            Frames(30);
            // The box began at z = 3 and the hold area is at 1.5, so being under 2.5 shows that it
            // is really travelling and was not merely made a child.
            EXPECT_LT(box->transform().position().z, 2.5f);
            PressKey(KeyCode::E);
            EXPECT_FALSE(hand->heldObj);
            EXPECT_EQ(box->transform().parent(), nullptr);
            EXPECT_TRUE(body->useGravity);
            EXPECT_FLOAT_EQ(body->drag, 1);
            EXPECT_EQ(body->constraints, RigidbodyConstraints::None);
        }
        // The root list is copied first, since destroying objects may change the scene's own list
        // while it is being walked.
        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        // Lets the destruction finish, so the next row's hand does not meet this row's box.
        Frames(1);
    }
}

TEST_F(CarriersTest, SimpleGrabSystemHoldsAPickableItemInItsSlotAndPushesItOffOnDrop) {
    GameObject* view = GameObject::Create("Camera");
    auto* camera = view->AddComponent<engine::Camera>();
    GameObject* slot = Point("Slot", {0.3f, -0.2f, 0.5f});
    auto* grab = view->AddComponent<store::SimpleGrabSystem>();
    grab->characterCamera = camera;
    grab->slot = &slot->transform();
    GameObject* far = Box("Far", {0, 0, 2.2f});
    far->AddComponent<store::PickableItem>();
    Frames(1);
    PressKey(KeyCode::E);
    EXPECT_FALSE(grab->pickedItem); // beyond 1.5

    // The far box goes before the near one is tried, which leaves a single candidate in front of
    // the camera.
    engine::Destroy(far);
    GameObject* near = Box("Near", {0, 0, 1.2f});
    auto* item = near->AddComponent<store::PickableItem>();
    // Asked for before any frame has run on the new item, so Rb() must not depend on the item
    // having started.
    EXPECT_EQ(item->Rb(), near->GetComponent<Rigidbody>());
    Frames(1);
    // Eight frames with the key down must also count as one press; an even number of toggles would
    // end with nothing held.
    HoldKey(KeyCode::E, 8);
    ASSERT_EQ(grab->pickedItem.get(), item);
    // Kinematic while held, so that gravity and collisions do not pull the item out of its slot.
    EXPECT_TRUE(item->Rb()->isKinematic);
    EXPECT_EQ(near->transform().parent(), &slot->transform());
    EXPECT_LT(Vector3::Distance(near->transform().position(), slot->transform().position()), 1e-4f);

    PressKey(KeyCode::E);
    EXPECT_FALSE(grab->pickedItem);
    EXPECT_EQ(near->transform().parent(), nullptr);
    EXPECT_FALSE(item->Rb()->isKinematic);
    // The push is read after a frame has run, along z, the way the unrotated camera faces.
    Frames(1);
    EXPECT_NEAR(item->Rb()->velocity.z, 2.0f, 0.05f);
}

TEST_F(CarriersTest, PlayerPickUpDropMovesAGrabbedBodyToTheGrabPointEachStep) {
    GameObject* view = Point("Camera", {0, 0, 0});
    GameObject* grabPoint = Point("GrabPoint", {0, 0.5f, 1});
    auto* player = GameObject::Create("Player")->AddComponent<store::PlayerPickUpDrop>();
    player->playerCameraTransform = &view->transform();
    player->objectGrabPointTransform = &grabPoint->transform();
    GameObject* crate = Box("Crate", {0, 0, 1.8f});
    auto* body = crate->GetComponent<Rigidbody>();
    // Gravity and a forward speed of 3 are given beforehand, so the test shows that the grab
    // overrides both: two frames later the crate is within 0.01 of the grab point.
    body->useGravity = true;
    body->velocity = {0, 0, 3};
    auto* grabbable = crate->AddComponent<store::ObjectGrabbable>();
    Frames(1);
    PressKey(KeyCode::E);
    ASSERT_EQ(player->objectGrabbable.get(), grabbable);
    EXPECT_FALSE(body->useGravity);
    Frames(2);
    EXPECT_LT(Vector3::Distance(crate->transform().position(), grabPoint->transform().position()),
              0.01f);
    PressKey(KeyCode::E);
    EXPECT_FALSE(player->objectGrabbable);
    // Both sides must let go: the player forgets the crate, and the crate forgets the grab point,
    // or it would go on following it.
    EXPECT_FALSE(grabbable->objectGrabPointTransform);
    EXPECT_TRUE(body->useGravity);
}

TEST_F(CarriersTest, PickupsystemforotherTakesObjectsTaggedOtherAndDropsOnQ) {
    GameObject* view = GameObject::Create("Camera");
    view->SetTag("MainCamera");
    view->AddComponent<engine::Camera>();
    GameObject* equip = Point("Equip", {0, -0.3f, 0.8f});
    // Equip hangs under the camera, so a box placed under Equip turns and moves with the view.
    equip->transform().SetParent(&view->transform());
    auto* hands = view->AddComponent<store::Pickupsystemforother>();
    hands->equipPosition = &equip->transform();
    hands->picupbtn = GameObject::Create("PickUp");
    hands->dropbtn = GameObject::Create("Drop");
    GameObject* box = Box("Box", {0, 0, 4});
    box->SetTag("other");
    engine::LogCapture log;
    Frames(2);
    EXPECT_TRUE(hands->CanGrab);
    // Counts all captured lines, not just the matching ones, so two frames must log exactly two
    // lines and nothing else.
    EXPECT_EQ(log.Lines().size(), 2u); // "I Grab it" every frame while aiming
    EXPECT_TRUE(log.Contains("I Grab it"));
    PressKey(KeyCode::E);
    ASSERT_EQ(hands->Currentweapon.get(), box);
    EXPECT_EQ(box->transform().parent(), &equip->transform());
    // A local pitch of -90 degrees reads back as 270.
    EXPECT_NEAR(box->transform().localEulerAngles().x, 270, 1e-3);
    EXPECT_TRUE(box->GetComponent<Rigidbody>()->isKinematic);
    // The two buttons are opposites: the drop button shows while something is held, the pick-up
    // button once the hand is empty again.
    EXPECT_TRUE(hands->dropbtn->activeSelf());
    EXPECT_FALSE(hands->picupbtn->activeSelf());
    PressKey(KeyCode::Q);
    EXPECT_FALSE(hands->Currentweapon);
    EXPECT_EQ(box->transform().parent(), nullptr);
    EXPECT_FALSE(box->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(hands->picupbtn->activeSelf());
    EXPECT_FALSE(hands->dropbtn->activeSelf());
}

} // namespace
} // namespace corner::test

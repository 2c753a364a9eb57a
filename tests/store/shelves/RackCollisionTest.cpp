// Racks that fill by contact: each tagged body used up shows the next rack object with its goods,
// a full rack says so for 2 s and keeps the body, and the shown rack objects survive a restart.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "store/shelves/AppleCollision.h"
#include "store/shelves/AvacadoCollision.h"
#include "tests/store/shelves/ShelfFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;

// Builds a small rack in a headless scene and sends bodies to it, mostly by calling HandleContact
// directly and once through real physics. MakeRack creates the rack by class name, wires its
// message, sound and rack objects, and runs one frame so that it starts; the tests then read the
// rack's public fields, the preferences and the log. RestartRack saves, empties the scene, reopens
// the file and calls MakeRack again, so the member pointers refer to the newest rack. Tests that
// loop over several racks must empty the scene between cases.
class RackCollisionTest : public ShelfFixture {
protected:
    // A rack of `type` with three rack objects, hidden, each holding two goods tagged "Apple"
    // (hidden) and one untagged part.
    store::RackCollision* MakeRack(const std::string& type) {
        rackType = type;
        GameObject* go = GameObject::Create("Rack");
        rack = dynamic_cast<store::RackCollision*>(go->AddComponent(type));
        EXPECT_NE(rack, nullptr);
        message = GameObject::Create("Message")->AddComponent<engine::Text>();
        rack->messageText = message;
        // Made once and owned by the fixture; the rack gets a raw pointer, so the clip has to
        // outlive each rack built in the test.
        if (!clip) clip = engine::AudioClip::Create("thud", 4410, 1, 44100);
        if (giveClip) rack->collisionSound = clip.get();
        rackObjects.clear();
        for (int i = 0; i < 3; ++i) {
            GameObject* rackObject = GameObject::Create("RackObject" + std::to_string(i));
            rackObject->transform().SetParent(&go->transform());
            for (const char* part : {"Good", "Good", "Board"}) {
                GameObject* child = GameObject::Create(part);
                if (std::string(part) == "Good") child->SetTag("Apple");
                child->SetActive(false);
                child->transform().SetParent(&rackObject->transform());
            }
            rackObject->SetActive(i == 1); // the scene's own state does not count
            rack->rackObjects.emplace_back(rackObject);
            rackObjects.push_back(rackObject);
        }
        // The rack starts here, after its fields are set; what it restores from the preferences
        // overrides the active flags given above.
        Frames(1);
        return rack;
    }
    store::RackCollision* RestartRack() {
        // Without this save the reopened file would lack whatever had been changed only in memory.
        prefs().Save();
        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        // Lets the destroyed rack go before the store is reopened and a new one is built.
        Frames(1);
        engine::PreferencesStore::Open(prefsPath);
        return MakeRack(rackType);
    }
    GameObject* Delivered(const char* tag) {
        GameObject* go = GameObject::Create("Delivered");
        go->SetTag(tag);
        return go;
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (GameObject* r : rackObjects)
            out.push_back(r->activeSelf());
        return out;
    }
    static int GoodsShown(const GameObject& rackObject) {
        // Counts active direct children whatever their tag: 2 is both goods, 3 would mean that the
        // board was shown too.
        int n = 0;
        for (engine::Transform* child : rackObject.transform().children())
            if (child->gameObject().activeSelf()) ++n;
        return n;
    }

    std::string rackType;
    store::RackCollision* rack = nullptr;
    engine::Text* message = nullptr;
    std::vector<GameObject*> rackObjects;
    std::unique_ptr<engine::AudioClip> clip;
    bool giveClip = true;
};

TEST_F(RackCollisionTest, EachTaggedContactShowsTheNextRackObjectUntilTheRackIsFull) {
    struct Case {
        const char* type;
        const char* fillTag;
    } cases[] = {{"AppleCollision", "baby"}, {"AvacadoCollision", "Avacado"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::LogCapture log;
        ASSERT_TRUE(MakeRack(c.type));
        // A fresh installation: every rack object hidden, nothing counted.
        EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(rack->rackCounter, 0);
        EXPECT_FALSE(message->gameObject().activeSelf());
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 3; ++i) {
            bodies.push_back(Delivered(c.fillTag));
            rack->HandleContact(*bodies.back());
            EXPECT_FALSE(bodies.back()->activeSelf());
            // The key carries the body's own instance ID, so each used-up body leaves its own
            // flag. The default of -1 below tells a stored 0 from a missing key.
            const std::string key = "AppleActive_" + std::to_string(bodies.back()->GetInstanceID());
            EXPECT_TRUE(prefs().HasKey(key));
            EXPECT_EQ(prefs().GetInt(key, -1), 0);
            EXPECT_TRUE(log.Contains(key + " set to 0 and saved."));
        }
        EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
        EXPECT_EQ(GoodsShown(*rackObjects[2]), 2);
        // Three rack objects with two goods each: 3 x 2 = 6.
        EXPECT_EQ(rack->appleCounter, 6);
        EXPECT_EQ(prefs().GetInt("RackCounter"), 3);
        // Rack objects are numbered from 0, so index 2 is the third and last, while the counter
        // stands at 3.
        EXPECT_EQ(prefs().GetInt("RackObjectActive_2"), 1);
        EXPECT_TRUE(log.Contains("RackCounter incremented to 3 and saved."));
        EXPECT_TRUE(log.Contains("Number of active apple objects: 6"));

        GameObject* fourth = Delivered(c.fillTag);
        rack->HandleContact(*fourth);
        EXPECT_TRUE(fourth->activeSelf());
        EXPECT_EQ(message->text, "Rack is full! Cannot add more apples.");
        EXPECT_TRUE(message->gameObject().activeSelf());
        Seconds(2.1);
        EXPECT_FALSE(message->gameObject().activeSelf());
        EXPECT_EQ(rack->rackCounter, 3);

        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        Frames(1);
        // Both rack classes use the same keys, so flags left here would show rack objects when the
        // next class starts.
        prefs().DeleteAll();
    }
}

TEST_F(RackCollisionTest, ARestartShowsExactlyTheStoredRackObjectsWithTheirGoods) {
    ASSERT_TRUE(MakeRack("AppleCollision"));
    rack->HandleContact(*Delivered("baby"));
    RestartRack();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(GoodsShown(*rackObjects[0]), 2);
    EXPECT_EQ(rack->rackCounter, 1);
    EXPECT_EQ(rack->appleCounter, 2);

    // Stored objects need not be the first ones; the count follows the shown ones.
    prefs().DeleteAll();
    // Only index 2 is stored and the old counter is gone, so the expected count of 1 has to come
    // from the rack objects shown.
    prefs().SetInt("RackObjectActive_2", 1);
    RestartRack();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(rack->rackCounter, 1);
}

TEST_F(RackCollisionTest, OtherContactsPlayTheRacksSound) {
    struct Case {
        const char* type;
        bool withClip;
        bool plays;
    } cases[] = {{"AppleCollision", true, true},
                 {"AppleCollision", false, false},
                 {"AvacadoCollision", false, true}};
    // Lives outside the loop because the rack's source holds it by raw pointer.
    auto held = engine::AudioClip::Create("held", 4410, 1, 44100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.withClip ? " with clip" : " without clip"));
        giveClip = c.withClip;
        ASSERT_TRUE(MakeRack(c.type));
        // MakeRack adds no audio source, so the rack has to have obtained one itself by the end of
        // its first frame.
        ASSERT_TRUE(rack->audioSource);
        // The avocado rack plays whatever its source holds.
        if (std::string(c.type) == "AvacadoCollision") rack->audioSource->clip = held.get();
        rack->HandleContact(*Delivered("Untagged"));
        EXPECT_EQ(rack->audioSource->isPlaying(), c.plays);
        EXPECT_EQ(rack->rackCounter, 0);
        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        Frames(1);
    }
}

TEST_F(RackCollisionTest, ABodyFallingOntoTheRackIsUsedUp) {
    ASSERT_TRUE(MakeRack("AvacadoCollision"));
    // The rack's box is 1 high, so its top is at y = 0.5. The pack's centre starts at 1.5 with its
    // lower face at 1.3, so it falls 0.8 and lands well within the 1.5 s simulated.
    rack->gameObject().AddComponent<engine::BoxCollider>()->size = {4, 1, 4};
    GameObject* pack = Delivered("Avacado");
    pack->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    pack->AddComponent<engine::Rigidbody>();
    pack->transform().SetPosition({0, 1.5f, 0});
    Seconds(1.5);
    EXPECT_FALSE(pack->activeSelf());
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

} // namespace
} // namespace corner::test

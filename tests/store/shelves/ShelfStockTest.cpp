// Product shelves on real objects: unpacking a pack one press at a time, customers taking items,
// the stored rack and its restore after a restart, and what sets the nine shelves apart.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/store/shelves/ShelfFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using engine::Quaternion;
using engine::Vector3;

// Runs nine shelf classes through the same steps, with kMembers giving the keys and the rotation
// form expected of each. A pack handed to HandleDetection becomes current, a press on the place
// button moves its next item to the first position in availablePositions and writes that
// position's keys, and HandleCustomer takes an item and removes its keys. Restart then rebuilds
// the shelf from the file, which shows what was really stored. Tests that build several shelves
// empty the scene between them, because the member pointers follow only the newest one.
enum class Stored { Euler, Quaternion, None };

// One shelf's storage format, checked key by key and then by the total number of keys.
struct Member {
    const char* type;
    const char* prefix;
    const char* countKey; // null: none stored
    Stored rotation;
    bool perFrameButton;
};

// Keys and rotations as each shelf must store them.
const Member kMembers[] = {
    {"AppleManager", "ApplePrefab", "ApplePrefabCount", Stored::Euler, false},
    {"BananaManager", "BananaPrefab", "BananaPrefabCount", Stored::Euler, false},
    {"EggManager", "EggManager_Prefab", "EggManager_PrefabCount", Stored::Euler, false},
    {"PineappleManager", "PinePrefab", "PinePrefabCount", Stored::Euler, false},
    {"BeerManager", "BeerPrefab", nullptr, Stored::Euler, false},
    {"TalkieManager", "TalkiePrefab", nullptr, Stored::Quaternion, false},
    {"AvocadoManager", "AvocadoPrefab", nullptr, Stored::None, true},
    {"MilkManager", "MilkPrefab", nullptr, Stored::None, false},
    {"OrangeManager", "OrangePrefab", nullptr, Stored::None, true},
};

// Builds the key of one rack position: BeerPrefab, Active and 1 give "BeerPrefabActive_1".
std::string K(const Member& m, const char* field, int i) {
    return std::string(m.prefix) + field + "_" + std::to_string(i);
}

float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

class ShelfStockTest : public ShelfFixture {};

TEST_F(ShelfStockTest, EachShelfStoresItsRackUnderItsOwnKeysAndRestoresItAfterARestart) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.type);
        ASSERT_TRUE(MakeShelf(m.type, 4));
        // A fresh installation: an empty rack and no keys.
        EXPECT_EQ(shelf->prefabCount, 0);
        EXPECT_TRUE(prefs().values().empty());
        GameObject* pack = MakePack(2);
        shelf->HandleDetection(*pack);
        // Some shelves show the button from their per-frame update and not at detection, so the
        // check waits a frame.
        Frames(1);
        EXPECT_TRUE(ButtonShown());
        Press(2);
        EXPECT_EQ(Occupied(), (std::vector<int>{0, 1}));
        EXPECT_EQ(ItemsLeft(*pack), 0);
        // Index 1 is checked because position 0 has x = 0 and a yaw of 0, which a missing key
        // could also give. Position 1 stands at (1, 1, 2), turned (10, 30, 0).
        EXPECT_EQ(prefs().GetInt(K(m, "Active", 1)), 1);
        EXPECT_FLOAT_EQ(prefs().GetFloat(K(m, "PosX", 1)), 1.0f);
        EXPECT_FLOAT_EQ(prefs().GetFloat(K(m, "PosZ", 1)), 2.0f);
        switch (m.rotation) {
        case Stored::Euler:
            EXPECT_NEAR(prefs().GetFloat(K(m, "RotX", 1)), 10, 1e-3);
            EXPECT_NEAR(prefs().GetFloat(K(m, "RotY", 1)), 30, 1e-3);
            EXPECT_FALSE(prefs().HasKey(K(m, "RotW", 1)));
            break;
        case Stored::Quaternion:
            // The parts of the quaternion itself are stored: y is about 0.258 here, where an Euler
            // shelf stores 30.
            EXPECT_FLOAT_EQ(prefs().GetFloat(K(m, "RotW", 1)), SpotRotation(1).w);
            EXPECT_FLOAT_EQ(prefs().GetFloat(K(m, "RotY", 1)), SpotRotation(1).y);
            break;
        case Stored::None:
            EXPECT_FALSE(prefs().HasKey(K(m, "RotX", 1)));
            break;
        }
        if (m.countKey)
            EXPECT_EQ(prefs().GetInt(m.countKey, -1), 2);
        else
            EXPECT_FALSE(prefs().HasKey(std::string(m.prefix) + "Count"));
        // Counts the whole store, so a stray key fails too. Two items with four keys each for flag
        // and position, plus rotation and count: Apple 2 x (4 + 3) + 1 = 15, Talkie 2 x (4 + 4) =
        // 16, Milk 2 x 4 = 8.
        EXPECT_EQ(prefs().values().size(), 2 * (4u + (m.rotation == Stored::Euler        ? 3u
                                                      : m.rotation == Stored::Quaternion ? 4u
                                                                                         : 0u)) +
                                               (m.countKey ? 1u : 0u));

        Restart();
        // Shelves without a count key must get this 2 from the stored items alone.
        EXPECT_EQ(shelf->prefabCount, 2);
        EXPECT_EQ(Occupied(), (std::vector<int>{0, 1}));
        EXPECT_EQ(shelf->availablePositions, (std::vector<int>{2, 3}));
        for (int i : {0, 1}) {
            auto& item = shelf->instantiatedPrefabs[static_cast<size_t>(i)]->transform();
            EXPECT_LT(Vector3::Distance(item.position(), SpotPosition(i)), 1e-4f);
            // A shelf that stores no rotation puts the item back unturned, although the spot
            // itself is turned.
            const Quaternion expected =
                m.rotation == Stored::None ? Quaternion::identity() : SpotRotation(i);
            EXPECT_LT(AngleBetween(item.rotation(), expected), 0.01f);
        }

        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        Frames(1);
        prefs().DeleteAll();
        prefs().Save();
    }
}

TEST_F(ShelfStockTest, APackIsUnpackedOntoTheLowestFreePositionsUntilTheRackIsFull) {
    for (const char* type : {"AppleManager", "BeerManager", "TalkieManager"}) {
        SCOPED_TRACE(type);
        LogCapture log;
        ASSERT_TRUE(MakeShelf(type, 3));
        GameObject* pack = MakePack(5);
        shelf->HandleDetection(*pack);
        Press(3);
        EXPECT_EQ(Occupied(), (std::vector<int>{0, 1, 2}));
        // Three of the five items are placed, so the index points at the fourth (index 3).
        EXPECT_EQ(shelf->packIndex, 3);
        EXPECT_TRUE(ButtonShown());
        Press();
        EXPECT_EQ(note->text, "All positions are occupied");
        EXPECT_EQ(ItemsLeft(*pack), 2);
        EXPECT_EQ(shelf->prefabCount, 3);
        const bool warns = std::string(type) != "AppleManager";
        EXPECT_EQ(log.Contains(LogType::Warning, "All positions are occupied! Cannot place more"),
                  warns);
        Seconds(2.1);
        EXPECT_EQ(note->text, "");
        prefs().DeleteAll();
        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        Frames(1);
    }
}

TEST_F(ShelfStockTest, AfterThePacksLastItemTheButtonHidesAndTheNextPackStartsAtItsFirstItem) {
    ASSERT_TRUE(MakeShelf("MilkManager", 8));
    GameObject* first = MakePack(3, "First");
    shelf->HandleDetection(*first);
    Press(3);
    EXPECT_FALSE(ButtonShown());
    // Back at 0, since an index left at 3 would lie past the end of the next pack's two items.
    EXPECT_EQ(shelf->packIndex, 0);
    // The used-up pack still in the trigger: presses place nothing and lose no position.
    Press(2);
    // Three of eight positions are used; a press that took a position before looking for an item
    // would shorten this list.
    EXPECT_EQ(shelf->availablePositions, (std::vector<int>{3, 4, 5, 6, 7}));
    GameObject* second = MakePack(2, "Second");
    shelf->HandleDetection(*second);
    Press(2);
    EXPECT_EQ(Occupied(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ItemsLeft(*second), 0);
}

// Two packs delivered into the volume together: the later one is current; once it is used up
// the earlier one, still inside, is next (it will not enter again), unless it has gone out.
TEST_F(ShelfStockTest, APackStillInTheVolumeIsNextWhenTheCurrentOneIsUsedUp) {
    ASSERT_TRUE(MakeShelf("TalkieManager", 8));
    GameObject* first = MakePack(2, "First");
    GameObject* second = MakePack(3, "Second");
    shelf->HandleDetection(*first);
    shelf->HandleDetection(*second);
    Press(3);
    EXPECT_EQ(ItemsLeft(*second), 0);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(shelf->currentPack.get(), first);
    Press(2);
    EXPECT_EQ(ItemsLeft(*first), 0);
    EXPECT_EQ(Occupied(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(ButtonShown()) << "nothing left to unpack";

    GameObject* third = MakePack(2, "Third");
    GameObject* fourth = MakePack(2, "Fourth");
    shelf->HandleDetection(*third);
    shelf->HandleDetection(*fourth);
    // Third is not current when it leaves, so it has to be dropped from the packs that wait, not
    // just from currentPack.
    shelf->HandleExit(*third);
    // A repeated detection of a pack already inside must not queue it twice; two presses empty it
    // and the button hides.
    shelf->HandleDetection(*fourth);
    Press(2);
    EXPECT_EQ(ItemsLeft(*fourth), 0);
    EXPECT_FALSE(ButtonShown()) << "the pack that went out is not taken";
    EXPECT_EQ(ItemsLeft(*third), 2);
}

TEST_F(ShelfStockTest, AHalfUnpackedPackCarriedOutAndBackInIsFinishedWithoutLosingPositions) {
    // Apple keeps its pack and list at exit, Avocado clears them; both ways must lead to the same
    // result on return.
    for (const char* type : {"AppleManager", "AvocadoManager", "OrangeManager"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(MakeShelf(type, 8));
        GameObject* pack = MakePack(6);
        shelf->HandleDetection(*pack);
        Press(3);
        shelf->HandleExit(*pack);
        Frames(1);
        shelf->HandleDetection(*pack);
        // Detection lists the pack anew: three of six items are left and the index goes from 3
        // back to 0. With the old index and the new list of three, the next press would find no
        // item.
        EXPECT_EQ(shelf->packItems.size(), 3u);
        EXPECT_EQ(shelf->packIndex, 0);
        Press(3);
        EXPECT_EQ(ItemsLeft(*pack), 0);
        EXPECT_EQ(Occupied(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(shelf->availablePositions, (std::vector<int>{6, 7}));
        prefs().DeleteAll();
        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        Frames(1);
    }
}

TEST_F(ShelfStockTest, ACustomerTakesTheLowestItemAndItsPositionIsReusedLast) {
    // Items stored at positions 2 and 5 of six.
    for (int i : {2, 5}) {
        // Written before the shelf exists, because the stored rack is read when it starts.
        prefs().SetInt("ApplePrefabActive_" + std::to_string(i), 1);
        prefs().SetFloat("ApplePrefabPosX_" + std::to_string(i), static_cast<float>(i));
    }
    prefs().SetInt("ApplePrefabCount", 2);
    ASSERT_TRUE(MakeShelf("AppleManager", 6));
    EXPECT_EQ(shelf->availablePositions, (std::vector<int>{0, 1, 3, 4}));
    LogCapture log;
    shelf->HandleCustomer();
    Frames(1);
    EXPECT_EQ(Occupied(), (std::vector<int>{5}));
    // The freed position is appended, not sorted in, so 2 now comes after 4.
    EXPECT_EQ(shelf->availablePositions, (std::vector<int>{0, 1, 3, 4, 2}));
    EXPECT_FALSE(prefs().HasKey("ApplePrefabActive_2"));
    EXPECT_FALSE(prefs().HasKey("ApplePrefabPosX_2"));
    EXPECT_EQ(prefs().GetInt("ApplePrefabCount"), 1);
    // The take is counted as sold, from 0 in a file that has no count yet.
    EXPECT_EQ(prefs().GetInt("ApplePrefabSold", -1), 1);
    EXPECT_TRUE(log.Contains("bc1"));
    EXPECT_TRUE(log.Contains("bc2"));
    EXPECT_TRUE(log.Contains("Destroyed apple prefab at index 2"));

    shelf->HandleDetection(*MakePack(5));
    // Placement takes the front of the list: 0, 1, 3, 4, then 2.
    Press(5);
    EXPECT_EQ(Occupied(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The fifth item went to position 2, the one the customer freed.
    EXPECT_FLOAT_EQ(prefs().GetFloat("ApplePrefabPosX_2"), 2.0f);
    EXPECT_EQ(prefs().GetInt("ApplePrefabCount"), 6);
}

TEST_F(ShelfStockTest, AStoredCountIsCheckedAgainstTheRackAndAnEmptyRackSellsNothing) {
    // A stored count of 3 with one item on the rack counts the one item, with a warning.
    prefs().SetInt("BananaPrefabActive_1", 1);
    prefs().SetInt("BananaPrefabCount", 3);
    LogCapture log;
    ASSERT_TRUE(MakeShelf("BananaManager", 4));
    EXPECT_EQ(shelf->prefabCount, 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "stored \"BananaPrefabCount\" 3 does not match the 1"));
    shelf->HandleCustomer();
    Frames(1);
    EXPECT_EQ(shelf->prefabCount, 0);
    EXPECT_EQ(prefs().GetInt("BananaPrefabCount"), 0);
    // Saved so that the store is not dirty before the next visit; otherwise the last check could
    // not tell who wrote.
    prefs().Save();
    const auto before = prefs().values();
    // The spawner lets no customer in for an empty shelf; one that comes all the same takes
    // nothing and writes nothing.
    shelf->prefabCount = 2;
    shelf->HandleCustomer();
    Frames(1);
    // The count was set to 2 by hand while no position holds an item, so a take that went by the
    // number alone would lower it to 1.
    EXPECT_EQ(shelf->prefabCount, 2);
    // Position 1 was freed once, by the first customer; a second take must not add it again.
    EXPECT_EQ(shelf->availablePositions, (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(prefs().values(), before);
    EXPECT_FALSE(prefs().dirty());
}

TEST_F(ShelfStockTest, StoredRotationsComeBackAsStoredAndADamagedQuaternionReadsAsIdentity) {
    // One stored item's rotation fields and the rotation it must come back with; an empty list
    // leaves the fields out of the store.
    struct Case {
        const char* type;
        std::vector<std::pair<const char*, float>> rot;
        Quaternion expected;
    } cases[] = {
        {"PineappleManager",
         {{"RotX", 350}, {"RotY", 45}, {"RotZ", 10}},
         Quaternion::Euler(350, 45, 10)},
        {"TalkieManager",
         {{"RotX", 0}, {"RotY", 0.6f}, {"RotZ", 0}, {"RotW", 0.8f}},
         Quaternion(0, 0.6f, 0, 0.8f)},
        {"TalkieManager", {}, Quaternion::identity()},
        {"TalkieManager",
         {{"RotX", 0}, {"RotY", 0}, {"RotZ", 0}, {"RotW", 2}},
         Quaternion::identity()},
    };
    // The second case has length 1 (0.36 + 0.64) and is used as it is. Without any fields there is
    // nothing to turn by, and a w of 2 gives length 2, so both of these come back as identity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string prefix =
            std::string(c.type) == "TalkieManager" ? "TalkiePrefab" : "PinePrefab";
        prefs().SetInt(prefix + "Active_0", 1);
        for (auto& [field, value] : c.rot)
            prefs().SetFloat(prefix + field + "_0", value);
        ASSERT_TRUE(MakeShelf(c.type, 2));
        engine::Transform& item = shelf->instantiatedPrefabs[0]->transform();
        const Quaternion r = item.rotation();
        EXPECT_NEAR(r.x, c.expected.x, 1e-5);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5);
        EXPECT_NEAR(r.z, c.expected.z, 1e-5);
        EXPECT_NEAR(r.w, c.expected.w, 1e-5);
        // Saving it again gives the same angles back.
        if (std::string(c.type) == "PineappleManager") {
            const Vector3 e = item.eulerAngles();
            // 350 and not -10: the angles read back lie in the same range as the stored ones.
            EXPECT_NEAR(e.x, 350, 1e-3);
            EXPECT_NEAR(e.y, 45, 1e-3);
            EXPECT_NEAR(e.z, 10, 1e-3);
        }
        prefs().DeleteAll();
        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        Frames(1);
    }
}

TEST_F(ShelfStockTest, EulerAnglesSavedByAPlacementRestoreTheSameRotation) {
    ASSERT_TRUE(MakeShelf("EggManager", 3));
    // Angles that need the whole convention: a negative pitch and a roll.
    shelf->prefabPositions[0]->SetRotation(Quaternion::Euler(-20, 200, 75));
    // The spot was turned after the shelf had started, so the placement has to read its transform
    // at the press.
    shelf->HandleDetection(*MakePack(1));
    Press();
    // A pitch of -20 is stored as 360 - 20 = 340.
    EXPECT_NEAR(prefs().GetFloat("EggManager_PrefabRotX_0"), 340, 1e-3);
    EXPECT_NEAR(prefs().GetFloat("EggManager_PrefabRotY_0"), 200, 1e-3);
    EXPECT_NEAR(prefs().GetFloat("EggManager_PrefabRotZ_0"), 75, 1e-3);
    Restart();
    EXPECT_LT(AngleBetween(shelf->instantiatedPrefabs[0]->transform().rotation(),
                           Quaternion::Euler(-20, 200, 75)),
              0.01f);
}

TEST_F(ShelfStockTest, ButtonsFollowEachShelfsRule) {
    // Apple: shown at detection, hidden at exit; the pack and its list stay.
    ASSERT_TRUE(MakeShelf("AppleManager", 4));
    GameObject* apples = MakePack(3);
    shelf->HandleDetection(*apples);
    EXPECT_TRUE(ButtonShown());
    shelf->HandleExit(*apples);
    EXPECT_FALSE(ButtonShown());
    // Press calls the handler directly, so the hidden button does not stop it, and the kept list
    // supplies the first item.
    Press();
    EXPECT_EQ(Occupied(), (std::vector<int>{0}));

    // Avocado: hidden at scene start even when the scene shows it; shown each frame while a
    // pack is in the trigger; the hide after the last item is undone the next frame; leaving
    // clears the pack.
    for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
        engine::Destroy(root);
    Frames(1);
    buttonShownAtStart = true;
    // The apple keys are still in the store, but under another prefix, so this shelf starts empty.
    ASSERT_TRUE(MakeShelf("AvocadoManager", 4));
    EXPECT_FALSE(ButtonShown());
    GameObject* avocados = MakePack(1);
    shelf->HandleDetection(*avocados);
    EXPECT_FALSE(ButtonShown());
    Frames(1);
    EXPECT_TRUE(ButtonShown());
    // Called without Press, which would run a frame and show the button again before the hide
    // could be seen.
    shelf->OnPlaceButtonPressed();
    EXPECT_FALSE(ButtonShown());
    Frames(1);
    EXPECT_TRUE(ButtonShown());
    shelf->HandleExit(*avocados);
    Frames(1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(shelf->currentPack);
    EXPECT_TRUE(shelf->packItems.empty());
    // A destroyed pack hides it too.
    GameObject* more = MakePack(2, "More");
    shelf->HandleDetection(*more);
    Frames(1);
    EXPECT_TRUE(ButtonShown());
    engine::Destroy(more);
    // No HandleExit call is made for the destroyed pack, so the shelf has to notice the loss in
    // its own update. Two frames leave room for the destruction and the check after it.
    Frames(2);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(ShelfStockTest, OrangeKeepsItsButtonAfterThePacksLastItemWhileThePackStays) {
    ASSERT_TRUE(MakeShelf("OrangeManager", 4));
    shelf->HandleDetection(*MakePack(2));
    Frames(1);
    Press(2);
    EXPECT_EQ(shelf->packIndex, 0);
    EXPECT_TRUE(ButtonShown());
}

TEST_F(ShelfStockTest, NotificationsClearTwoSecondsAfterEachMessageAndAMissingTextIsReported) {
    // A second message within 2 s does not put off the first one's clear.
    ASSERT_TRUE(MakeShelf("AppleManager", 1));
    shelf->HandleDetection(*MakePack(3));
    Press();
    Press();
    EXPECT_EQ(note->text, "All positions are occupied");
    Seconds(1.0);
    Press();
    // First message at about 0 s, second at about 1 s, and now about 2.05 s: the first clear
    // empties the text although the second message is only about 1.05 s old.
    Seconds(1.05);
    EXPECT_EQ(note->text, "");

    struct Case {
        const char* type;
        bool reports;
    } cases[] = {{"AppleManager", false},     {"BananaManager", false}, {"EggManager", false},
                 {"PineappleManager", false}, {"OrangeManager", false}, {"AvocadoManager", true},
                 {"BeerManager", true},       {"MilkManager", true},    {"TalkieManager", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
            engine::Destroy(root);
        Frames(1);
        prefs().DeleteAll();
        ASSERT_TRUE(MakeShelf(c.type, 1, false));
        shelf->HandleDetection(*MakePack(2));
        // The first press fills the only position and the second is already refused; the capture
        // starts after that, so the error looked for comes from the third press.
        Press(2);
        LogCapture log;
        Press();
        EXPECT_EQ(
            log.Contains(LogType::Error, "NotificationText is not assigned in the Inspector."),
            c.reports);
        EXPECT_EQ(Occupied(), (std::vector<int>{0}));
    }
}

TEST_F(ShelfStockTest, LogLinesNameWhatHappened) {
    LogCapture log;
    ASSERT_TRUE(MakeShelf("AppleManager", 2));
    shelf->HandleDetection(*MakePack(1));
    Press();
    EXPECT_TRUE(log.Contains("Apple detected"));
    EXPECT_TRUE(
        log.Contains("Saved applePrefab at index 0 with position (0.00, 1.00, 2.00) and rotation "
                     "(10.00, 0.00, 0.00)"));

    for (GameObject* root : std::vector<GameObject*>(scene_->GetRootGameObjects()))
        engine::Destroy(root);
    Frames(1);
    ASSERT_TRUE(MakeShelf("MilkManager", 2));
    shelf->HandleDetection(*MakePack(1));
    Press();
    EXPECT_TRUE(log.Contains("Milk detected"));
    EXPECT_TRUE(log.Contains("Destroying Item0"));
    EXPECT_TRUE(log.Contains("Instantiating milkPrefab at (0.00, 1.00, 2.00)"));
    EXPECT_TRUE(log.Contains("MilkPrefab saved at index 0 with position (0.00, 1.00, 2.00)"));
    Restart();
    // A restored item is logged as Loading, a placed one as Instantiating.
    EXPECT_TRUE(log.Contains("Loading milkPrefab at (0.00, 1.00, 2.00)"));
    shelf->HandleCustomer();
    EXPECT_TRUE(log.Contains("Destroyed milk prefab at index 0"));
    // The capture covers both shelves, but only Milk has had a customer, so this shows that Milk's
    // take does not write the line that Apple's does.
    EXPECT_FALSE(log.Contains("bc1"));
}

TEST_F(ShelfStockTest, BodiesMovingThroughTheTriggerVolumeDriveTheShelf) {
    ASSERT_TRUE(MakeShelf("MilkManager", 4));
    auto* volume = shelf->gameObject().AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // Centred on the shelf, the volume reaches 1.5 to each side in x and z and 1 up and down; x =
    // 10 is far outside, x = 0.5 inside.
    volume->size = {3, 2, 3};
    // A kinematic body moved by its transform, as a carried pack or a walking customer is.
    auto body = [](GameObject& go) {
        go.AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        go.AddComponent<engine::Rigidbody>()->isKinematic = true;
        go.transform().SetPosition({10, 0, 0});
    };
    GameObject* pack = MakePack(2);
    body(*pack);
    GameObject* customer = GameObject::Create("Customer");
    customer->SetTag("Customer");
    body(*customer);
    // Both bodies were moved out of the volume before a frame ran, so nothing has entered yet.
    Frames(3);
    EXPECT_FALSE(ButtonShown());

    pack->transform().SetPosition({0.5f, 0, 0});
    Frames(3);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(shelf->currentPack.get(), pack);
    Press(2);
    EXPECT_EQ(shelf->prefabCount, 2);
    pack->transform().SetPosition({10, 0, 0});
    Frames(3);
    EXPECT_FALSE(ButtonShown());

    // One item per entry of a customer's body, not per step spent inside.
    customer->transform().SetPosition({0, 0, 0.5f});
    // Ten frames inside take only the item at 0; a take on each step would have emptied both
    // positions.
    Frames(10);
    EXPECT_EQ(Occupied(), (std::vector<int>{1}));
    customer->transform().SetPosition({10, 0, 0});
    Frames(3);
    // Having left, the body counts as a new entry and takes the last item.
    customer->transform().SetPosition({0, 0, 0.5f});
    Frames(3);
    EXPECT_TRUE(Occupied().empty());
    EXPECT_FALSE(prefs().HasKey("MilkPrefabActive_1"));
}

} // namespace
} // namespace corner::test

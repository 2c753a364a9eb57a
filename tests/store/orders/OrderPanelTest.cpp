// Order panels on real objects: the amount's limits, paying and delivering, the stored
// deliveries of both groups, the listeners that keep the stored entries in step with the
// delivered objects, and what sets the eight panels apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/services/Ads.h"
#include "platform/services/FakeAdsProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "store/orders/OrderPanel.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Text;
using engine::Vector3;

// The members always describe the panel made last. Tests that loop over panel classes make one,
// use it, leave the scene and make the next, while the delivery template and the fake ads provider
// stay the same throughout.
class OrderPanelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The file lives in the test's temporary folder, and its path is kept so that Restart()
        // can read the same file again.
        prefsPath = temp_ / "data" / "prefs.json";
        engine::PreferencesStore::Open(prefsPath);
        engine::Ads::SetProvider(&ads);
    }
    void TearDown() override {
        // The provider is a member of this fixture, so the pointer to it is withdrawn before the
        // fixture goes away.
        engine::Ads::SetProvider(nullptr);
        engine::PreferencesStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }
    engine::PreferencesStore& prefs() { return engine::PreferencesStore::Current(); }

    static Text* MakeText(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Text>();
    }
    static engine::Button* MakeButton(const std::string& name) {
        return GameObject::Create(name)->AddComponent<engine::Button>();
    }
    // Delivery spot i stands at (2 i, 0, 5), turned 90 degrees about Y.
    static Vector3 Spot(int i) { return {2.0f * static_cast<float>(i), 0, 5}; }

    // A started panel of the named class on an object called `name`, with every text, button
    // and panel set, a delivery template and `spots` delivery spots.
    store::OrderPanel* MakePanel(const std::string& type, const std::string& name = "MilkOrder",
                                 float price = 10, int spots = 4, bool withTemplate = true) {
        // Built once per test and used again after scene changes, since it is a template and not
        // an object of the scene.
        if (!deliveryTemplate) {
            deliveryTemplate = engine::World::Get().CreateTemplateObject("MilkPack");
            // The pack's root carries "Milk", which Delivered() counts, and its items carry
            // "MilkPack", which ItemsIn() counts.
            deliveryTemplate->SetTag("Milk");
            // Makes five children of which only four are items, so a count by children instead of
            // by tag would be wrong.
            GameObject* box = engine::World::Get().CreateTemplateObject("Box"); // untagged
            box->transform().SetParent(&deliveryTemplate->transform(), false);
            for (int i = 0; i < 4; ++i) {
                GameObject* item = engine::World::Get().CreateTemplateObject("Item");
                item->SetTag("MilkPack");
                item->transform().SetParent(&deliveryTemplate->transform(), false);
            }
        }
        // The class is picked by name at run time; the cast gives null if that name is not an
        // order panel. EXPECT is used because ASSERT cannot return from a function with a result.
        panel = dynamic_cast<store::OrderPanel*>(GameObject::Create(name)->AddComponent(type));
        EXPECT_NE(panel, nullptr) << type;
        if (!panel) return nullptr;
        // Each assignment fills both the panel's field and the fixture's own pointer, which the
        // tests read later.
        panel->unitPriceText = unitPrice = MakeText("UnitPrice");
        panel->amountText = amountText = MakeText("Amount");
        panel->totalPriceText = total = MakeText("Total");
        panel->coinsText = coins = MakeText("Coins");
        panel->successMessageText = success = MakeText("Success");
        panel->maxAmountMessageText = maximum = MakeText("Maximum");
        success->gameObject().SetActive(false);
        panel->plusButton = plus = MakeButton("Plus");
        panel->minusButton = minus = MakeButton("Minus");
        panel->buyButton = buy = MakeButton("Buy");
        panel->notEnoughCoinsPanel = notEnough = GameObject::Create("NotEnough");
        if (withTemplate) panel->objectToActivate = deliveryTemplate;
        for (int i = 0; i < spots; ++i) {
            GameObject* spot = GameObject::Create("Spot" + std::to_string(i));
            spot->transform().SetPositionAndRotation(Spot(i), Quaternion::Euler(0, 90, 0));
            // The number of spots is also the largest amount that can be ordered.
            panel->positions.emplace_back(&spot->transform());
        }
        panel->unitPrice = price;
        // The panel starts in this frame, so every field must be set above, and stored values a
        // test wants it to find must be written before MakePanel().
        Frames(1);
        return panel;
    }
    // Leaves the scene (destroying every object) and starts the same panel again from the file.
    store::OrderPanel* Restart(const std::string& type, const std::string& name = "MilkOrder") {
        // The store is opened anew from the file, so the new panel sees only what was really
        // saved.
        LeaveScene();
        engine::PreferencesStore::Open(prefsPath);
        return MakePanel(type, name);
    }
    // The scene is unloaded as a scene change does (every object destroyed) and a new one
    // starts.
    void LeaveScene() {
        // Saved before the unload, so values a test has only set in memory reach the file too.
        prefs().Save();
        engine::World::Get().UnloadScene(*scene_);
        scene_ = engine::World::Get().CreateScene("Test", 0, "");
        engine::World::Get().SetActiveScene(scene_);
        engine::World::Get().ActivateScene(*scene_);
        Frames(1);
    }
    // The items of delivered pack `pack`, as a shelf sees them.
    static int ItemsIn(GameObject& pack) {
        int n = 0;
        engine::World::VisitTree(pack, false, [&](GameObject& go) {
            // A destroyed item can still hang in the tree until its removal, so items waiting for
            // that are not counted.
            if (go.CompareTag("MilkPack") && !go.pendingDestroy()) ++n;
        });
        return n;
    }
    // The presses add to the amount already shown, so this orders exactly `count` only when the
    // panel stands at 0.
    void Order(int count) {
        for (int i = 0; i < count; ++i)
            plus->Press();
        buy->Press();
        Frames(1);
    }
    float Stored(int k, const char* field) {
        // A missing entry reads as -99, which no spot uses; a default of 0 would pass for spot 0's
        // x.
        return prefs().GetFloat(panel->itemKey + "_Object_" + std::to_string(k) + field, -99);
    }
    int Delivered() const {
        // The template has the same tag but is not found by this search, so only spawned packs
        // count.
        return static_cast<int>(GameObject::FindGameObjectsWithTag("Milk").size());
    }

    std::filesystem::path prefsPath;
    engine::FakeAdsProvider ads;
    GameObject* deliveryTemplate = nullptr;
    // Points to a destroyed object after LeaveScene() until MakePanel() or Restart() sets it
    // again.
    store::OrderPanel* panel = nullptr;
    Text *unitPrice = nullptr, *amountText = nullptr, *total = nullptr, *coins = nullptr;
    Text *success = nullptr, *maximum = nullptr;
    engine::Button *plus = nullptr, *minus = nullptr, *buy = nullptr;
    GameObject* notEnough = nullptr;
};

// This group hides the "not enough coins" panel at scene start. The spelling matters: these
// strings are the class names used to create the panels.
const char* const kListening[] = {"PriceManager", "PriceManger1", "PriceManger2", "PriceManger3",
                                  "PriceManger4"};
// These class names belong to the group that leaves the "not enough coins" panel as it finds it.
const char* const kKeeping[] = {"PriceManager5", "PriceManager6", "PriceManager7"};

TEST_F(OrderPanelTest, TheAmountStaysBetweenZeroAndTheNumberOfDeliverySpots) {
    for (const char* type : {"PriceManager", "PriceManager5"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(MakePanel(type));
        EXPECT_EQ(unitPrice->text, "10.00");
        // Four presses reach the number of spots and must not bring up the message; only the
        // fifth, refused one does.
        for (int i = 0; i < 4; ++i)
            plus->Press();
        EXPECT_FALSE(maximum->gameObject().activeSelf() && maximum->text != "");
        plus->Press();
        EXPECT_EQ(panel->amount, 4);
        EXPECT_EQ(amountText->text, "4");
        EXPECT_EQ(total->text, "40.00");
        EXPECT_EQ(maximum->text, "Maximum amount reached!");
        EXPECT_TRUE(maximum->gameObject().activeSelf());
        Seconds(2.1);
        EXPECT_FALSE(maximum->gameObject().activeSelf());
        // Two presses more than needed, so the amount would be -2 without its lower limit.
        for (int i = 0; i < 6; ++i)
            minus->Press();
        EXPECT_EQ(panel->amount, 0);
        EXPECT_EQ(total->text, "0.00");
        LeaveScene();
    }
}

TEST_F(OrderPanelTest, AnOrderIsPaidDeliveredAtTheSpotsInOrderAndStored) {
    std::vector<const char*> all(std::begin(kListening), std::end(kListening));
    all.insert(all.end(), std::begin(kKeeping), std::end(kKeeping));
    for (const char* type : all) {
        SCOPED_TRACE(type);
        // An equal balance buys.
        prefs().SetFloat("Cash", 37.5f);
        // Three at 12.5 cost 37.5, exactly the balance set above.
        ASSERT_TRUE(MakePanel(type, "MilkOrder", 12.5f));
        // The provider counts over the whole loop, so each class is measured by the difference.
        const int adsBefore = ads.interstitialCount();
        Order(3);
        EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", -1), 0);
        ASSERT_EQ(panel->activeObjects.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            GameObject* delivered = panel->activeObjects[static_cast<size_t>(i)].get();
            ASSERT_TRUE(delivered);
            EXPECT_TRUE(delivered->activeInHierarchy());
            EXPECT_LT(Vector3::Distance(delivered->transform().position(), Spot(i)), 1e-5f);
            EXPECT_FLOAT_EQ(Stored(i, "_PosX"), Spot(i).x);
            EXPECT_FLOAT_EQ(Stored(i, "_PosZ"), 5);
            // Compared with a tolerance because the angle has gone through a quaternion and back.
            EXPECT_NEAR(Stored(i, "_RotY"), 90, 1e-3);
        }
        EXPECT_EQ(prefs().GetInt(panel->itemKey + "_Amount"), 3);
        // The stored amount keeps the 3 delivered packs, while the amount on the panel goes back
        // to 0 for the next order.
        EXPECT_EQ(panel->amount, 0);
        EXPECT_EQ(amountText->text, "0");
        EXPECT_FALSE(notEnough->activeSelf());
        EXPECT_EQ(ads.interstitialCount(), adsBefore + 1);
        EXPECT_EQ(success->text, "Congratulations! Your delivery is on the way.");
        EXPECT_TRUE(success->gameObject().activeSelf());
        Seconds(2.1);
        EXPECT_FALSE(success->gameObject().activeSelf());
        LeaveScene();
        // Emptied only after the scene is gone, when no panel is left to write to the store.
        prefs().DeleteAll();
    }
}

TEST_F(OrderPanelTest, AnOrderThatCannotBePaidShowsTheNotEnoughCoinsPanelAndChangesNothing) {
    for (const char* type : {"PriceManager", "PriceManager7"}) {
        SCOPED_TRACE(type);
        // Ten cents short of the 37.5 that three packs cost.
        prefs().SetFloat("Cash", 37.4f);
        ASSERT_TRUE(MakePanel(type, "MilkOrder", 12.5f));
        // The listening group hides the panel at scene start; the keeping group leaves it.
        EXPECT_EQ(notEnough->activeSelf(), std::string(type) == "PriceManager7");
        notEnough->SetActive(false);
        prefs().Save();
        // The whole set of stored values is compared, so a changed balance, amount or delivery
        // entry would all show up.
        const auto before = prefs().values();
        Order(3);
        EXPECT_TRUE(notEnough->activeSelf());
        EXPECT_EQ(prefs().values(), before);
        EXPECT_EQ(Delivered(), 0);
        // A refused order keeps the chosen amount, unlike a paid one, which resets it.
        EXPECT_EQ(panel->amount, 3);
        // An amount of 0 is refused the same way.
        notEnough->SetActive(false);
        // Back to 0, an order that would cost nothing and so could be paid, yet it must not go
        // through.
        for (int i = 0; i < 3; ++i)
            minus->Press();
        buy->Press();
        EXPECT_TRUE(notEnough->activeSelf());
        EXPECT_EQ(prefs().values(), before);
        LeaveScene();
        prefs().DeleteAll();
    }
}

TEST_F(OrderPanelTest, WithoutATemplateNoPanelTakesCoins) {
    std::vector<const char*> all(std::begin(kListening), std::end(kListening));
    all.insert(all.end(), std::begin(kKeeping), std::end(kKeeping));
    for (const char* type : all) {
        SCOPED_TRACE(type);
        prefs().SetFloat("Cash", 100);
        ASSERT_TRUE(MakePanel(type, "MilkOrder", 10, 4, false));
        prefs().Save();
        const auto before = prefs().values();
        engine::LogCapture log;
        // Two packs cost 20 of the 100 coins, so only the missing template can stop the order.
        Order(2);
        EXPECT_TRUE(log.Contains(engine::LogType::Error,
                                 "objectToActivate is not assigned in the Inspector!"));
        EXPECT_EQ(prefs().values(), before);
        EXPECT_EQ(panel->amount, 2);
        LeaveScene();
        prefs().DeleteAll();
    }
}

TEST_F(OrderPanelTest, ADestroyedDeliveryDropsItsOwnEntryWhateverWasRemovedBefore) {
    prefs().SetFloat("Cash", 100);
    ASSERT_TRUE(MakePanel("PriceManger2"));
    Order(4);
    // A copy, because the panel takes destroyed packs out of its own list and the indexes there
    // shift.
    auto objects = panel->activeObjects; // in spawn order: spots 0, 1, 2, 3

    // Entry 0 of four goes: the later entries move down.
    engine::Destroy(objects[0].get());
    Frames(1);
    EXPECT_EQ(prefs().GetInt("MilkOrder_Amount"), 3);
    // The order had reset the amount to 0; a removal sets it to the number of stored entries, here
    // 3, for a total of 3 x 10.
    EXPECT_EQ(panel->amount, 3);
    EXPECT_EQ(amountText->text, "3");
    EXPECT_EQ(total->text, "30.00");
    // The stored x values were 0, 2, 4, 6 and are now 2, 4, 6; the fourth entry is deleted instead
    // of staying behind as a duplicate.
    EXPECT_FLOAT_EQ(Stored(0, "_PosX"), Spot(1).x);
    EXPECT_FLOAT_EQ(Stored(2, "_PosX"), Spot(3).x);
    EXPECT_FALSE(prefs().HasKey("MilkOrder_Object_3_PosX"));

    // The object spawned last was entry 3 and is now entry 2: its own entry goes.
    engine::Destroy(objects[3].get());
    Frames(1);
    EXPECT_EQ(prefs().GetInt("MilkOrder_Amount"), 2);
    // Entries with x = 2 and 4 remain. Removing by the original index 3 would have missed, as
    // there is no such entry any more.
    EXPECT_FLOAT_EQ(Stored(0, "_PosX"), Spot(1).x);
    EXPECT_FLOAT_EQ(Stored(1, "_PosX"), Spot(2).x);
    EXPECT_FALSE(prefs().HasKey("MilkOrder_Object_2_PosX"));

    // Both that are left, in one frame.
    engine::Destroy(objects[2].get());
    engine::Destroy(objects[1].get());
    Frames(1);
    EXPECT_EQ(prefs().GetInt("MilkOrder_Amount"), 0);
    EXPECT_TRUE(panel->activeObjects.empty());
    EXPECT_FALSE(prefs().HasKey("MilkOrder_Object_0_PosX"));
    EXPECT_FALSE(prefs().dirty()); // the panel saves what it wrote
}

TEST_F(OrderPanelTest, StoredDeliveriesComeBackAtSceneStartAndNeverMoreThanOneOrderHolds) {
    for (const char* type : {"PriceManager", "PriceManager5"}) {
        SCOPED_TRACE(type);
        // Six stored entries, but only four delivery spots.
        prefs().SetInt("MilkOrder_Amount", 6);
        for (int k = 0; k < 6; ++k) {
            const std::string e = "MilkOrder_Object_" + std::to_string(k);
            prefs().SetFloat(e + "_PosX", static_cast<float>(10 + k));
            prefs().SetFloat(e + "_RotY", 45);
        }
        ASSERT_TRUE(MakePanel(type));
        // The stored 6 is cut to the 4 spots, and amount, total and spawned packs all follow the
        // cut number.
        EXPECT_EQ(panel->amount, 4);
        EXPECT_EQ(amountText->text, "4");
        EXPECT_EQ(total->text, "40.00");
        ASSERT_EQ(Delivered(), 4);
        GameObject* last = panel->activeObjects[3].get();
        // Entry k was stored with x = 10 + k, so 13 shows that the first four entries are used and
        // the last two are left out.
        EXPECT_FLOAT_EQ(last->transform().position().x, 13);
        EXPECT_NEAR(last->transform().eulerAngles().y, 45, 1e-3);
        LeaveScene();
        prefs().DeleteAll();
    }
}

// Paid packs are not lost to a scene change or a quit: the destroy events of the unload leave
// their entries alone.
TEST_F(OrderPanelTest, LeavingTheSceneKeepsThePaidDeliveriesOfBothGroups) {
    for (const char* type : {"PriceManager", "PriceManger3", "PriceManager5"}) {
        SCOPED_TRACE(type);
        prefs().SetFloat("Cash", 100);
        ASSERT_TRUE(MakePanel(type));
        Order(2);
        Restart(type);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(prefs().GetInt("MilkOrder_Amount", -1), 2);
        EXPECT_EQ(Delivered(), 2);
        // Two packs cost 20 once; bringing them back is not charged again.
        EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 80);
        LeaveScene();
        prefs().DeleteAll();
    }
}

// A pack goes from the store when a shelf has taken its last item, so it never comes back full;
// a pack partly unpacked comes back with the items it still held.
TEST_F(OrderPanelTest, APackIsForgottenOnceUsedUpAndComesBackWithWhatIsLeftInIt) {
    for (const char* type : {"PriceManger1", "PriceManager6"}) {
        SCOPED_TRACE(type);
        prefs().SetFloat("Cash", 100);
        ASSERT_TRUE(MakePanel(type));
        Order(3);
        // Copied because Restart() replaces the panel.
        const std::string key = panel->itemKey;
        // The number sent is what is left in the pack: the first pack still has 1 item, the second
        // has none and is forgotten.
        panel->activeObjects[0]->SendMessage("PackItemTaken", 1);
        panel->activeObjects[1]->SendMessage("PackItemTaken", 0);
        Frames(1);
        EXPECT_EQ(prefs().GetInt(key + "_Amount"), 2);
        EXPECT_EQ(prefs().GetInt(key + "_Object_0_Items", -1), 1);
        EXPECT_FLOAT_EQ(Stored(1, "_PosX"), Spot(2).x); // the used-up one's entry closed up
        // The third pack moved into entry 1. It is still full, so it has no item count stored and
        // comes back with all 4.
        EXPECT_FALSE(prefs().HasKey(key + "_Object_1_Items"));

        Restart(type);
        ASSERT_EQ(Delivered(), 2);
        EXPECT_EQ(ItemsIn(*panel->activeObjects[0]), 1);
        EXPECT_EQ(ItemsIn(*panel->activeObjects[1]), 4);
        // Used up right before the scene is left, with no frame in between, and it must still be
        // forgotten.
        panel->activeObjects[0]->SendMessage("PackItemTaken", 0);
        Restart(type);
        EXPECT_EQ(Delivered(), 1);
        EXPECT_EQ(prefs().GetInt(key + "_Amount"), 1);
        // Only the first order of 3 x 10 was paid; neither restart costs anything.
        EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 70);
        LeaveScene();
        prefs().DeleteAll();
    }
}

TEST_F(OrderPanelTest, TheKeepingGroupReCreatesItsLastOrderAtEverySceneStart) {
    prefs().SetFloat("Cash", 100);
    ASSERT_TRUE(MakePanel("PriceManager6"));
    Order(3);
    Order(2);
    // The second order overwrites the stored amount with 2 instead of adding up to 5.
    EXPECT_EQ(prefs().GetInt("PM6_MilkOrder_Amount"), 2);
    // The first order's third entry stays, unused.
    EXPECT_TRUE(prefs().HasKey("PM6_MilkOrder_Object_2_PosX"));
    // Both orders are paid in full: 100 - 30 - 20.
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 50);
    Restart("PriceManager6");
    EXPECT_EQ(Delivered(), 2);
    EXPECT_EQ(panel->amount, 2);
    // A second restart must again give 2, so bringing packs back does not store them a second
    // time.
    Restart("PriceManager6");
    EXPECT_EQ(Delivered(), 2);
}

TEST_F(OrderPanelTest, KeysOfTheKeepingGroupAreApartByTheirPrefixes) {
    prefs().SetFloat("Cash", 100);
    const char* types[] = {"PriceManager5", "PriceManager6", "PriceManager7"};
    std::vector<store::OrderPanel*> panels;
    for (int i = 0; i < 3; ++i) {
        // All three panels sit on objects with the same name in the same scene, so only the class
        // can keep their keys apart.
        ASSERT_TRUE(MakePanel(types[i], "Orders"));
        panels.push_back(panel);
        // The orders are 1, 2 and 3 packs, so each stored amount shows which panel wrote it.
        // Together they cost 60 of the 100 coins.
        Order(i + 1);
    }
    EXPECT_EQ(prefs().GetInt("Orders_Amount"), 1);
    EXPECT_EQ(prefs().GetInt("PM6_Orders_Amount"), 2);
    EXPECT_EQ(prefs().GetInt("PM7_Orders_Amount"), 3);
    EXPECT_TRUE(prefs().HasKey("PM7_Orders_Object_2_RotZ"));
    // The panel without a prefix ordered one pack, so a second entry under its keys could only
    // come from another panel.
    EXPECT_FALSE(prefs().HasKey("Orders_Object_1_PosX"));
}

TEST_F(OrderPanelTest, BalanceDisplaysFollowTheWalletWithinAFrame) {
    struct Case {
        const char* type;
        bool cashPresent;
        const char* shown;
    } cases[] = {{"PriceManager", true, "37.50"},
                 {"PriceManger1", true, "37.5"},
                 {"PriceManger4", false, "0"},
                 {"PriceManager5", true, "37.50"},
                 {"PriceManager7", false, "0.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.cashPresent) prefs().SetFloat("Cash", 37.5f);
        ASSERT_TRUE(MakePanel(c.type));
        // The classes format differently: 37.5 shows as "37.50" or "37.5", and a missing balance
        // as "0.00" or "0".
        EXPECT_EQ(coins->text, c.shown);
        // PriceManger1-4 write the balance back at scene start, creating the key.
        const bool writesBack = std::string(c.type).rfind("PriceManger", 0) == 0;
        // The search from position 0 is a prefix test. "PriceManager" does not match it, because
        // the prefix lacks the second "a".
        EXPECT_EQ(prefs().HasKey("Cash"), c.cashPresent || writesBack);
        // Changed behind the panel's back, so the display has to pick it up by itself in the next
        // frame.
        prefs().SetFloat("Cash", 80);
        Frames(1);
        EXPECT_EQ(coins->text, writesBack ? "80" : "80.00");
        // The listening group saves every frame; the keeping group leaves it to the writer.
        const bool listening =
            std::string(c.type) != "PriceManager5" && std::string(c.type) != "PriceManager7";
        // The write above leaves the store unsaved; it is clean again only if the panel saved it
        // during that frame.
        EXPECT_EQ(prefs().dirty(), !listening);
        LeaveScene();
        prefs().DeleteAll();
        // Writes the emptied store out, so the next case starts with no keys and no unsaved
        // changes.
        prefs().Save();
    }
}

} // namespace
} // namespace corner::test

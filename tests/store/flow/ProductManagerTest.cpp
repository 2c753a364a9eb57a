// Buy buttons locked until the balance at scene start reaches the threshold, and spending from
// the stored balance.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "store/flow/ProductManager.h"
#include "tests/store/flow/FlowFixture.h"

namespace {

using engine::GameObject;

// Make stores the balance before it creates the manager, because the lock is decided from the
// stored value at scene start. After one frame a test changes the stored balance or calls
// SpendCoins, then compares the buttons, the texts and the preferences.
class ProductManagerTest : public corner::test::FlowFixture {
protected:
    store::ProductManager* Make(float cash) {
        prefs().SetFloat("Cash", cash);
        coins = corner::test::MakeText("Coins");
        message = corner::test::MakeText("Unlock");
        // Hidden from the outset, so that a visible message later can only come from a refused
        // spend.
        message->gameObject().SetActive(false);
        manager = GameObject::Create("Products")->AddComponent<store::ProductManager>();
        manager->coinsText = coins;
        manager->unlockMessageText = message;
        for (int i = 0; i < 2; ++i) {
            buttons.push_back(GameObject::Create("Buy")->AddComponent<engine::Button>());
            manager->buyButtons.push_back(buttons.back());
        }
        return manager;
    }
    // True only when both buttons are usable, so a false result means at least one is locked, not
    // necessarily both.
    bool Unlocked() const { return buttons[0]->interactable && buttons[1]->interactable; }
    corner::test::FlowTestText* coins = nullptr;
    corner::test::FlowTestText* message = nullptr;
    store::ProductManager* manager = nullptr;
    std::vector<engine::Button*> buttons;
};

TEST_F(ProductManagerTest, TheBalanceAtSceneStartDecidesTheLockForTheWholeScene) {
    // The threshold itself counts as reached: 5000 unlocks and 4999.99 does not.
    struct Case {
        float cash;
        bool unlocked;
    } cases[] = {{5000, true}, {4999.99f, false}, {0, false}, {12000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        engine::LogCapture log;
        // Make appends its buttons and Unlocked looks at the first two, so without this later
        // rounds would check the first round's buttons.
        buttons.clear();
        Make(c.cash);
        Frames(1);
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(manager->productsUnlocked, c.unlocked);
        // Expected in every case, also when the products end up unlocked: the start locks them
        // first and then unlocks them if the balance is high enough.
        EXPECT_EQ(log.Contains("All products locked."), true);
        EXPECT_EQ(log.Contains("All products unlocked!"), c.unlocked);
        // A balance that rises during the scene changes nothing by itself.
        prefs().SetFloat("Cash", 20000);
        Frames(2);
        EXPECT_EQ(Unlocked(), c.unlocked);
        engine::Destroy(&manager->gameObject());
        Frames(1);
    }
}

TEST_F(ProductManagerTest, StartShowsAndLogsTheBalanceInDefaultFormat) {
    engine::LogCapture log;
    Make(37.5f);
    Frames(1);
    // No padding to two decimals here, unlike the purchase texts, which would show 37.50.
    EXPECT_EQ(coins->text, "Coins: 37.5");
    EXPECT_TRUE(log.Contains("Initial Coins: 37.5"));
}

TEST_F(ProductManagerTest, SpendCoinsStartsFromTheStoredBalanceAndDoesNotSave) {
    Make(100);
    Frames(1);
    prefs().Save(); // nothing unsaved from here
    // Coins earned elsewhere after scene start are kept.
    prefs().SetFloat("Cash", 300);
    // 300 - 50 = 250. Starting from the 100 seen at scene start would give 50 and lose the coins
    // earned since.
    EXPECT_TRUE(manager->SpendCoins(50));
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 250);
    EXPECT_EQ(coins->text, "Coins: 250");
    // A save would have cleared the flag, so its being set shows that SpendCoins left the writing
    // to a later save.
    EXPECT_TRUE(prefs().dirty());
    // An equal balance buys.
    EXPECT_TRUE(manager->SpendCoins(250));
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 0);
}

TEST_F(ProductManagerTest, SpendingThatCrossesTheThresholdFromTheStoreUnlocks) {
    Make(4000);
    Frames(1);
    EXPECT_FALSE(Unlocked());
    prefs().SetFloat("Cash", 5100);
    // The balance of 4000 from scene start would leave 3950 and keep the lock, so unlocking
    // depends on reading the store again.
    EXPECT_TRUE(manager->SpendCoins(50)); // 5050 left, read fresh: unlocks
    EXPECT_TRUE(Unlocked());
    // Far below the threshold, so a refresh that decided the lock anew would lock the buttons
    // again.
    manager->coins = 1;
    manager->UpdateCoinText(); // unlocked stays unlocked
    EXPECT_TRUE(Unlocked());
}

TEST_F(ProductManagerTest, TooFewCoinsShowTheFixedMessageForTwoSeconds) {
    Make(10);
    // Changed to show that the message does not follow the threshold: the text still says 10K.
    manager->unlockThreshold = 300;
    Frames(1);
    // Just above the balance of 10, so it is refused and nothing is taken.
    EXPECT_FALSE(manager->SpendCoins(10.01f));
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 10);
    EXPECT_TRUE(message->gameObject().activeSelf());
    EXPECT_EQ(message->text, "Reached 10K Coins to Unlock");
    Seconds(1.9);
    EXPECT_TRUE(message->gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(message->gameObject().activeSelf());
}

TEST_F(ProductManagerTest, ANonFiniteAmountSpendsNothing) {
    Make(10);
    Frames(1);
    engine::LogCapture log;
    // Comparisons with NaN are false, so a test such as "amount greater than balance" would not
    // stop it, and subtracting it would turn the balance into NaN.
    EXPECT_FALSE(manager->SpendCoins(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 10);
    // The capture begins after the start frame, so this one warning belongs to the spend.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

} // namespace

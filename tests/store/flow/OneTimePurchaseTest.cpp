// The guard hire and the music box purchase: one implementation, two parameter sets.
#include <gtest/gtest.h>

#include "platform/services/Ads.h"
#include "platform/services/FakeAdsProvider.h"
#include "platform/ui/Button.h"
#include "store/flow/GuardHire.h"
#include "store/flow/MusicBoxPurchase.h"
#include "tests/store/flow/FlowFixture.h"

namespace {

using engine::GameObject;

// Both builders fill the same members, so the tests check a guard hire and a music box purchase
// through the same item, panel and button. A test stores "Cash" before the first frame, lets the
// component start, presses the button or calls the method, and then compares the scene, the
// preferences and the number of ads shown.
class OneTimePurchaseTest : public corner::test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Replaces the ads service with the fixture's own provider, so interstitials can be
        // counted per test.
        engine::Ads::SetProvider(&ads);
    }
    void TearDown() override {
        // The provider is a member of this fixture, so the service must let go of the pointer
        // before the fixture is destroyed.
        engine::Ads::SetProvider(nullptr);
        FlowFixture::TearDown();
    }
    // The store's guard set-up as the scene has it: guard hidden, hire button shown.
    store::GuardHire* MakeGuard(bool withPanel = true) {
        // Without a panel both the panel member and the component's field stay unset, so such a
        // test must not touch panel.
        coins = corner::test::MakeText("Coins");
        price = corner::test::MakeText("Price");
        success = corner::test::MakeText("Success");
        item = GameObject::Create("Guard");
        item->SetActive(false);
        button = GameObject::Create("Hire")->AddComponent<engine::Button>();
        auto* hire = GameObject::Create("GuardHire")->AddComponent<store::GuardHire>();
        hire->coinsText = coins;
        hire->priceText = price;
        hire->successMessageText = success;
        if (withPanel) {
            panel = GameObject::Create("NoCoins");
            hire->notEnoughCoinsPanel = panel;
        }
        hire->hireButton = button;
        hire->guard = item;
        return hire;
    }
    store::MusicBoxPurchase* MakeMusicBox() {
        coins = corner::test::MakeText("Coins");
        price = corner::test::MakeText("Price");
        item = GameObject::Create("MusicBox");
        item->SetActive(false);
        panel = GameObject::Create("NoCoins");
        button = GameObject::Create("Buy")->AddComponent<engine::Button>();
        auto* buy = GameObject::Create("MusicBoxPurchase")->AddComponent<store::MusicBoxPurchase>();
        buy->coinsText = coins;
        buy->priceText = price;
        buy->musicBox = item;
        buy->notEnoughCoinsPanel = panel;
        buy->buyButton = button;
        return buy;
    }
    engine::FakeAdsProvider ads;
    corner::test::FlowTestText* coins = nullptr;
    corner::test::FlowTestText* price = nullptr;
    // Filled by MakeGuard only; it stays null in the music box tests.
    corner::test::FlowTestText* success = nullptr;
    GameObject* item = nullptr;
    GameObject* panel = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(OneTimePurchaseTest, AnEqualBalanceHiresTheGuardLeavesZeroAndSaves) {
    // Exactly the price: 5500 - 5500 = 0, so the comparison has to accept an equal balance.
    prefs().SetFloat("Cash", 5500);
    MakeGuard();
    Frames(1);
    EXPECT_EQ(coins->text, "5500.00");
    EXPECT_EQ(price->text, "Price: 5500.00");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(success->gameObject().activeSelf());
    button->Press();
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_EQ(ads.interstitialCount(), 1);
    EXPECT_EQ(success->text, "Guard hired successfully!");
    EXPECT_TRUE(success->gameObject().activeSelf());
    // The balance text is checked one frame after the press, while the item, button and message
    // must have changed at once.
    Frames(1);
    EXPECT_EQ(coins->text, "0.00");
    engine::PreferencesStore saved = Saved();
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_FLOAT_EQ(saved.GetFloat("Cash", -1), 0);
    EXPECT_EQ(saved.GetInt("GuardHired"), 1);
    Seconds(2.1);
    EXPECT_FALSE(success->gameObject().activeSelf());
}

TEST_F(OneTimePurchaseTest, AHiredGuardIsBackAtTheNextStartAndNothingIsTakenAgain) {
    // More than the price of 5500, so a second charge would be possible and would show as 3500
    // here.
    prefs().SetFloat("Cash", 9000);
    prefs().SetInt("GuardHired", 1);
    MakeGuard();
    Frames(1);
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 9000);
}

TEST_F(OneTimePurchaseTest, TooFewCoinsForTheGuardShowThePanelForTwoSeconds) {
    prefs().SetFloat("Cash", 100);
    auto* hire = MakeGuard();
    Frames(1);
    // One hundredth short of 5500. A refusal must leave both the balance and the "GuardHired" key
    // untouched.
    prefs().SetFloat("Cash", 5499.99f); // read again at the press
    hire->HireGuard();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 5499.99f);
    EXPECT_FALSE(prefs().HasKey("GuardHired"));
    // 1.9 s and then 2.1 s in total bracket the two-second display from both sides.
    Seconds(1.9);
    EXPECT_TRUE(panel->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(ads.interstitialCount(), 0);
}

TEST_F(OneTimePurchaseTest, OptionalTextsAndPanelMayBeMissing) {
    prefs().SetFloat("Cash", 1);
    auto* hire = MakeGuard(false);
    // Cleared before the first frame, so the start code has to cope with the missing texts as well
    // as the hire itself.
    hire->coinsText = nullptr;
    hire->priceText = nullptr;
    hire->successMessageText = nullptr;
    Frames(1);
    hire->HireGuard(); // no panel to show
    // The same component can buy after a refusal: 6000 - 5500 leaves 500.
    prefs().SetFloat("Cash", 6000);
    hire->HireGuard();
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 500);
}

TEST_F(OneTimePurchaseTest, TooFewCoinsForTheMusicBoxKeepThePanelUntilABuy) {
    prefs().SetFloat("Cash", 4499.99f);
    MakeMusicBox();
    panel->SetActive(true); // hidden at scene start whatever the scene had
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(price->text, "Price: 4500.00");
    button->Press();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(item->activeSelf());
    // Well beyond the two seconds of the guard's panel. This panel has no timer and goes away only
    // with the successful buy below.
    Seconds(5);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 4499.99f);

    // 4500.5 - 4500 leaves 0.5, which is then read back from the saved file.
    prefs().SetFloat("Cash", 4500.5f);
    button->Press();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_EQ(Saved().GetInt("MusicBoxBought"), 1);
    EXPECT_NEAR(Saved().GetFloat("Cash"), 0.5f, 1e-4);
    EXPECT_EQ(ads.interstitialCount(), 1);
}

TEST_F(OneTimePurchaseTest, AMusicBoxWithoutItsPanelIsReported) {
    engine::LogCapture log;
    auto* buy = MakeMusicBox();
    // Removed before the first frame, because the error is expected from the start and not from
    // the buy. Unlike the guard's panel, this one is required.
    buy->notEnoughCoinsPanel = nullptr;
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "notEnoughCoinsPanel"));
    buy->BuyMusicBox(); // 0 coins: nothing to show, nothing bought
    EXPECT_FALSE(item->activeSelf());
}

} // namespace

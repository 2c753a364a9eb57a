/*
 * Handles a purchase that is made once: Start restores the bought state from the preferences and
 * connects the button, and Update keeps the coin and price texts current. A press runs
 * OnBuyPressed, which a subclass leads to Purchase; that pays, stores the flag, swaps the button
 * for the item and shows the success text, or else opens the panel.
 */
#include "store/flow/OneTimePurchase.h"

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "platform/services/Ads.h"
#include "store/flow/Wallet.h"

namespace store {

CORNER_REGISTER(OneTimePurchase) {
    t.Field("coinsText", &OneTimePurchase::coinsText);
    t.Field("priceText", &OneTimePurchase::priceText);
    t.Field("successMessageText", &OneTimePurchase::successMessageText);
    t.Field("notEnoughCoinsPanel", &OneTimePurchase::notEnoughCoinsPanel);
    t.Field("coins", &OneTimePurchase::coins);
}

void OneTimePurchase::Start() {
    coins = Wallet::Read(0);
    if (notEnoughCoinsPanel)
        notEnoughCoinsPanel->SetActive(false);
    else if (setup_.panelRequired)
        engine::Log::Error(gameObject().name() + ": " + GetType().name +
                           ": notEnoughCoinsPanel is not set");
    SetTextActive(successMessageText, false);
    if (engine::PreferencesStore::Current().GetInt(setup_.key, 0) == 1) ShowBought();
    UpdateUI();
    if (auto button = BuyButton()) button->onClick.AddListener([this] { OnBuyPressed(); }, this);
}

void OneTimePurchase::Update() {
    coins = Wallet::Read(0);
    UpdateUI();
}

void OneTimePurchase::UpdateUI() {
    SetText(coinsText, Wallet::Format(coins), *this);
    SetText(priceText, "Price: " + Wallet::Format(Price()), *this);
}

void OneTimePurchase::Purchase() {
    // Read again at the press, so that the test and the new balance rest on what is stored now,
    // not on the last frame's copy.
    coins = Wallet::Read(0);
    const double price = Price();
    if (Wallet::CanPay(coins, price)) {
        coins = Wallet::Subtract(coins, price);
        Wallet::Write(coins, false);
        engine::PreferencesStore::Current().SetInt(setup_.key, 1);
        engine::PreferencesStore::Current().Save();
        ShowBought();
        HidePanel();
        engine::Ads::ShowInterstitial();
        if (successMessageText) {
            SetText(successMessageText, setup_.successText, *this);
            StartSequence(ShowMessage(successMessageText));
        }
        return;
    }
    if (notEnoughCoinsPanel) notEnoughCoinsPanel->SetActive(true);
    // The method is given by name and this class registers none so called, so a subclass that sets
    // panelHidesItself has to provide it.
    if (setup_.panelHidesItself) Invoke("HideNotEnoughCoinsPanel", 2.0f);
}

void OneTimePurchase::HidePanel() {
    if (notEnoughCoinsPanel) notEnoughCoinsPanel->SetActive(false);
}

void OneTimePurchase::ShowBought() {
    if (auto item = Item()) item->SetActive(true);
    if (auto button = BuyButton()) button->gameObject().SetActive(false);
}

// The text is taken by value because the coroutine outlives the call; a reference could dangle by
// the time the wait ends.
engine::Sequence OneTimePurchase::ShowMessage(TextRef text) {
    SetTextActive(text, true);
    co_await engine::WaitForSeconds(2.0f);
    SetTextActive(text, false);
}

} // namespace store

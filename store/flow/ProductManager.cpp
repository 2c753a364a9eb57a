/*
 * Holds the buy buttons locked until a balance reaches unlockThreshold, and spends coins on
 * request. Start reads the balance, locks everything and tests at once; later tests come from
 * UpdateCoinText, which uses the balance already held, and from a successful SpendCoins, which
 * reads the stored one first. Unlocking happens once and is not undone when the balance falls.
 */
#include "store/flow/ProductManager.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "store/flow/Wallet.h"

namespace store {

CORNER_REGISTER(ProductManager) {
    t.Field("coinsText", &ProductManager::coinsText);
    t.Field("unlockMessageText", &ProductManager::unlockMessageText);
    t.Field("coins", &ProductManager::coins);
    t.Field("unlockThreshold", &ProductManager::unlockThreshold);
    t.Field("buyButtons", &ProductManager::buyButtons);
    t.Field("productsUnlocked", &ProductManager::productsUnlocked);
    t.Method("UpdateCoinText", &ProductManager::UpdateCoinText);
    // Buttons and scene events call it by name; the result matters only to code.
    t.Method("SpendCoins", &ProductManager::SpendCoinsFromEvent);
}

void ProductManager::Start() {
    coins = Wallet::Read(0);
    ShowCoins();
    engine::Log::Info("Initial Coins: " + engine::ToString(coins));
    // Lock first, then test: the other way round, buttons just unlocked would be disabled again,
    // and productsUnlocked would keep TryUnlock from enabling them.
    LockAllProducts();
    TryUnlock();
}

void ProductManager::UpdateCoinText() { TryUnlock(); }

void ProductManager::SpendCoinsFromEvent(float coinAmount) { SpendCoins(coinAmount); }

bool ProductManager::SpendCoins(float coinAmount) {
    // NaN or infinity would spoil the balance in the arithmetic, so it is turned away before
    // anything is read or written.
    if (!std::isfinite(coinAmount)) {
        engine::Log::Warning(gameObject().name() + ": ProductManager: SpendCoins(" +
                             engine::ToString(coinAmount) + ") is no amount; nothing spent");
        return false;
    }
    // The stored balance is the truth: coins earned or spent elsewhere since scene start must
    // not be undone by writing back an old copy.
    coins = Wallet::Read(0);
    if (Wallet::CanPay(coins, coinAmount)) {
        coins = Wallet::Subtract(coins, coinAmount);
        ShowCoins();
        Wallet::Write(coins, false);
        // Tests what is left after the payment: with the threshold at 5000, a remainder of 4000
        // unlocks nothing.
        TryUnlock();
        return true;
    }
    StartSequence(ShowUnlockMessage());
    return false;
}

void ProductManager::LockAllProducts() {
    for (auto& button : buyButtons)
        if (button) button->interactable = false;
    engine::Log::Info("All products locked.");
}

void ProductManager::UnlockAllProducts() {
    productsUnlocked = true;
    engine::Log::Info("Unlocking products.");
    for (auto& button : buyButtons)
        if (button) button->interactable = true;
    engine::Log::Info("All products unlocked!");
}

void ProductManager::TryUnlock() {
    if (coins >= static_cast<double>(unlockThreshold) && !productsUnlocked) UnlockAllProducts();
}

void ProductManager::ShowCoins() { SetText(coinsText, "Coins: " + engine::ToString(coins), *this); }

// The message speaks of 10K whatever the threshold is set to.
engine::Sequence ProductManager::ShowUnlockMessage() {
    // A copy, so the text hidden after the wait is the one that was shown, even if the member
    // changes meanwhile.
    TextRef message = unlockMessageText;
    SetTextActive(message, true);
    SetText(message, "Reached 10K Coins to Unlock", *this);
    co_await engine::WaitForSeconds(2.0f);
    SetTextActive(message, false);
}

} // namespace store

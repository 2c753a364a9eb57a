#pragma once
// The coin wallet is no object: it is the float "Cash" in the preferences store. Every change is
// read, compute, write the whole value; these helpers keep the key and the reward in one place.
#include <string>

namespace store {

struct Wallet {
    static constexpr const char* CashKey = "Cash";
    static constexpr float FirstRunCoins = 50.0f;
    static constexpr float RewardCoins = 10.0f;

    static bool HasCash();
    static float Read(float defaultValue = 0.0f);
    // Writes the whole balance; `save` also writes the store to disk.
    static void Write(float value, bool save);
    // A watched rewarded video: exactly RewardCoins on top of the stored balance, then saved.
    static void AddReward();
    // The balance as the store shows it: two decimals ("50.00").
    static std::string Format(float value);
};

} // namespace store

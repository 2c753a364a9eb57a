#include "store/flow/Wallet.h"

#include "platform/app/PreferencesStore.h"
#include "platform/core/Format.h"

namespace store {

using engine::PreferencesStore;

bool Wallet::HasCash() { return PreferencesStore::Current().HasKey(CashKey); }

float Wallet::Read(float defaultValue) {
    return PreferencesStore::Current().GetFloat(CashKey, defaultValue);
}

void Wallet::Write(float value, bool save) {
    PreferencesStore& prefs = PreferencesStore::Current();
    prefs.SetFloat(CashKey, value);
    if (save) prefs.Save();
}

void Wallet::AddReward() { Write(Read(0) + RewardCoins, true); }

std::string Wallet::Format(float value) { return engine::FormatFixed(value, 2); }

} // namespace store

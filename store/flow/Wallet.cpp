/*
 * Sums, differences and comparisons turn their amounts into integers with ToCents, and results
 * return to coins through FromCents. The balance itself lives in the preferences store, so a value
 * from Read is a copy that changes nothing until Write.
 */
#include "store/flow/Wallet.h"

#include <cmath>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Format.h"

namespace store {

using engine::PreferencesStore;

Wallet::Cents Wallet::ToCents(double coins) {
    // NaN and infinity count as 0, because llround has no defined result for them.
    if (!std::isfinite(coins)) return 0;
    // 26.8f widened to double is about 26.7999992; rounding gives 2680 cents where a plain cast
    // would give 2679.
    return static_cast<Cents>(std::llround(coins * 100.0));
}

// cents / 100 is the double nearest to the decimal, so it is written back as that decimal.
double Wallet::FromCents(Cents cents) { return static_cast<double>(cents) / 100.0; }

bool Wallet::HasCash() { return PreferencesStore::Current().HasKey(CashKey); }

double Wallet::Read(double defaultValue) {
    return FromCents(ToCents(PreferencesStore::Current().GetDouble(CashKey, defaultValue)));
}

void Wallet::Write(double value, bool save) {
    PreferencesStore& prefs = PreferencesStore::Current();
    prefs.SetDouble(CashKey, FromCents(ToCents(value)));
    if (save) prefs.Save();
}

double Wallet::Add(double balance, double amount) {
    return FromCents(ToCents(balance) + ToCents(amount));
}

double Wallet::Subtract(double balance, double amount) {
    return FromCents(ToCents(balance) - ToCents(amount));
}

bool Wallet::CanPay(double balance, double price) { return ToCents(balance) >= ToCents(price); }

void Wallet::AddReward() { Write(Add(Read(0), RewardCoins), true); }

std::string Wallet::Format(double value) { return engine::FormatFixed(value, 2); }

} // namespace store

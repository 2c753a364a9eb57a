#pragma once
// The coin wallet is no object: it is the float "Cash" in the preferences store. Every change is
// read, compute, write the whole value; these helpers keep the key and the reward in one place.
//
// Coins are counted in whole cents: the stored float is read at double precision and rounded to
// the cent, and every sum, difference and comparison is done on whole cents, so a balance stays
// exact however many checkouts it has seen and however large it grows.
#include <cstdint>
#include <string>

namespace store {

struct Wallet {
    using Cents = std::int64_t;

    static constexpr const char* CashKey = "Cash";
    static constexpr double FirstRunCoins = 50.0;
    static constexpr double RewardCoins = 10.0;

    // The nearest whole cent (half a cent rounds away from zero).
    static Cents ToCents(double coins);
    static double FromCents(Cents cents);

    static bool HasCash();
    // The stored balance, to the cent.
    static double Read(double defaultValue = 0.0);
    // Writes the whole balance, to the cent; `save` also asks the store to save.
    static void Write(double value, bool save);
    // balance + amount and balance - amount, on whole cents.
    static double Add(double balance, double amount);
    static double Subtract(double balance, double amount);
    // balance >= price on whole cents: an equal balance buys.
    static bool CanPay(double balance, double price);
    // A watched rewarded video: exactly RewardCoins on top of the stored balance, then saved.
    static void AddReward();
    // The balance as the store shows it: two decimals ("50.00").
    static std::string Format(double value);
};

} // namespace store

// The coin wallet counts whole cents: long runs of checkouts and very large balances stay exact,
// in memory and through the file.
#include "store/flow/Wallet.h"

#include <gtest/gtest.h>

#include "platform/app/PreferencesStore.h"
#include "tests/platform/io/TempFolder.h"

namespace {

using engine::PreferencesStore;
using store::Wallet;

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override { PreferencesStore::Open(dir / PreferencesStore::kFileName); }
    void TearDown() override { PreferencesStore::SetCurrent(nullptr); }
    // A checkout as the calculator books it: read the stored balance, add, write, save.
    static void Checkout(double amount) {
        Wallet::Write(Wallet::Add(Wallet::Read(50), amount), true);
    }
    // What the next start reads.
    static double Reloaded() {
        PreferencesStore::Current().Flush();
        PreferencesStore::Open(PreferencesStore::Current().path());
        return Wallet::Read(-1);
    }
    engine::test::TempFolder dir;
};

TEST_F(WalletTest, ManyCheckoutsAndLargeBalancesAreCreditedToTheCent) {
    struct Case {
        const char* what;
        double start;
        int checkouts;
        double amount;
        double expected;
        const char* shown;
    } cases[] = {
        {"10,000 checkouts of 26.81", 50, 10000, 26.81, 268150.00, "268150.00"},
        {"a sale at 20,000,000", 20000000, 1, 26.81, 20000026.81, "20000026.81"},
        {"ten sales at 3,000,000,000", 3000000000.0, 10, 0.01, 3000000000.10, "3000000000.10"},
        {"a sale at 3,000,000,000", 3000000000.0, 1, 26.81, 3000000026.81, "3000000026.81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Wallet::Write(c.start, true);
        for (int i = 0; i < c.checkouts; ++i)
            Checkout(c.amount);
        EXPECT_EQ(Wallet::ToCents(Wallet::Read()), Wallet::ToCents(c.expected));
        EXPECT_EQ(Wallet::Format(Wallet::Read()), c.shown);
        EXPECT_EQ(Wallet::Format(Reloaded()), c.shown);
    }
}

TEST_F(WalletTest, PurchasesCompareAndSubtractWholeCents) {
    // 12.5 x 3 against 37.5: an equal balance buys and leaves exactly nothing.
    EXPECT_TRUE(Wallet::CanPay(37.5, 12.5 * 3));
    EXPECT_EQ(Wallet::Subtract(37.5, 37.5), 0.0);
    // 0.1 + 0.2 is 0.30000000000000004 in doubles; in cents it is 30, and 30 cents buy 0.30.
    EXPECT_TRUE(Wallet::CanPay(Wallet::Add(0.1, 0.2), 0.3));
    EXPECT_FALSE(Wallet::CanPay(0.29, 0.3));
    EXPECT_EQ(Wallet::Format(Wallet::Subtract(20000026.81, 26.81)), "20000000.00");
}

TEST_F(WalletTest, AFileWrittenWithASinglePrecisionBalanceReadsTheSame) {
    // 62.3 as a 32-bit float, as the file had it before the balance was kept exactly.
    PreferencesStore::Current().SetFloat(Wallet::CashKey, 62.3f);
    EXPECT_EQ(Wallet::Format(Wallet::Read()), "62.30");
    EXPECT_EQ(Wallet::Format(Reloaded()), "62.30");
    Checkout(0.7);
    EXPECT_EQ(Wallet::Format(Reloaded()), "63.00");
}

} // namespace

// The soak: the whole GamePlay scene, headless, kept by an automatic player (SoakPlayer, seeded)
// with the shop open, from a first-run wallet of 50 coins. After every simulated minute the
// SoakWatch checks hold: "Cash" equals the player's ledger and is never below zero, every shelf's
// count equals its occupied rack positions, no customer stands still for five minutes, nothing
// logs an error; and, once warm, resident memory stays within a small bound (not under
// AddressSanitizer, whose quarantine holds freed memory on purpose; LeakSanitizer checks the exit
// there instead).
//
// Every 20 minutes (more often in a short run) the preferences are saved and the scene is loaded
// again, every other time by way of the menu: the load must re-create exactly the stored state
// (the objects of a fresh scene plus the stored racks and deliveries, the same shelf counts), and
// the player opens the shop again. At the end the saved preferences read back equal to the store,
// and the player must have ordered, stocked, been paid and seen customers leave a fair number of
// times for the length, so a player that does nothing cannot pass.
//
// CORNER_SOAK_SECONDS sets the length in game seconds (600 when unset; the two-hour soak is 7200).
// tests/CMakeLists.txt gives the registered test its length per build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/GameApp.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/LayerMask.h"
#include "store/flow/Wallet.h"
#include "store/shelves/ShelfStock.h"
#include "tests/hardening/GameRun.h"
#include "tests/hardening/SoakPlayer.h"
#include "tests/hardening/SoakWatch.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Sanitizers.h"

using namespace engine;
using corner::test::SoakPlayer;
using corner::test::SoakWatch;

namespace {

constexpr std::uint32_t kSeed = 90210;
constexpr double kReloadEvery = 1200;  // game seconds between scene loads in a long run
[[maybe_unused]] constexpr double kMemoryBoundMb = 16; // growth allowed after warm-up

double soakSeconds() {
    const char* text = std::getenv("CORNER_SOAK_SECONDS");
    double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 600;
}

std::map<std::string, int> ShelfCounts() {
    std::map<std::string, int> counts;
    for (auto* shelf : FindObjectsOfType<store::ShelfStock>())
        counts[shelf->gameObject().name()] = shelf->prefabCount;
    return counts;
}

class SoakTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        corner::test::CopyGameAssets(temp_ / "assets");
        AudioSystem::Get().UseNullBackend();
        ASSERT_TRUE(corner::LoadLayers());
        ASSERT_TRUE(SceneManager::LoadBuildList());
        PreferencesStore::SetCurrent(nullptr);
        PreferencesStore::Open(temp_ / "data" / PreferencesStore::kFileName);
        Random::InitState(kSeed);
    }
    void TearDown() override {
        Input::ClearAxisOverrides();
        PreferencesStore::SetCurrent(nullptr);
        Layers::ResetNames();
        EngineFixture::TearDown();
    }
};

TEST_F(SoakTest, AutomaticPlayerKeepsTheOpenShopWithoutFault) {
    const double seconds = soakSeconds();
    // A first run: the menu would have given 50 coins.
    PreferencesStore::Current().SetFloat(store::Wallet::CashKey, store::Wallet::FirstRunCoins);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GamePlay"));
    Frames(2);
    // Nothing stored yet: no racks, no deliveries.
    const std::size_t freshObjects = World::Get().objectCount();
    ASSERT_EQ(SoakWatch::StoredObjects(), 0u);

    SoakPlayer player(kSeed);
    player.ledger().Start(store::Wallet::Read(0));
    SoakWatch watch;
    const double reloadEvery = std::min(kReloadEvery, seconds / 3);
    const double start = Time::timeAsDouble();
    const double end = start + seconds;
    double nextReload = start + reloadEvery;
    int minute = 0, reloads = 0;
    double warmMb = 0, peakMb = 0, lastMb = 0;

    while (Time::timeAsDouble() < end) {
        player.Act();
        ASSERT_TRUE(player.fault().empty()) << "the player saw a fault " << player.fault();
        const double now = Time::timeAsDouble();
        watch.Sample(now);
        while (now - start >= (minute + 1) * 60.0) {
            ++minute;
            const std::string problem = watch.CheckMinute(minute, now, player.ledger());
            ASSERT_TRUE(problem.empty()) << problem;
            lastMb = SoakWatch::ResidentMb();
            if (reloads >= 1) {
                peakMb = std::max(peakMb, lastMb);
#ifndef CORNER_UNDER_ASAN
                ASSERT_LT(lastMb - warmMb, kMemoryBoundMb)
                    << "minute " << minute << ": resident memory " << lastMb
                    << " MB, warm at " << warmMb << " MB";
#endif
            }
        }
        if (now >= nextReload && now < end) {
            nextReload += reloadEvery;
            ASSERT_TRUE(PreferencesStore::Current().Save());
            const auto countsBefore = ShelfCounts();
            watch.ForgetCustomers();
            if (reloads % 2 == 1) {
                SceneManager::LoadScene("Main");
                Frames(2);
                ASSERT_EQ(SceneManager::activeSceneName(), "Main");
            }
            SceneManager::LoadScene("GamePlay");
            Frames(2);
            ++reloads;
            ASSERT_EQ(SceneManager::activeSceneName(), "GamePlay");
            const std::size_t stored = SoakWatch::StoredObjects();
            EXPECT_EQ(World::Get().objectCount(), freshObjects + stored)
                << "load " << reloads << " at " << now << " s: " << stored
                << " objects of stored racks and deliveries on top of a fresh scene's "
                << freshObjects;
            EXPECT_EQ(ShelfCounts(), countsBefore) << "shelf counts after load " << reloads;
            if (reloads == 1) warmMb = SoakWatch::ResidentMb();
        }
    }

    const auto& did = player.counts();
    const auto& ledger = player.ledger();
    std::printf("soak: %.0f game seconds, %d minutes checked, %d loads; %d orders (%d refused), "
                "%d items on %d shelf visits, %d checkouts, %d sent on, %d counter visits, "
                "%d shop openings, %d missed pick-ups; %d customers seen, %d left, longest "
                "still %.0f s; Cash %.2f = 50 + %.2f - %.2f; %.1f MB warm, "
                "peak %.1f MB, last %.1f MB\n",
                seconds, minute, reloads, did.orders, did.refusals, did.itemsStocked,
                did.packsStocked, did.checkouts, did.sendOns, did.counterVisits,
                did.shopOpenings, did.missedPickups, watch.customersSeen(),
                watch.customersLeft(), watch.longestStill(), store::Wallet::Read(0),
                static_cast<double>(ledger.earnedCents) / 100.0,
                static_cast<double>(ledger.spentCents) / 100.0, warmMb, peakMb, lastMb);

    // The loop really ran: a customer every 11 s at best, a good half of that is a fair floor
    // for an attentive player; the first minutes go to stocking from 50 coins.
    const int tenMinutes = static_cast<int>(seconds / 600);
    EXPECT_GE(did.orders, std::max(1, 2 * tenMinutes)) << "orders";
    EXPECT_GE(did.itemsStocked, std::max(1, 10 * tenMinutes)) << "items stocked";
    EXPECT_GE(did.checkouts, std::max(1, 10 * tenMinutes)) << "checkouts";
    EXPECT_GE(watch.customersLeft(), std::max(1, 10 * tenMinutes)) << "customers who left";
    EXPECT_GE(did.refusals, 1) << "orders it could not afford";
    EXPECT_GE(did.shopOpenings, reloads + 1) << "the shop opened after every load";

    ASSERT_TRUE(PreferencesStore::Current().Flush());
    PreferencesStore saved;
    EXPECT_TRUE(saved.Load(temp_ / "data" / PreferencesStore::kFileName));
    EXPECT_EQ(saved.values(), PreferencesStore::Current().values());
}

} // namespace

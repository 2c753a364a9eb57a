// The whole "GamePlay" scene, headless, with the shop open and five customers walking: simulated
// seconds per wall-clock second on one core (target: at least 300x), the frame's time split
// between game components, physics and navigation, and the frame's cost against the same shop
// standing empty, paired in alternating rounds (median of the rounds' ratios). The shop saves as
// it goes; the main figures keep the data folder in memory, and a second set runs the same shop
// with its data folder on a real disk (the build folder), with the worst frame and the worst frame
// that saved, against the same frames in memory. The shop and its driver are bench/store_shop.h.
// Run it pinned to one core:
//     taskset -c 0 build/release/bench/bench_store_gameplay
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/paired_ratio.h"
#include "bench/store_program.h"
#include "bench/store_shop.h"
#include "platform/loop/Engine.h"

using corner::bench::StoreShop;

namespace {

constexpr int kCustomers = 5;
StoreShop g_shop;

void BM_GamePlayFrameFiveCustomers(benchmark::State& state) {
    for (auto _ : state) {
        g_shop.Drive();
        engine::Engine::Get().Frame();
    }
}
BENCHMARK(BM_GamePlayFrameFiveCustomers)->Unit(benchmark::kMicrosecond);

// The same frames with the data folder on a real disk: every save is written, synced and renamed
// there, by the writer thread.
void BM_GamePlayFrameFiveCustomersDataOnDisk(benchmark::State& state) {
    const std::string memory =
        engine::PreferencesStore::Current().path().parent_path().string();
    StoreShop::UseDataFolder(StoreShop::DiskFolder());
    double worst = 0;
    for (auto _ : state) {
        g_shop.Drive();
        auto t0 = std::chrono::steady_clock::now();
        engine::Engine::Get().Frame();
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["worst_frame_ms"] = worst * 1e3;
    StoreShop::UseDataFolder(memory);
}
BENCHMARK(BM_GamePlayFrameFiveCustomersDataOnDisk)->Unit(benchmark::kMicrosecond);

// The figures after the Google benchmarks (RunStoreProgram boots the shop and shuts it down).
void Figures(int rounds) {
    StoreShop::Split busy = g_shop.Run(120);
    const double perFrame = busy.perFrame();
    auto us = [&](double total) { return total / busy.frames * 1e6; };
    std::printf("GamePlay headless, shop open, %.1f customers walking on average: %.0f simulated "
                "s per wall-clock s (target >= 300x)\n",
                busy.meanCustomers(), StoreShop::kFrame / perFrame);
    std::printf("per frame %.1f us: game components %.1f us, physics %.1f us, navigation %.1f us, "
                "spline walkers %.1f us, other systems %.1f us, rest %.1f us\n",
                perFrame * 1e6, us(busy.game), us(busy.physics), us(busy.navigation),
                us(busy.walkers), us(busy.systems - busy.navigation - busy.walkers),
                us(busy.wall - busy.game - busy.physics - busy.systems));

    // The same shop with its data folder on a real disk, beside the same run in memory.
    {
        // Each from a freshly stocked shop, so customers keep taking goods and the shop saves.
        const std::string memory =
            engine::PreferencesStore::Current().path().parent_path().string();
        auto measure = [](bool ok) {
            if (!ok) return StoreShop::Split{};
            g_shop.Reach(kCustomers, 5);
            return g_shop.Run(60);
        };
        StoreShop::Split inMemory = measure(g_shop.StartShop());
        StoreShop::UseDataFolder(StoreShop::DiskFolder());
        StoreShop::Split onDisk = measure(g_shop.StartShop());
        StoreShop::UseDataFolder(memory);
        auto figure = [](const char* where, const StoreShop::Split& s) {
            std::printf("data folder %s: %.0f simulated s per wall-clock s (target >= 300x); worst "
                        "frame %.2f ms, worst of the %d frames that saved %.2f ms (target <= 2 "
                        "ms)\n",
                        where, StoreShop::kFrame / s.perFrame(), s.worst * 1e3, s.saving,
                        s.worstSaving * 1e3);
        };
        figure("in memory", inMemory);
        figure("on disk", onDisk);
        std::printf("frame on disk / frame in memory: %.2fx\n",
                    onDisk.perFrame() / inMemory.perFrame());
    }

    // Against the same shop, open, with nobody in it: rounds of 20 s of each, settled first.
    const corner::bench::PairedResult p = corner::bench::Paired(
        rounds,
        [] {
            g_shop.Reach(kCustomers, 10);
            return g_shop.Run(20).perFrame();
        },
        [] {
            g_shop.Reach(0, 2);
            return g_shop.Run(20).perFrame();
        });
    std::printf("frame with five customers / frame of the empty shop: %.2fx; median of %d paired "
                "rounds (%.2f-%.2f), %.1f us vs %.1f us\n",
                p.ratio, p.rounds, p.low, p.high, p.ours * 1e6, p.baseline * 1e6);
}

} // namespace

int main(int argc, char** argv) {
    return corner::bench::RunStoreProgram(g_shop, argc, argv, 5, kCustomers, Figures);
}

// What customers cost as the shop fills: the "GamePlay" frame, headless, with the shop open and 5,
// 15 and 50 customers walking (bench/store_shop.h keeps them there). The levels are visited in
// rounds, forwards and backwards in turn, each settled before it is timed; each round gives the
// ratio of its 50-customer frame to its 5-customer frame, and the figure is the median of those
// paired ratios (target: at most 10x, customers that cost about linearly), with the 50-customer
// frame itself under 300 us on one core. Run it pinned to one core:
//     taskset -c 0 build/release/bench/bench_store_customers
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/store_program.h"
#include "bench/store_shop.h"
#include "platform/loop/Engine.h"

using corner::bench::StoreShop;

namespace {

constexpr int kLevels[] = {5, 15, 50};
constexpr int kCount = 3;
constexpr double kSettle = 15;  // game seconds at a level before it is timed
constexpr double kMeasure = 20; // game seconds timed
StoreShop g_shop;

void BM_GamePlayFrameFiftyCustomers(benchmark::State& state) {
    for (auto _ : state) {
        g_shop.Drive();
        engine::Engine::Get().Frame();
    }
}
BENCHMARK(BM_GamePlayFrameFiftyCustomers)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return corner::bench::RunStoreProgram(g_shop, argc, argv, 5, 50, [](int rounds) {
        std::vector<double> frame[kCount], customers[kCount], ratio15, ratio50;
        for (int r = 0; r < rounds; ++r) {
            double at[kCount] = {};
            for (int k = 0; k < kCount; ++k) {
                const int level = r % 2 == 0 ? k : kCount - 1 - k;
                g_shop.Reach(kLevels[level], kSettle);
                const StoreShop::Split s = g_shop.Run(kMeasure);
                at[level] = s.perFrame();
                frame[level].push_back(s.perFrame());
                customers[level].push_back(s.meanCustomers());
            }
            ratio15.push_back(at[1] / at[0]);
            ratio50.push_back(at[2] / at[0]);
        }
        using corner::bench::Median;
        for (int k = 0; k < kCount; ++k)
            std::printf("%d customers: %.1f us a frame (%.1f in the shop on average), median of "
                        "%d rounds\n",
                        kLevels[k], Median(frame[k]) * 1e6, Median(customers[k]), rounds);
        std::printf("frame at 15 customers / frame at 5 customers: %.2fx, median of %d paired "
                    "rounds\n",
                    Median(ratio15), rounds);
        std::printf("frame at 50 customers / frame at 5 customers: %.2fx (target <= 10x); median "
                    "of %d paired rounds, %.1f us vs %.1f us\n",
                    Median(ratio50), rounds, Median(frame[2]) * 1e6, Median(frame[0]) * 1e6);
        std::printf("frame at 50 customers: %.1f us (target < 300 us) on one core\n",
                    Median(frame[2]) * 1e6);
    });
}

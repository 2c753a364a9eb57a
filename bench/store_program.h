#pragma once
// The main() shared by the store benchmark programs (bench/store_shop.h is the shop itself; the
// allocation tests use it without Google Benchmark).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/paired_ratio.h"
#include "bench/store_shop.h"

namespace corner::bench {

// The main() of a store benchmark program: takes `--rounds=N` (default `defaultRounds`), boots the
// shop, brings `customers` in and lets them settle 30 game seconds, runs the registered Google
// benchmarks, then `figures(rounds)` (which prints the program's figures), and shuts down.
template <class Figures>
int RunStoreProgram(StoreShop& shop, int argc, char** argv, int defaultRounds, int customers,
                    Figures&& figures) {
    const int rounds = TakeRounds(argc, argv, defaultRounds);
    benchmark::Initialize(&argc, argv);
    if (!shop.Boot()) {
        std::fprintf(stderr, "GamePlay did not start\n");
        return 1;
    }
    shop.Reach(customers, 30);
    benchmark::RunSpecifiedBenchmarks();
    figures(rounds);
    shop.Shutdown();
    benchmark::Shutdown();
    return 0;
}

} // namespace corner::bench

// Resuming 1,000 waiting sequences per frame, against a std::function tick of the same count,
// paired in alternating rounds (median of the rounds' ratios, bench/paired_ratio.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/paired_ratio.h"
#include "platform/object/Scheduler.h"
#include "app/EngineSystems.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

using namespace engine;

namespace {

// Measures what one scheduler frame costs when 1,000 coroutines wait in it, against a plain loop
// over as many std::function calls. Setup starts the coroutines on a single Ticker, held in
// g_owner for the rest of the run, and FunctionTicks is the baseline. The registered benchmarks
// time each side alone, then main times both again in paired rounds and prints the comparison.
class Ticker : public Behaviour {
    CORNER_COMPONENT(Ticker, Behaviour)
public:
    long ticks = 0;
    // Never finishes, so the number of waiting sequences stays the same however many frames are
    // timed.
    Sequence Loop() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
};
CORNER_REGISTER(Ticker) {}

constexpr int kCount = 1000;
Ticker* g_owner = nullptr;

// g_owner doubles as the guard: a second call returns at once instead of starting another 1,000
// sequences.
void Setup() {
    if (g_owner) return;
    corner::InstallEngineSystems(); // every system of the game's frame, as the game runs it
    Engine::Get().Reset();
    Engine::Get().SetFixedFrameTime(1.0f / 60.0f);
    g_owner = GameObject::Create("T")->AddComponent<Ticker>();
    for (int i = 0; i < kCount; ++i) g_owner->StartSequence(g_owner->Loop());
}

struct FunctionTicks {
    std::vector<std::function<void()>> ticks;
    long count = 0;
    FunctionTicks() {
        // Each callback captures this, so a copied or moved FunctionTicks would still count into
        // the original object.
        for (int i = 0; i < kCount; ++i) ticks.emplace_back([this] { ++count; });
    }
    void Run() {
        for (auto& t : ticks) t();
    }
};

void BM_FunctionTick(benchmark::State& state) {
    FunctionTicks f;
    for (auto _ : state) {
        f.Run();
        benchmark::DoNotOptimize(f.count);
    }
}
BENCHMARK(BM_FunctionTick)->Unit(benchmark::kMicrosecond);

void BM_ResumeSequences(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        Scheduler::Get().RunFrame();
        benchmark::DoNotOptimize(g_owner->ticks);
    }
}
BENCHMARK(BM_ResumeSequences)->Unit(benchmark::kMicrosecond);

// Mean seconds per call; one pair of clock reads spans all n calls, so n must be above zero.
template <class F> double Per(F f, int n) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 15);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Needed even after the benchmarks, since a benchmark filter can skip the one that calls it.
    Setup();
    FunctionTicks f;
    // Each sample averages 5,000 runs of 1,000 ticks, 5 million in all.
    const corner::bench::PairedResult p = corner::bench::Paired(
        rounds, [] { return Per([] { Scheduler::Get().RunFrame(); }, 5000); },
        [&] {
            return Per([&] {
                f.Run();
                benchmark::DoNotOptimize(f.count);
            }, 5000);
        });
    corner::bench::PrintPaired("resume 1000 sequences", "std::function tick of 1000", p, 4);
    benchmark::Shutdown();
    return 0;
}

// One engine frame over 10,000 components with Update, against a raw virtual-call loop over the
// same components, paired in alternating rounds (median of the rounds' ratios,
// bench/paired_ratio.h); and the heap allocations of a steady frame (target: none).
#include <benchmark/benchmark.h>

// The counting allocator below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/EngineSystems.h"
#include "bench/paired_ratio.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/object/Reflect.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

class Spinner : public Behaviour {
    CORNER_COMPONENT(Spinner, Behaviour)
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
CORNER_REGISTER(Spinner) {}

constexpr int kCount = 10000;
std::vector<Spinner*> g_spinners;

void Populate() {
    if (!g_spinners.empty()) return;
    corner::InstallEngineSystems(); // every system of the game's frame, as the game runs it
    Engine::Get().Reset();
    Engine::Get().SetFixedFrameTime(1.0f / 60.0f);
    for (int i = 0; i < kCount; ++i) g_spinners.push_back(GameObject::Create("S")->AddComponent<Spinner>());
    Engine::Get().Frame(); // Start runs; the lists settle
    Engine::Get().Frame();
}

void BM_RawVirtualLoop(benchmark::State& state) {
    Populate();
    std::vector<Component*> list(g_spinners.begin(), g_spinners.end());
    for (auto _ : state) {
        for (Component* c : list) c->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
    Populate();
    for (auto _ : state) {
        Engine::Get().Frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

double TimePerIteration(void (*body)(), int iterations) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / iterations;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 15);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // The ratio and the allocation count, measured here in the same run.
    Populate();
    std::vector<Component*> list(g_spinners.begin(), g_spinners.end());
    static std::vector<Component*>* raw = &list;
    const corner::bench::PairedResult p = corner::bench::Paired(
        rounds,
        [] { return TimePerIteration([] { Engine::Get().Frame(); }, 500); },
        [] {
            return TimePerIteration([] {
                for (Component* c : *raw) c->Update();
                benchmark::ClobberMemory();
            }, 500);
        });
    long before = g_allocations.load();
    for (int i = 0; i < 100; ++i) Engine::Get().Frame();
    long perFrame = (g_allocations.load() - before) / 100;
    corner::bench::PrintPaired("engine frame", "raw virtual loop (10000 components)", p, 3);
    std::printf("heap allocations in a steady frame: %ld (target 0)\n", perFrame);
    benchmark::Shutdown();
    return 0;
}

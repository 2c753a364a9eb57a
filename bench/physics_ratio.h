#pragma once
// Shared by the physics benchmarks: a live scene to build worlds in, and a console reporter that
// remembers each benchmark's time so the program can print its ratio to the baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/object/World.h"

namespace corner::bench {

inline void LiveScene() {
    engine::Engine::Get().Reset();
    engine::Scene* scene = engine::World::Get().CreateScene("Bench", 0, "");
    engine::World::Get().SetActiveScene(scene);
    engine::World::Get().ActivateScene(*scene);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.error_occurred == false)
                seconds[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
    // Seconds per iteration; 0 when the benchmark did not run.
    double Seconds(const std::string& name) const {
        auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> seconds;
};

// Runs every benchmark and prints `ours / baseline` against its target. Returns the exit code.
inline int RunAndPrintRatio(int argc, char** argv, const char* ours, const char* baseline,
                            double target) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double a = reporter.Seconds(ours), b = reporter.Seconds(baseline);
    if (a <= 0 || b <= 0) {
        std::printf("ratio: both %s and %s must run to compare them\n", ours, baseline);
        return 1;
    }
    std::printf("%s: %.3f us per iteration, %s: %.3f us per iteration\n", ours, a * 1e6,
                baseline, b * 1e6);
    std::printf("ratio %s / %s = %.3f (target <= %.2f)\n", ours, baseline, a / b, target);
    return 0;
}

} // namespace corner::bench

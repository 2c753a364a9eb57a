#pragma once
// Ratios measured fairly on a shared machine: the measured side and its baseline run in
// alternating rounds (ours first in even rounds, the baseline first in odd ones), each round gives
// one ratio, and the figure is the median of those paired ratios. Load from other work that comes
// and goes then falls on both sides of a round alike, instead of on whichever side ran during it.
//
// Programs take `--rounds=N` (default per program) before the Google Benchmark flags.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace corner::bench {

struct PairedResult {
    int rounds = 0;
    double ratio = 0;                  // median of the rounds' ratios
    double low = 0, high = 0;          // the smallest and largest round ratio
    double q1 = 0, q3 = 0;             // the middle half of the round ratios lies between these
    double ours = 0, baseline = 0;     // median seconds per iteration of each side
};

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The value a fraction `q` of the way through the sorted values, interpolated between neighbours.
inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t below = static_cast<size_t>(at);
    if (below + 1 >= v.size()) return v.back();
    return v[below] + (at - static_cast<double>(below)) * (v[below + 1] - v[below]);
}

// `ours()` and `baseline()` each measure one sample and return seconds per iteration.
template <class Ours, class Baseline>
PairedResult Paired(int rounds, Ours&& ours, Baseline&& baseline) {
    std::vector<double> ratios, a, b;
    for (int r = 0; r < rounds; ++r) {
        double x, y;
        if (r % 2 == 0) {
            x = ours();
            y = baseline();
        } else {
            y = baseline();
            x = ours();
        }
        if (x <= 0 || y <= 0) continue;
        a.push_back(x);
        b.push_back(y);
        ratios.push_back(x / y);
    }
    PairedResult p;
    p.rounds = static_cast<int>(ratios.size());
    if (ratios.empty()) return p;
    p.ratio = Median(ratios);
    p.low = *std::min_element(ratios.begin(), ratios.end());
    p.high = *std::max_element(ratios.begin(), ratios.end());
    p.q1 = Quantile(ratios, 0.25);
    p.q3 = Quantile(ratios, 0.75);
    p.ours = Median(a);
    p.baseline = Median(b);
    return p;
}

// Takes `--rounds=N` out of the arguments (so Google Benchmark never sees it).
inline int TakeRounds(int& argc, char** argv, int fallback) {
    int rounds = fallback;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            argv[out++] = argv[i];
    }
    argc = out;
    return rounds;
}

// The figure line bench/run-all reads:
//   "<what> / <baseline>: 1.02x (target <= 1.05x); median of 11 paired rounds (0.98-1.07,
//    middle half 1.00-1.03), 12.1 us vs 11.9 us"
inline void PrintPaired(const std::string& what, const std::string& baseline,
                        const PairedResult& p, double target, const char* unit = "us") {
    const double scale = std::strcmp(unit, "ms") == 0 ? 1e3 : std::strcmp(unit, "ns") == 0 ? 1e9
                                                                                            : 1e6;
    std::printf("%s / %s: %.3fx (target <= %gx); median of %d paired rounds (%.3f-%.3f, "
                "middle half %.3f-%.3f), %.3f %s vs %.3f %s\n",
                what.c_str(), baseline.c_str(), p.ratio, target, p.rounds, p.low, p.high, p.q1,
                p.q3, p.ours * scale, unit, p.baseline * scale, unit);
}

// A console reporter that keeps the time of the last run of each benchmark, so that a program can
// run its benchmarks one at a time, round after round, and pair them. The machine's description is
// printed once.
class SampleReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override {
        if (contextShown_) return true;
        contextShown_ = true;
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                last_[r.run_name.function_name] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    // Runs the benchmark registered as `name` once and returns its seconds per iteration (0 when
    // it did not run).
    double Sample(const std::string& name) {
        last_.erase(name);
        // A benchmark with its own minimum time is named "BM_Name/min_time:0.500".
        benchmark::RunSpecifiedBenchmarks(this, "^" + name + "(/.*)?$");
        auto it = last_.find(name);
        return it == last_.end() ? 0.0 : it->second;
    }

private:
    bool contextShown_ = false;
    std::map<std::string, double> last_;
};

// Pairs two registered benchmarks in alternating rounds and prints the figure line. Returns the
// program's exit code (1 when either side did not run).
inline PairedResult RunPairedBenchmarks(int rounds, const std::string& ours,
                                        const std::string& baseline) {
    SampleReporter reporter;
    return Paired(
        rounds, [&] { return reporter.Sample(ours); }, [&] { return reporter.Sample(baseline); });
}

} // namespace corner::bench

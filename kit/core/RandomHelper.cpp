#include "kit/core/RandomHelper.h"

#include <algorithm>
#include <random>
#include <vector>

#include "platform/core/Random.h"

namespace Corvane::Helpers {

std::optional<int> RandomHelper::Range(int min, int max) {
    if (max <= 0) return std::nullopt;
    if (max == 1) return _old = min;
    std::vector<int> candidates;
    candidates.reserve(static_cast<size_t>(max));
    for (int i = 0; i < max; ++i)
        if (min + i != _old) candidates.push_back(min + i);
    // A fresh generator per call, seeded from the engine's generator so that headless runs with a
    // fixed seed repeat.
    std::mt19937 generator(static_cast<uint32_t>(engine::Random::Range(0, 0x7fffffff)));
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    _old = candidates[pick(generator)];
    return _old;
}

} // namespace Corvane::Helpers

#pragma once
// Picks a random index that differs from the one picked last time, so a sound list never plays the
// same clip twice in a row. Each user owns its own instance.
#include <cstdint>
#include <optional>

namespace Corvane::Helpers {

class RandomHelper {
public:
    // One of min .. min + max - 1 (callers pass 0 and a list length), never the previous result.
    // The previous result starts at 0, so the first call with two or more candidates never gives
    // 0. With a single candidate that is the only index, it is returned even when it repeats; with
    // no candidate (max <= 0) there is nothing to give.
    std::optional<int> Range(int min, int max);

    int32_t _old = 0;
};

} // namespace Corvane::Helpers

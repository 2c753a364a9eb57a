/*
 * Keeps the level names, current level and expensive-change flag in one State, created on first
 * use; both setters pass the level through clampLevel.
 */
#include "platform/app/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    std::vector<std::string> names{"Low", "Medium", "High"};
    int level = 2;
    bool applyExpensive = true;
};

State& state() {
    static State s;
    return s;
}

int clampLevel(int level) {
    int top = static_cast<int>(state().names.size()) - 1;
    // With no names top is -1; raising it to 0 keeps the bounds valid for std::clamp and gives
    // level 0.
    return std::clamp(level, 0, std::max(top, 0));
}

} // namespace

const std::vector<std::string>& QualitySettings::names() { return state().names; }

void QualitySettings::SetNames(std::vector<std::string> levelNames) {
    auto& s = state();
    s.names = std::move(levelNames);
    s.level = clampLevel(s.level);
}

int QualitySettings::GetQualityLevel() { return state().level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensive) {
    auto& s = state();
    s.level = clampLevel(level);
    s.applyExpensive = applyExpensive;
}

bool QualitySettings::lastApplyExpensive() { return state().applyExpensive; }

int QualitySettings::ShadowMapSize() {
    // Medium is 1, so 512 << 1 gives 1024; the clamp limits the shift for values outside the enum.
    const int step = std::clamp(static_cast<int>(shadowResolution), 0, 3);
    return 512 << step;
}

} // namespace engine

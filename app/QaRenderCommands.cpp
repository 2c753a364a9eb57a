// QA commands for the renderer's quality switches, so a script can take the same picture with
// shadows on and off: `quality shadows off|hard|all`, `quality cascades 0|2|4` and
// `quality shadow-resolution low|medium|high|veryhigh`, and `quality antialiasing 0|2|4|8`. They
// set the quality settings the options menu sets; the next frame draws with them.
#include <array>
#include <string>

#include "app/QaRunner.h"
#include "platform/app/QualitySettings.h"

namespace corner {
namespace {

using namespace engine;

template <size_t N>
int pick(const std::string& word, const std::array<const char*, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (word == names[i]) return static_cast<int>(i);
    return -1;
}

[[maybe_unused]] const bool registered = [] {
    RegisterQaCommand("quality", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const char* usage = "usage: quality shadows off|hard|all | quality cascades 0|2|4 | "
                            "quality shadow-resolution low|medium|high|veryhigh | "
                            "quality antialiasing 0|2|4|8";
        if (line.words.size() != 3) return error = usage, false;
        const std::string& what = line.words[1];
        const std::string& value = line.words[2];
        if (what == "shadows") {
            const int v = pick(value, std::array<const char*, 3>{"off", "hard", "all"});
            if (v < 0) return error = usage, false;
            QualitySettings::shadows = static_cast<ShadowQuality>(v);
        } else if (what == "cascades") {
            const int v = pick(value, std::array<const char*, 3>{"0", "2", "4"});
            if (v < 0) return error = usage, false;
            QualitySettings::shadowCascades = v * 2;
        } else if (what == "shadow-resolution") {
            const int v =
                pick(value, std::array<const char*, 4>{"low", "medium", "high", "veryhigh"});
            if (v < 0) return error = usage, false;
            QualitySettings::shadowResolution = static_cast<ShadowResolution>(v);
        } else if (what == "antialiasing") {
            const int v = pick(value, std::array<const char*, 4>{"0", "2", "4", "8"});
            if (v < 0) return error = usage, false;
            QualitySettings::antiAliasing = v == 0 ? 0 : 1 << v;
        } else {
            return error = usage, false;
        }
        ctx.Frames(1);
        return true;
    });
    return true;
}();

} // namespace
} // namespace corner

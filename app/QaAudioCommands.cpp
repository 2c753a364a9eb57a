// QA expectation "expect volume VALUE": the listener's master volume, which the kit's game
// manager sets from the configuration every frame.
#include <cmath>

#include "app/QaRunner.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Format.h"

namespace corner {
namespace {

[[maybe_unused]] const bool registered = [] {
    RegisterQaExpectation("volume", [](QaContext& ctx, const QaLine& line, std::string& error) {
        double want;
        if (line.words.size() != 3) return error = "usage: expect volume VALUE", false;
        if (!QaNumber(line, 2, want, error)) return false;
        const float have = engine::AudioListener::volume();
        return ctx.Check(line, std::abs(have - want) <= 1e-4,
                         "the volume is " + engine::ToString(have));
    });
    return true;
}();

} // namespace
} // namespace corner

// QA command `capture on|off`: lets the play scene capture the pointer, as the window does on a
// desktop with a mouse. Headless runs have no mouse, so capture is off until a script asks; with
// it on, rays through the pointer go through the crosshair and `click` (without a path) is the
// primary click on whatever the crosshair offers. Runs one frame.
#include "app/QaRunner.h"
#include "platform/input/PointerCapture.h"

namespace corner {
namespace {

[[maybe_unused]] const bool registered = [] {
    RegisterQaCommand("capture", [](QaContext& ctx, const QaLine& line, std::string& error) {
        if (line.words.size() != 2 || (line.words[1] != "on" && line.words[1] != "off")) {
            error = "usage: capture on|off";
            return false;
        }
        engine::PointerCapture::SetAvailable(line.words[1] == "on");
        ctx.Frames(1);
        return true;
    });
    return true;
}();

} // namespace
} // namespace corner

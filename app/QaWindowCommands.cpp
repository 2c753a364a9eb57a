// QA commands that need the renderer.
#include <sstream>

#include "app/QaRunner.h"
#include "app/WindowApp.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"

namespace corner {

namespace {

// "screenshot FILE": the current picture, UI included, as a PNG. Headless runs have no picture
// and fail the line with a clear message.
const bool registered = [] {
    RegisterQaCommand("screenshot", [](QaContext&, const QaLine& line, std::string& error) {
        if (line.words.size() != 2) {
            error = "screenshot needs one file name";
            return false;
        }
        if (!TakeScreenshot(line.words[1], error)) return false;
        engine::Log::Info("Screenshot written to " + line.words[1]);
        return true;
    });
    // "screen WIDTH HEIGHT": the window (or the offscreen picture) at that size, as the game's
    // screen settings set it, for pictures at small and large sizes.
    RegisterQaCommand("screen", [](QaContext&, const QaLine& line, std::string& error) {
        int w = 0, h = 0;
        if (line.words.size() != 3 || !(std::istringstream(line.words[1]) >> w) ||
            !(std::istringstream(line.words[2]) >> h) || w < 320 || h < 240 || w > 7680 ||
            h > 4320) {
            error = "screen needs a width and a height in pixels (320x240 to 7680x4320)";
            return false;
        }
        engine::Screen::SetResolution(w, h, false);
        return true;
    });
    return true;
}();

} // namespace

} // namespace corner

// QA commands that need the renderer.
#include "app/QaRunner.h"
#include "app/WindowApp.h"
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
    return true;
}();

} // namespace

} // namespace corner

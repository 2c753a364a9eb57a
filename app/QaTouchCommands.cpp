// QA command `touch began|moved|ended X Y [FINGER]`: a finger on the screen at pixel X Y (y up
// from the bottom-left, as `pointer X Y`), through the same Input queue the window's touch
// events use, so the event system, the touch controls and the game's own tap readers see a real
// finger. Each line runs one frame. The first touch turns the on-screen touch controls on, as
// a touch screen does.
#include "app/QaRunner.h"
#include "platform/core/Format.h"
#include "platform/input/Input.h"
#include "platform/ui/touch/TouchControls.h"

namespace corner {
namespace {

using namespace engine;

[[maybe_unused]] const bool registered = [] {
    RegisterQaCommand("touch", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const char* usage = "usage: touch began|moved|ended X Y [FINGER]";
        float x = 0, y = 0;
        int finger = 0;
        if ((line.words.size() != 4 && line.words.size() != 5) ||
            !TryParseFloat(line.words[2], x) || !TryParseFloat(line.words[3], y) ||
            (line.words.size() == 5 && (!TryParseInt(line.words[4], finger) || finger < 0))) {
            error = usage;
            return false;
        }
        Input::SetTouchSupported(true);
        TouchControls::SetVisible(true);
        const std::string& phase = line.words[1];
        const Vector2 at(x, y);
        if (phase == "began") Input::QueueTouchDown(finger, at);
        else if (phase == "moved") Input::QueueTouchMove(finger, at);
        else if (phase == "ended") Input::QueueTouchUp(finger, at);
        else {
            error = usage;
            return false;
        }
        ctx.Frames(1);
        return true;
    });
    return true;
}();

} // namespace
} // namespace corner

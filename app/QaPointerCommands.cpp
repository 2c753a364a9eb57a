// QA commands that act through the pointer and the camera: `pointer`, `pointer at PATH`,
// `click`, `click PATH` and `look at PATH`. They go through Input and the event system, exactly
// as a player's mouse or finger would.
#include "app/PlayerActions.h"
#include "app/QaRunner.h"
#include "platform/core/Format.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace corner {
namespace {

using namespace engine;

// Turns a script's object path into a screen point. An inactive object is refused rather than
// aimed at, and ScreenPointOf can refuse as well; either way the line fails with the reason in
// error.
bool pointerTo(const QaLine& line, size_t at, Vector2& point, std::string& error) {
    GameObject* go;
    if (!QaObject(line, at, go, error)) return false;
    if (!go->activeInHierarchy()) {
        error = "'" + line.words[at] + "' is not active";
        return false;
    }
    return actions::ScreenPointOf(*go, point, error);
}

void press(QaContext& ctx, Vector2 point) {
    // The click is only queued here, so frames must run before the event system can deal with it;
    // both have run when the command returns, unless a quit is requested, and the next line can
    // check the outcome.
    EventSystem::QueueClick(point);
    ctx.Frames(2); // down one frame, up the next
}

[[maybe_unused]] const bool registered = [] {
    RegisterQaCommand("pointer", [](QaContext& ctx, const QaLine& line, std::string& error) {
        Vector2 p;
        // Both forms have three words, so "at" is tested first; otherwise it would be read as an X
        // coordinate.
        if (line.words.size() == 3 && line.words[1] == "at") {
            if (!pointerTo(line, 2, p, error)) return false;
        } else if (line.words.size() == 3) {
            float x, y;
            if (!TryParseFloat(line.words[1], x) || !TryParseFloat(line.words[2], y)) {
                error = "usage: pointer at PATH | pointer X Y";
                return false;
            }
            p = Vector2(x, y);
        } else {
            error = "usage: pointer at PATH | pointer X Y";
            return false;
        }
        Input::QueueMousePosition(p);
        // One frame lets the queued position take effect before the next line.
        ctx.Frames(1);
        return true;
    });
    RegisterQaCommand("click", [](QaContext& ctx, const QaLine& line, std::string& error) {
        Vector2 p;
        if (line.words.size() == 2) {
            if (!pointerTo(line, 1, p, error)) return false;
        } else if (line.words.size() == 1) {
            // Without a path the click goes to where the pointer already is, for instance where an
            // earlier "pointer" line left it.
            Vector3 m = Input::mousePosition();
            p = Vector2(m.x, m.y);
        } else {
            error = "usage: click [PATH]";
            return false;
        }
        press(ctx, p);
        return true;
    });
    RegisterQaCommand("look", [](QaContext& ctx, const QaLine& line, std::string& error) {
        if (line.words.size() != 3 || line.words[1] != "at") {
            error = "usage: look at PATH";
            return false;
        }
        GameObject* target;
        if (!QaObject(line, 2, target, error)) return false;
        if (!actions::LookAt(target->transform().position(), error)) return false;
        ctx.Frames(1);
        return true;
    });
    return true;
}();

} // namespace
} // namespace corner

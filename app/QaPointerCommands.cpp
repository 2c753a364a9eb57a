// QA commands that act through the pointer and the camera: `pointer`, `pointer at PATH`,
// `click`, `click PATH` and `look at PATH`. They go through Input and the event system, exactly
// as a player's mouse or finger would.
#include <cmath>

#include "app/QaRunner.h"
#include "platform/core/Format.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace corner {
namespace {

using namespace engine;

GameObject* find(const std::string& path) { return World::Get().FindPath(path, true); }

// The screen point of a UI element's centre, or of a world object through the main camera.
bool screenPointOf(GameObject& go, Vector2& out, std::string& error) {
    if (EventSystem::ScreenCenterOf(go, out)) return true;
    Camera* cam = Camera::main();
    if (!cam) {
        error = "no main camera to find '" + go.name() + "' on the screen";
        return false;
    }
    if (!cam->ScreenPointOf(go.transform().position(), out)) {
        error = "'" + go.name() + "' is not in view of the main camera";
        return false;
    }
    return true;
}

bool pointerTo(const QaLine& line, size_t at, Vector2& point, std::string& error) {
    GameObject* go = find(line.words[at]);
    if (!go) {
        error = "'" + line.words[at] + "' names nothing";
        return false;
    }
    if (!go->activeInHierarchy()) {
        error = "'" + line.words[at] + "' is not active";
        return false;
    }
    return screenPointOf(*go, point, error);
}

void press(QaContext& ctx, Vector2 point) {
    EventSystem::QueueClick(point);
    ctx.Frames(2); // down one frame, up the next
}

[[maybe_unused]] const bool registered = [] {
    RegisterQaCommand("pointer", [](QaContext& ctx, const QaLine& line, std::string& error) {
        Vector2 p;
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
        ctx.Frames(1);
        return true;
    });
    RegisterQaCommand("click", [](QaContext& ctx, const QaLine& line, std::string& error) {
        Vector2 p;
        if (line.words.size() == 2) {
            if (!pointerTo(line, 1, p, error)) return false;
        } else if (line.words.size() == 1) {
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
        GameObject* target = find(line.words[2]);
        if (!target) {
            error = "'" + line.words[2] + "' names nothing";
            return false;
        }
        Camera* cam = Camera::main();
        if (!cam) {
            error = "no main camera to turn";
            return false;
        }
        Transform& camT = cam->transform();
        Vector3 dir = target->transform().position() - camT.position();
        if (dir.sqrMagnitude() < 1e-10f) {
            error = "the camera stands on '" + line.words[2] + "'";
            return false;
        }
        dir = dir.normalized();
        float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
        float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        // The player's body takes the yaw and the camera the pitch, as first-person look does;
        // without a player above the camera, the camera takes both.
        GameObject* player = nullptr;
        for (Transform* t = camT.parent(); t; t = t->parent())
            if (t->gameObject().CompareTag("Player")) player = &t->gameObject();
        if (player) {
            player->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
            camT.SetRotation(Quaternion::Euler(pitch, yaw, 0));
            player->BroadcastMessage("OnLookSet");
        } else {
            camT.SetRotation(Quaternion::Euler(pitch, yaw, 0));
            cam->gameObject().SendMessage("OnLookSet");
        }
        ctx.Frames(1);
        return true;
    });
    return true;
}();

} // namespace
} // namespace corner

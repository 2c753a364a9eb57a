// QA commands that act through the pointer and the view, as a player would:
//   pointer at PATH   the pointer onto a UI element's centre or a world object's screen point
//   click [PATH]      the primary button down and up (at PATH first, when given)
//   look at PATH      the player turns to face the object and its camera pitches towards it
// A click on an element that is not shown stops the script: no player could make it.
#include <cmath>
#include <string>

#include "app/QaRunner.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace corner {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

GameObject* Named(const QaLine& line, size_t index, std::string& error) {
    if (line.words.size() <= index) {
        error = "missing object path";
        return nullptr;
    }
    GameObject* go = engine::World::Get().FindPath(line.words[index], true);
    if (!go) error = "'" + line.words[index] + "' names nothing";
    return go;
}

// A UI element's centre, else the screen point of a world object in front of the main camera.
bool ScreenPointOf(GameObject& go, Vector2& out, std::string& error) {
    if (!go.activeInHierarchy()) {
        error = "'" + go.transform().GetPath() + "' is not shown";
        return false;
    }
    if (engine::EventSystem::ScreenCenterOf(go, out)) return true;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        error = "no main camera to see '" + go.transform().GetPath() + "'";
        return false;
    }
    Vector3 p = camera->WorldToScreenPoint(go.transform().position());
    if (!(p.z > 0)) {
        error = "'" + go.transform().GetPath() + "' is behind the camera";
        return false;
    }
    out = {p.x, p.y};
    return true;
}

bool PointerAt(QaContext& ctx, const QaLine& line, size_t index, Vector2& at, std::string& error) {
    GameObject* go = Named(line, index, error);
    if (!go || !ScreenPointOf(*go, at, error)) return false;
    engine::Input::QueueMousePosition(at);
    ctx.Frames(1);
    return true;
}

bool Pointer(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 3 || line.words[1] != "at")
        return error = "usage: pointer at PATH", false;
    Vector2 at;
    return PointerAt(ctx, line, 2, at, error);
}

bool Click(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() > 2) return error = "usage: click [PATH]", false;
    Vector2 at;
    if (line.words.size() == 2) {
        if (!PointerAt(ctx, line, 1, at, error)) return false;
    } else {
        Vector3 m = engine::Input::mousePosition();
        at = {m.x, m.y};
    }
    engine::EventSystem::QueueClick(at);
    ctx.Frames(2); // down, then up
    return true;
}

bool Look(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 3 || line.words[1] != "at")
        return error = "usage: look at PATH", false;
    GameObject* target = Named(line, 2, error);
    if (!target) return false;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return error = "no main camera to turn", false;
    engine::Transform& view = camera->transform();
    const Vector3 d = target->transform().position() - view.position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-5f && std::fabs(d.y) < 1e-5f) return error = "the camera is at the object", false;
    const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float pitch = -std::atan2(d.y, flat) * engine::Mathf::Rad2Deg;
    // The player turns about up and its camera pitches, as mouse look would leave them.
    GameObject* player = GameObject::FindWithTag("Player");
    if (player && view.IsChildOf(player->transform()) && &view != &player->transform()) {
        player->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        view.SetRotation(engine::Quaternion::Euler(pitch, yaw, 0));
    } else {
        view.SetRotation(engine::Quaternion::Euler(pitch, yaw, 0));
    }
    ctx.Frames(1);
    return true;
}

const bool registered = [] {
    RegisterQaCommand("pointer", Pointer);
    RegisterQaCommand("click", Click);
    RegisterQaCommand("look", Look);
    return true;
}();

} // namespace
} // namespace corner

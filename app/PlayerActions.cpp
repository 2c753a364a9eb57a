#include "app/PlayerActions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextDisplay.h"

namespace corner::actions {

using namespace engine;

bool ScreenPointOf(GameObject& go, Vector2& out, std::string& error) {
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

std::string TextOf(const GameObject& go) {
    for (auto& c : go.components())
        if (auto* t = dynamic_cast<TextDisplay*>(c.get())) return t->GetText();
    return {};
}

bool LookAt(const Vector3& target, std::string& error) {
    Camera* cam = Camera::main();
    if (!cam) {
        error = "no main camera to turn";
        return false;
    }
    Transform& camT = cam->transform();
    Vector3 dir = target - camT.position();
    if (dir.sqrMagnitude() < 1e-10f) {
        error = "the camera stands on the point to look at";
        return false;
    }
    dir = dir.normalized();
    const float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
    const float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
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
    return true;
}

void Teleport(GameObject& go, const Vector3& position) {
    go.transform().SetPosition(position);
    go.SendMessage("OnTeleported");
}

} // namespace corner::actions

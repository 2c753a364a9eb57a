/*
 * Finds, reads, turns and moves objects for callers that stand in for a player, such as the QA
 * commands. The readers look through an object's components and return false when nothing fits.
 * LookAt and Teleport write transforms first and send a message after, so handlers see the new
 * pose. Nothing is kept between calls.
 */
#include "app/PlayerActions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/object/TypeInfo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextDisplay.h"

namespace corner::actions {

using namespace engine;

bool ScreenPointOf(GameObject& go, Vector2& out, std::string& error) {
    // UI elements are tried first because they need no camera; anything else goes through the main
    // camera.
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

bool ReadText(const GameObject& go, std::string& out) {
    for (auto& c : go.components()) {
        if (auto* t = dynamic_cast<TextDisplay*>(c.get())) {
            out = t->GetText();
            return true;
        }
        if (auto* field = dynamic_cast<InputField*>(c.get())) {
            out = field->text();
            return true;
        }
    }
    return false;
}

std::string TextOf(const GameObject& go) {
    std::string text;
    // The result can be ignored: ReadText leaves `text` untouched, and so empty, when it finds
    // nothing.
    ReadText(go, text);
    return text;
}

bool ReadValue(const GameObject& go, const std::string& field, double& out, std::string& error) {
    if (field.empty()) {
        // An object with both a slider and an image answers with the slider.
        if (auto* slider = go.GetComponent<Slider>()) return out = slider->value(), true;
        if (auto* image = go.GetComponent<Image>()) return out = image->fillAmount(), true;
        error = "'" + go.name() + "' has no slider or image; name a field as PATH#Type.field";
        return false;
    }
    const size_t dot = field.find('.');
    // "Light.range" splits into type "Light" and field "range"; a name without a dot gives a null
    // type and ends in the same error as an unknown type.
    const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Get().Find(field.substr(0, dot));
    if (!type) return error = "'" + field + "' names no component type (Type.field)", false;
    for (auto& c : go.components()) {
        if (!c->GetType().IsA(*type)) continue;
        const FieldInfo* f = c->GetType().FindField(field.substr(dot + 1));
        // The first component of the type decides; later ones are not searched for the field.
        if (!f) break;
        const FieldValue v = f->Get(c.get());
        if (v.Get<bool>() || !v.AsNumber(out))
            return error = "'" + field + "' is a " + f->kind + ", not a number", false;
        return true;
    }
    return error = "'" + go.name() + "' has no field " + field, false;
}

bool ReadColor(const GameObject& go, Color& out) {
    for (auto& c : go.components()) {
        if (auto* t = dynamic_cast<TextDisplay*>(c.get())) return out = t->GetColor(), true;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) return out = g->color, true;
    }
    return false;
}

bool LookAt(const Vector3& target, std::string& error) {
    Camera* cam = Camera::main();
    if (!cam) {
        error = "no main camera to turn";
        return false;
    }
    Transform& camT = cam->transform();
    Vector3 dir = target - camT.position();
    // A squared length of 1e-10 is a distance of 1e-5; any closer and there is no usable direction
    // to normalize.
    if (dir.sqrMagnitude() < 1e-10f) {
        error = "the camera stands on the point to look at";
        return false;
    }
    dir = dir.normalized();
    const float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
    // Looking up is a negative pitch: a `dir.y` of 0.5 gives -30 degrees. The clamp keeps a
    // rounding error past 1 from turning asin into NaN.
    const float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    GameObject* player = nullptr;
    // The walk goes on to the root, so the topmost ancestor tagged "Player" wins.
    for (Transform* t = camT.parent(); t; t = t->parent())
        if (t->gameObject().CompareTag("Player")) player = &t->gameObject();
    if (player) {
        player->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
        // Written after the body's rotation, since turning a parent carries the camera with it.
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

/*
 * Turns mouse movement into rotation while the cursor is locked. Update adds the input to
 * rotationX and rotationY, limits them, and rebuilds the rotations from the starting ones saved in
 * Start, so no error builds up in the transforms. In the combined mode this object pitches and the
 * player object yaws; the single-axis modes turn only this object. Code that turns the transforms
 * directly must call OnLookSet afterwards, or the next Update puts the old angles back.
 */
#include "kit/player/MouseLook.h"

#include "kit/config/ConfigHandler.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace Corvane {

using engine::Quaternion;
using engine::Vector3;

CORNER_ENUM(RotationAxes, {"MouseXAndY", RotationAxes::MouseXAndY}, {"MouseX", RotationAxes::MouseX},
            {"MouseY", RotationAxes::MouseY});

CORNER_REGISTER(MouseLook) {
    t.Field("configHandler", &MouseLook::configHandler);
    t.Field("player", &MouseLook::player);
    t.Field("axes", &MouseLook::axes);
    t.Field("isLocalCamera", &MouseLook::isLocalCamera);
    t.Field("smoothLook", &MouseLook::smoothLook);
    t.Field("smoothTime", &MouseLook::smoothTime);
    t.Field("sensitivityX", &MouseLook::sensitivityX);
    t.Field("sensitivityY", &MouseLook::sensitivityY);
    t.Field("minimumX", &MouseLook::minimumX);
    t.Field("maximumX", &MouseLook::maximumX);
    t.Field("minimumY", &MouseLook::minimumY);
    t.Field("maximumY", &MouseLook::maximumY);
    t.Field("offsetY", &MouseLook::offsetY);
    t.Field("offsetX", &MouseLook::offsetX);
    t.Field("rotationX", &MouseLook::rotationX);
    t.Field("rotationY", &MouseLook::rotationY);
    t.Field("cmra", &MouseLook::cmra);
    t.Field("originalRotation", &MouseLook::originalRotation);
    t.Field("playerOriginalRotation", &MouseLook::playerOriginalRotation);
    t.Method("OnLookSet", &MouseLook::OnLookSet);
}

namespace {
// An angle in (-180, 180].
float Signed(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    // For example, 350 becomes -10, and -180 becomes 180.
    return degrees;
}
} // namespace

float MouseLook::ClampAngle(float angle, float min, float max) {
    // One full turn at most is taken off before the limits apply: 365 becomes 5, while 730 becomes
    // 370 and is then cut to the maximum.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::Mathf::Clamp(angle, min, max);
}

// Only the angles are stored; the transforms follow in the next Update with a locked cursor.
void MouseLook::SetRotation(engine::Vector2 rotation) {
    rotationX = rotation.x;
    rotationY = rotation.y;
}

void MouseLook::Start() {
    if (engine::GameObject* manager = engine::GameObject::Find("GAMEMANAGER"))
        configHandler = manager->GetComponent<Configuration::ConfigHandler>();
    if (isLocalCamera) {
        cmra = &gameObject();
        engine::Cursor::SetVisible(false);
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    } else {
        // Here cmra serves only to read the field of view, so the look can slow down with that
        // camera's zoom.
        cmra = engine::GameObject::FindWithTag("MainCamera");
    }
    // Physics must not turn the object against the look; the OR keeps constraints that are already
    // set.
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->constraints = body->constraints | engine::RigidbodyConstraints::FreezeRotation;
    originalRotation = transform().localRotation();
    if (player) playerOriginalRotation = player->transform().localRotation();
}

void MouseLook::Update() {
    ReadSensitivity();
    if (engine::Cursor::lockState() == engine::CursorLockMode::Locked) {
        const float fov = FieldOfView();
        const float mouseX = engine::Input::GetAxis("Mouse X");
        const float mouseY = engine::Input::GetAxis("Mouse Y");
        switch (axes) {
        case RotationAxes::MouseXAndY:
            // Scaling by the field of view slows the look when zoomed in. At sensitivity 3 a mouse
            // step of 1 turns 6 degrees at a view of 60 and 3 degrees at 30. The single-axis modes
            // divide by 60 and turn half as far.
            rotationX += mouseX * sensitivityX / 30 * fov + offsetX;
            rotationY += mouseY * sensitivityY / 30 * fov + offsetY;
            rotationX = ClampAngle(rotationX, minimumX, maximumX);
            rotationY = ClampAngle(rotationY, minimumY, maximumY);
            break;
        case RotationAxes::MouseX:
            rotationX = ClampAngle(rotationX + mouseX * sensitivityX / 60 * fov + offsetX, minimumX,
                                   maximumX);
            break;
        case RotationAxes::MouseY:
            rotationY = ClampAngle(rotationY + mouseY * sensitivityY / 60 * fov + offsetY, minimumY,
                                   maximumY);
            break;
        }
        const Quaternion yaw = Quaternion::AngleAxis(rotationX, Vector3::up());
        // Turning about left gives rotationY the opposite sign to the x Euler angle, which
        // OnLookSet reverses with its minus.
        const Quaternion pitch = Quaternion::AngleAxis(rotationY, Vector3::left());
        switch (axes) {
        case RotationAxes::MouseXAndY: {
            const Quaternion cameraTarget = originalRotation * pitch;
            const Quaternion bodyTarget = playerOriginalRotation * yaw;
            engine::Transform* body = player ? &player->transform() : nullptr;
            if (smoothLook) {
                // This is the share of the remaining turn made in this frame, so the view trails
                // rotationX and rotationY and catches up over several frames.
                const float f = smoothTime * engine::Time::deltaTime();
                if (body)
                    body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), bodyTarget, f));
                transform().SetLocalRotation(
                    Quaternion::Slerp(transform().localRotation(), cameraTarget, f));
            } else {
                if (body) body->SetLocalRotation(bodyTarget);
                transform().SetLocalRotation(cameraTarget);
            }
            break;
        }
        case RotationAxes::MouseX:
            transform().SetLocalRotation(originalRotation * yaw);
            break;
        case RotationAxes::MouseY:
            transform().SetLocalRotation(originalRotation * pitch);
            break;
        }
    }
    // Offsets count for one frame. They are cleared even while the cursor is free, so they cannot
    // pile up and jerk the view once it is locked again.
    offsetX = offsetY = 0;
}

void MouseLook::ReadSensitivity() {
    if (!configHandler || !configHandler->ContainsSectionKey("Game", "Sensitivity")) return;
    const std::string text = configHandler->Deserialize("Game", "Sensitivity").value_or("");
    float s = 0;
    if (!engine::TryParseFloat(text, s)) {
        // Read every frame, so a hand-damaged value would otherwise fill the log.
        if (text != badSensitivity_) {
            badSensitivity_ = text;
            engine::Log::Warning("Config Error: Sensitivity \"" + text +
                                 "\" is not a number; the look keeps its sensitivity");
        }
        return;
    }
    // A readable value resets the memory, so the same bad text is reported again if it returns.
    badSensitivity_.clear();
    // Storing 0 would be permanent, because the checks below treat an axis at 0 as switched off
    // and leave it alone.
    if (s == 0) return;
    if (sensitivityX != 0) sensitivityX = s;
    if (sensitivityY != 0) sensitivityY = s;
}

float MouseLook::FieldOfView() const {
    if (cmra)
        if (auto* cam = cmra->GetComponent<engine::Camera>()) return cam->fieldOfView;
    // Without a camera, 60 gives a factor of 2 in the combined mode and 1 in the single-axis
    // modes.
    return 60;
}

// Removing the starting rotation leaves just the yaw or pitch that Update multiplies onto it.
// Without a player, rotationX keeps its value.
void MouseLook::OnLookSet() {
    if (player)
        rotationX = Signed(
            (Quaternion::Inverse(playerOriginalRotation) * player->transform().localRotation())
                .eulerAngles()
                .y);
    // Euler angles may come back as 350 for a turn of -10, which would break the limits; Signed
    // restores -10, and rotationY becomes 10.
    rotationY = -Signed(
        (Quaternion::Inverse(originalRotation) * transform().localRotation()).eulerAngles().x);
}

} // namespace Corvane

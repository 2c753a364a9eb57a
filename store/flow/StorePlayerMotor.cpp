/*
 * Turns the player and tilts the camera by the mouse, then walks by the input axes, all in one
 * Update. Angles are read back from the transforms each time, so the stored yaw and pitch carry
 * nothing from one frame to the next.
 */
#include "store/flow/StorePlayerMotor.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(StorePlayerMotor) {
    t.Field("speed", &StorePlayerMotor::speed);
    t.Field("lookSpeed", &StorePlayerMotor::lookSpeed);
    t.Field("cameraPivot", &StorePlayerMotor::cameraPivot);
}

void StorePlayerMotor::Start() {
    yaw_ = transform().localEulerAngles().y;
    if (!cameraPivot && transform().childCount() > 0) cameraPivot = transform().GetChild(0);
    if (!GetComponent<engine::CharacterController>())
        engine::Log::Warning(gameObject().name() + ": StorePlayerMotor: no CharacterController");
}

void StorePlayerMotor::Update() {
    // A turn made from outside (a QA "look at", a teleport) is where the mouse starts from.
    yaw_ = transform().localEulerAngles().y;
    yaw_ += engine::Input::GetAxis("Mouse X") * lookSpeed;
    transform().SetLocalEulerAngles({0, yaw_, 0});
    if (cameraPivot) {
        float pitch = cameraPivot->localEulerAngles().x;
        // Brings 350 to -10; unchanged, a view tilted slightly up would be clamped to 80 and snap
        // downwards.
        pitch_ = pitch > 180 ? pitch - 360 : pitch;
        pitch_ = engine::Mathf::Clamp(pitch_ - engine::Input::GetAxis("Mouse Y") * lookSpeed,
                                      -80.0f, 80.0f);
        cameraPivot->SetLocalEulerAngles({pitch_, 0, 0});
    }
    auto* controller = GetComponent<engine::CharacterController>();
    if (!controller) return;
    engine::Vector3 input{engine::Input::GetAxis("Horizontal"), 0,
                          engine::Input::GetAxis("Vertical")};
    // Both axes at 1 give a length of about 1.41, which would make diagonal walking faster;
    // shorter input is kept, so it walks slower.
    if (input.sqrMagnitude() > 1) input = input.normalized();
    controller->SimpleMove(transform().TransformDirection(input) * speed);
}

} // namespace store

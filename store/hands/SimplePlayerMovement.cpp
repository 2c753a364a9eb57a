/*
 * Splits mouse and movement input between two objects: the character controller walks and turns
 * sideways, while the camera only pitches. Start locks and hides the cursor, and Update then
 * handles each object on its own, so either may be unset.
 */
#include "store/hands/SimplePlayerMovement.h"

#include <algorithm>

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Input;
using engine::Vector3;

CORNER_REGISTER(SimplePlayerMovement) {
    t.Field("character", &SimplePlayerMovement::character);
    t.Field("moveSpeed", &SimplePlayerMovement::moveSpeed);
    t.Field("characterCamera", &SimplePlayerMovement::characterCamera);
    t.Field("camSpeed", &SimplePlayerMovement::camSpeed);
}

float SimplePlayerMovement::ClampPitch(float degrees) {
    // Angles run round from 0 to 360, so the two sides of level are limited apart: 70 becomes 60,
    // and 290 becomes 300.
    if (degrees < 180) return std::min(degrees, 60.0f);
    if (degrees > 180) return std::max(degrees, 300.0f);
    return degrees;
}

void SimplePlayerMovement::Start() {
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
}

void SimplePlayerMovement::Update() {
    if (character) {
        engine::Transform& body = character->transform();
        Vector3 move =
            body.rotation() * Vector3(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical"));
        // Two full axes give a length of about 1.41, which would make diagonal walking faster;
        // shorter input is kept, so a half-pressed stick walks slower.
        if (move.magnitude() > 1) move = move.normalized();
        character->SimpleMove(move * moveSpeed);
        // Raw mouse travel, not scaled by the frame time.
        body.Rotate(Vector3::up(), Input::GetAxisRaw("Mouse X") * camSpeed, engine::Space::World);
    }
    if (characterCamera) {
        engine::Transform& view = characterCamera->transform();
        float pitch = view.localEulerAngles().x + Input::GetAxisRaw("Mouse Y") * camSpeed;
        // Yaw and roll are written as zero every frame, so only the pitch builds up here.
        view.SetLocalEulerAngles({ClampPitch(pitch), 0, 0});
    }
}

} // namespace store

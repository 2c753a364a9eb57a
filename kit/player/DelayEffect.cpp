/*
 * Shifts the object's local position against the mouse movement and eases it back to the rest
 * position taken in Start.
 */
#include "kit/player/DelayEffect.h"

#include "platform/core/Mathf.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_REGISTER(DelayEffect) {
    t.Field("amount", &DelayEffect::amount);
    t.Field("maxAmount", &DelayEffect::maxAmount);
    t.Field("smooth", &DelayEffect::smooth);
    t.Field("isEnabled", &DelayEffect::isEnabled);
}

void DelayEffect::Start() {
    def = transform().localPosition();
    isEnabled = true;
}

void DelayEffect::Update() {
    if (engine::Cursor::lockState() != engine::CursorLockMode::Locked || !isEnabled) return;
    using engine::Mathf;
    const float mx = engine::Input::GetAxis("Mouse X"), my = engine::Input::GetAxis("Mouse Y");
    // With the defaults, a mouse step of 1 gives -0.02, while a step of 2 gives -0.04 and is held
    // at -0.03.
    const float tx = Mathf::Clamp(amount * -mx, -maxAmount, maxAmount);
    const float ty = Mathf::Clamp(amount * -my, -maxAmount, maxAmount);
    const engine::Vector3 target(def.x + tx, def.y + ty, def.z);
    // Each frame covers a share of the remaining way: 0.02 s at smooth 3 is 6%. The clamp keeps a
    // long frame from overshooting the target.
    transform().SetLocalPosition(engine::Vector3::Lerp(
        transform().localPosition(), target, Mathf::Clamp01(engine::Time::deltaTime() * smooth)));
}

} // namespace Corvane

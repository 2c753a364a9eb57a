/*
 * Moves an axis value by speed times frame time and snaps it once it is within 0.1 of its target.
 */
#include "kit/core/InputHelper.h"

#include "platform/object/Time.h"

namespace Corvane::Helpers {

float InputHelper::GetKeyAxis(Axis axis, float from, bool lerpIn, float speed) {
    return GetKeyAxis(axis, from, lerpIn, speed, engine::Time::deltaTime());
}

float InputHelper::GetKeyAxis(Axis axis, float from, bool lerpIn, float speed, float dt) {
    switch (axis) {
    case Axis::Forward:
    case Axis::Right:
        // With a step of 0.06, 0.85 becomes 0.91, and the next call returns 1.
        if (lerpIn) return from < 0.9f ? from + dt * speed : 1.0f;
        // A negative value left by the opposite key goes straight to 0.
        return from > 0.1f ? from - dt * speed : 0.0f;
    case Axis::Backward:
    case Axis::Left:
        if (lerpIn) return from > -0.9f ? from - dt * speed : -1.0f;
        return from < -0.1f ? from + dt * speed : 0.0f;
    }
    return 0.0f;
}

} // namespace Corvane::Helpers

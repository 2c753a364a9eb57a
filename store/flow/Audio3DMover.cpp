/*
 * Places the source on a level circle around the listener's current position, then advances the
 * angle for the next frame.
 */
#include "store/flow/Audio3DMover.h"

#include <cmath>

#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(Audio3DMover) {
    t.Field("audioSource", &Audio3DMover::audioSource);
    t.Field("listener", &Audio3DMover::listener);
    t.Field("radius", &Audio3DMover::radius);
    t.Field("speed", &Audio3DMover::speed);
    t.Field("angle", &Audio3DMover::angle);
}

void Audio3DMover::Update() {
    if (!audioSource || !listener) return;
    engine::Vector3 centre = listener->position();
    // At angle 0 the source sits radius units along x; at speed 1 a turn takes about 6.28 s.
    audioSource->transform().SetPosition(
        {centre.x + std::cos(angle) * radius, centre.y, centre.z + std::sin(angle) * radius});
    angle += speed * engine::Time::deltaTime();
    if (angle >= 360.0f) angle = 0;
}

} // namespace store

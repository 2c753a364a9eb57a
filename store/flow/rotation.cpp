/*
 * Applies the same 360-degree turn each frame, whatever the frame time; an unset head is skipped.
 */
#include "store/flow/rotation.h"

#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(rotation) { t.Field("head", &rotation::head); }

void rotation::Update() {
    if (head) head->Rotate(engine::Vector3::up(), 360.0f, engine::Space::Self);
}

} // namespace store

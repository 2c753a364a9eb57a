/*
 * Works out what the collider classes share: a name for messages, absolute values and a capsule's
 * size under scale.
 */
#include "platform/physics/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace engine::colliders {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::string Describe(const Component& c, const char* type) {
    return std::string(type) + " on '" + c.transform().GetPath() + "'";
}

void ScaledCapsule(float radius, float height, int axis, const Vector3& scale, float& r, float& h) {
    Vector3 s = Abs(scale);
    float along = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
    // The larger scale across the axis sets the radius: scale (2, 1, 3), axis 1, radius 0.5 and
    // height 2 give radius 1.5 and height 3.
    float across = axis == 0   ? std::max(s.y, s.z)
                   : axis == 2 ? std::max(s.x, s.y)
                               : std::max(s.x, s.z);
    r = radius * across;
    // A capsule is never shorter than its two caps.
    h = std::max(height * along, 2.0f * r);
}

} // namespace engine::colliders

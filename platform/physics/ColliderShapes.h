#pragma once
// Helpers the collider classes share: validation messages and the capsule's scaled size.
#include <cmath>
#include <string>

#include "platform/core/Vector3.h"

namespace engine {

class Component;

namespace colliders {

// Inline: every query checks its input with these.
inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
Vector3 Abs(const Vector3& v);
// "BoxCollider on 'Shop/Shelf'"
std::string Describe(const Component& c, const char* type);
// Radius and height of a capsule along `axis` under `scale`.
void ScaledCapsule(float radius, float height, int axis, const Vector3& scale, float& r, float& h);

} // namespace colliders
} // namespace engine

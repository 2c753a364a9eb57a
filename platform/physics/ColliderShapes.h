#pragma once
// Helpers the collider classes share: validation messages and the capsule's scaled size.
#include <string>

#include "platform/core/Vector3.h"

namespace engine {

class Component;

namespace colliders {

bool Finite(float v);
bool Finite(const Vector3& v);
Vector3 Abs(const Vector3& v);
// "BoxCollider on 'Shop/Shelf'"
std::string Describe(const Component& c, const char* type);
// Radius and height of a capsule along `axis` under `scale`.
void ScaledCapsule(float radius, float height, int axis, const Vector3& scale, float& r, float& h);

} // namespace colliders
} // namespace engine

#pragma once
// CPU geometry of the built-in primitives, in the sizes mainstream engines use: a unit cube, a
// sphere of radius 0.5, a capsule and a cylinder 2 high with radius 0.5, a 10x10 plane facing up
// and a unit quad facing -Z (towards a camera that looks along +Z). Front faces wind clockwise
// seen from outside, as in a left-handed world.
#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine::gl {

enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData BuildPrimitive(PrimitiveShape shape);

} // namespace engine::gl

#pragma once
// Triangle meshes of the collider shapes, for navigation builds and primitive mesh colliders.
// Every mesh is in the shape's own frame and winds so that Vector3::Cross(b - a, c - a) points
// out of the shape.
#include <functional>
#include <vector>

#include "platform/core/Vector3.h"

namespace engine::geometry {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

Mesh Box(const Vector3& halfExtents);
// Coarse: a few rings and eight segments are plenty for walkable surfaces.
Mesh Sphere(float radius);
Mesh Capsule(float radius, float height, int axis);
Mesh Cylinder(float radius, float height);
Mesh Plane(float size); // in XZ, facing +Y
Mesh Quad(float size);  // in XY, facing -Z

// Appends `mesh` to the lists, mapping each vertex through `toWorld`.
void Append(const Mesh& mesh, const std::function<Vector3(const Vector3&)>& toWorld,
            std::vector<Vector3>& vertices, std::vector<int>& indices);

} // namespace engine::geometry

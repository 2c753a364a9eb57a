#pragma once
// The input of a nav mesh build: world-space triangles, each walkable or an obstacle. Geometry
// providers (colliders, test shapes) fill it per scene object; the builder rasterises it.
#include <cstddef>
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

class Transform;

class NavGeometry {
public:
    struct Triangle {
        Vector3 a, b, c;
        bool walkable = false;
    };

    // What triangles added without an explicit flag are; the builder sets it from the object
    // being collected (its `walkable` flag), so providers need not know the policy.
    bool defaultWalkable = false;

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable);
    // Indexed triangles (three indices each); triangles with an index out of range are skipped
    // and counted in rejected().
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    // A box given in an object's local space (centre and size), placed by the transform.
    void AddBox(const Transform& transform, const Vector3& center, const Vector3& size);
    // An axis-aligned box in world space.
    void AddBox(const Vector3& worldCenter, const Vector3& size);

    const std::vector<Triangle>& triangles() const { return triangles_; }
    size_t size() const { return triangles_.size(); }
    bool empty() const { return triangles_.empty(); }
    size_t walkableCount() const;
    // Triangles refused because a corner was not finite or an index was out of range.
    size_t rejected() const { return rejected_; }
    void Clear();

private:
    void AddBoxCorners(const Vector3 (&corner)[8]);
    std::vector<Triangle> triangles_;
    size_t rejected_ = 0;
};

} // namespace engine

#pragma once
// A static triangle mesh: either `vertices` + `triangles` (three indices a triangle, wound so
// Vector3::Cross(b - a, c - a) faces out) or a built-in `primitive`. It never moves with a body.
// After changing the lists in code, call SetMesh so the change is picked up.
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

enum class MeshColliderPrimitive { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshCollider final : public Collider {
    CORNER_COMPONENT(MeshCollider, Collider)
public:
    MeshColliderPrimitive primitive = MeshColliderPrimitive::None;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    void SetMesh(std::vector<Vector3> meshVertices, std::vector<int> meshTriangles);
    void SetPrimitive(MeshColliderPrimitive p);

    void AppendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    bool DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& centerOut,
                       std::string& problem) const override;
    bool staticOnly() const override { return true; }

private:
    // The mesh as given (or the primitive's), checked once per change.
    bool Source(const std::vector<Vector3>*& v, const std::vector<int>*& i,
                std::string& problem) const;

    int version_ = 0;
    // What Bullet was last given, so an unchanged mesh is not rebuilt.
    struct Cache {
        int version = -1;
        MeshColliderPrimitive primitive = MeshColliderPrimitive::None;
        size_t vertexCount = 0, indexCount = 0;
        Vector3 scale;
        std::shared_ptr<const std::vector<Vector3>> vertices;
        std::shared_ptr<const std::vector<int>> indices;
        std::string problem;
    };
    mutable Cache cache_;
};

} // namespace engine

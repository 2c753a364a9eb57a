/*
 * Supplies a static triangle mesh, either the collider's own lists or a built-in shape, to the
 * physics world and to navigation builds. Source picks and checks the lists for both.
 * DescribeShape scales them, corrects the winding and keeps the result in a cache until the
 * version, primitive, list sizes or scale differ, while AppendWorldTriangles starts from Source on
 * each call and applies the whole transform. The two setters raise the version, which is how the
 * cache notices new lists of the same size.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Format.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(MeshColliderPrimitive, {"None", MeshColliderPrimitive::None},
            {"Cube", MeshColliderPrimitive::Cube}, {"Sphere", MeshColliderPrimitive::Sphere},
            {"Capsule", MeshColliderPrimitive::Capsule},
            {"Cylinder", MeshColliderPrimitive::Cylinder}, {"Plane", MeshColliderPrimitive::Plane},
            {"Quad", MeshColliderPrimitive::Quad});

CORNER_REGISTER(MeshCollider) {
    t.Field("primitive", &MeshCollider::primitive);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
}

namespace {

// The primitives have the sizes of mainstream engines' built-in meshes.
const geometry::Mesh& PrimitiveMesh(MeshColliderPrimitive p) {
    // All six meshes are built on the first call and live as long as the program, so Source can
    // hand out pointers into them.
    static const geometry::Mesh cube = geometry::Box({0.5f, 0.5f, 0.5f});
    static const geometry::Mesh sphere = geometry::Sphere(0.5f);
    static const geometry::Mesh capsule = geometry::Capsule(0.5f, 2.0f, 1);
    static const geometry::Mesh cylinder = geometry::Cylinder(0.5f, 2.0f);
    static const geometry::Mesh plane = geometry::Plane(10.0f);
    static const geometry::Mesh quad = geometry::Quad(1.0f);
    switch (p) {
    case MeshColliderPrimitive::Sphere:
        return sphere;
    case MeshColliderPrimitive::Capsule:
        return capsule;
    case MeshColliderPrimitive::Cylinder:
        return cylinder;
    case MeshColliderPrimitive::Plane:
        return plane;
    case MeshColliderPrimitive::Quad:
        return quad;
    default:
        return cube;
    }
}

// A mirrored scale turns the triangles inside out; winding them back keeps them facing out.
bool Mirrored(const Vector3& s) { return s.x * s.y * s.z < 0; }

} // namespace

void MeshCollider::SetMesh(std::vector<Vector3> meshVertices, std::vector<int> meshTriangles) {
    vertices = std::move(meshVertices);
    triangles = std::move(meshTriangles);
    // Source looks at the primitive first, so the new lists would be ignored if one stayed set.
    primitive = MeshColliderPrimitive::None;
    ++version_;
}

void MeshCollider::SetPrimitive(MeshColliderPrimitive p) {
    primitive = p;
    ++version_;
}

// Points `v` and `idx` at the lists to use without copying them. They still belong to this
// collider or to the static primitives, so the pointers are for immediate use.
bool MeshCollider::Source(const std::vector<Vector3>*& v, const std::vector<int>*& idx,
                          std::string& problem) const {
    if (primitive != MeshColliderPrimitive::None) {
        const geometry::Mesh& m = PrimitiveMesh(primitive);
        v = &m.vertices;
        idx = &m.indices;
        return true;
    }
    v = &vertices;
    idx = &triangles;
    if (triangles.empty() || triangles.size() % 3 != 0) {
        problem = "needs triangles as a non-empty list of index triples (has " +
                  ToString(static_cast<int>(triangles.size())) + " indices)";
        return false;
    }
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!colliders::Finite(vertices[i])) {
            problem = "vertex " + ToString(static_cast<int>(i)) + " is not finite";
            return false;
        }
    // One triangle with an area is enough; flat ones among the others are let through.
    bool anyArea = false;
    for (size_t i = 0; i < triangles.size(); ++i) {
        int k = triangles[i];
        if (k < 0 || static_cast<size_t>(k) >= vertices.size()) {
            problem = "triangle index " + ToString(k) + " at " + ToString(static_cast<int>(i)) +
                      " is outside the " + ToString(static_cast<int>(vertices.size())) +
                      " vertices";
            return false;
        }
        // At the third index the triple is complete, and its first two indices have already passed
        // the range check. The cross product's length is twice the area: legs of 0.01 at a right
        // angle give 1e-4, squared 1e-8, which passes.
        if (i % 3 == 2) {
            const Vector3& a = vertices[static_cast<size_t>(triangles[i - 2])];
            const Vector3& b = vertices[static_cast<size_t>(triangles[i - 1])];
            const Vector3& c = vertices[static_cast<size_t>(k)];
            if (Vector3::Cross(b - a, c - a).sqrMagnitude() > 1e-12f) anyArea = true;
        }
    }
    if (!anyArea) {
        problem = "has no triangle with an area";
        return false;
    }
    return true;
}

bool MeshCollider::DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& centerOut,
                                 std::string& problem) const {
    Cache& c = cache_;
    const bool same = c.version == version_ && c.primitive == primitive &&
                      c.vertexCount == vertices.size() && c.indexCount == triangles.size() &&
                      c.scale.x == scale.x && c.scale.y == scale.y && c.scale.z == scale.z;
    if (!same) {
        // Clears the old lists and the old reason. The steps below depend on it: an empty problem
        // means the source was good, and missing vertices mean the mesh was rejected.
        c = {};
        c.version = version_;
        c.primitive = primitive;
        c.vertexCount = vertices.size();
        c.indexCount = triangles.size();
        c.scale = scale;
        const std::vector<Vector3>* v = nullptr;
        const std::vector<int>* idx = nullptr;
        const bool flat = !colliders::Finite(scale) || scale.x == 0 || scale.y == 0 || scale.z == 0;
        // Source runs even under a flat scale, so a fault in the mesh itself is reported before
        // one in the scale. When it fails, its text in `problem` also keeps the next branch from
        // building.
        if (Source(v, idx, c.problem) && flat) {
            c.problem = "the object's scale " + ToString(scale) + " flattens the mesh";
        } else if (c.problem.empty()) {
            // New lists are made instead of refilling the old ones, which a ShapeDesc handed out
            // earlier may still refer to.
            auto scaled = std::make_shared<std::vector<Vector3>>();
            scaled->reserve(v->size());
            for (const Vector3& p : *v)
                scaled->push_back(Vector3::Scale(p, scale));
            // A copy, because the swap must not touch the collider's own list or a shared
            // primitive. Scale (-1, 1, 1) turns the triple 0, 1, 2 into 0, 2, 1.
            auto order = std::make_shared<std::vector<int>>(*idx);
            if (Mirrored(scale))
                for (size_t i = 0; i + 2 < order->size(); i += 3)
                    std::swap((*order)[i + 1], (*order)[i + 2]);
            c.vertices = std::move(scaled);
            c.indices = std::move(order);
        }
    }
    // A rejection is cached too, so asking again for the same mesh and scale repeats the reason
    // without another check.
    if (!c.vertices) {
        problem = c.problem;
        return false;
    }
    shape = {};
    shape.kind = bullet::ShapeDesc::Kind::Mesh;
    shape.vertices = c.vertices;
    shape.indices = c.indices;
    centerOut = Vector3::zero();
    return true;
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& out,
                                        std::vector<int>& indices) const {
    const std::vector<Vector3>* v = nullptr;
    const std::vector<int>* idx = nullptr;
    std::string problem;
    // A mesh that fails the checks adds nothing, and the reason is dropped here.
    if (!Source(v, idx, problem)) return;
    const Transform& t = transform();
    // Taken before the vertices are added: with 8 already in `out`, this mesh's index 0 becomes 8.
    const int base = static_cast<int>(out.size());
    for (const Vector3& p : *v)
        out.push_back(t.TransformPoint(p));
    const bool mirrored = Mirrored(t.lossyScale());
    for (size_t i = 0; i + 2 < idx->size(); i += 3) {
        indices.push_back(base + (*idx)[i]);
        indices.push_back(base + (*idx)[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + (*idx)[mirrored ? i + 1 : i + 2]);
    }
}

} // namespace engine

#pragma once
// Mesh: triangle geometry in the object's local space — vertices, normals, texture coordinates,
// indices and local bounds. Front faces are wound clockwise as seen from the side the normal
// points to (left-handed world), so the GL backend culls with glFrontFace(GL_CW).
//
// Primitives (cube, sphere, capsule, cylinder, plane, quad) are built in code, once, and shared:
// Mesh::Primitive gives the shared copy, CreatePrimitive a fresh one to edit. Meshes can also be
// loaded from assets/…/NAME.mesh.json (format in docs/rendering.md).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/object/Object.h"

namespace engine {

// Mainstream order and sizes: Sphere (radius 0.5), Capsule (radius 0.5, height 2), Cylinder
// (radius 0.5, height 2), Cube (1 x 1 x 1), Plane (10 x 10 on XZ, facing +Y), Quad (1 x 1 on XY,
// facing -Z, towards a camera that looks along +Z).
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    explicit Mesh(std::string name = "Mesh");
    ~Mesh() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;         // one per vertex
    std::vector<Vector2> uv;              // one per vertex, or empty
    std::vector<std::uint32_t> triangles; // three indices per triangle
    // Names of the blend shapes the mesh offers (data for SkinnedMeshRenderer weights).
    std::vector<std::string> blendShapeNames;
    // Local-space bounds; RecalculateBounds after changing the vertices.
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int blendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
    // -1 when the mesh has no blend shape of that name.
    int GetBlendShapeIndex(std::string_view shapeName) const;

    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex.
    void RecalculateNormals();
    // The arrays agree with each other (sizes, indices in range); false with a message.
    bool Validate(std::string& error) const;
    // Call after editing the arrays, so the backend uploads the mesh again.
    void MarkChanged() { ++version_; }
    std::uint32_t version() const { return version_; }

    // The backend's slot for its GPU buffers (0: none yet) and the version it last uploaded.
    std::uint64_t backendHandle = 0;
    std::uint32_t backendVersion = 0;

    // The shared primitive mesh; built on first use and kept for the run. Do not edit it.
    static const Mesh* Primitive(PrimitiveType type);
    // A new primitive mesh of one's own.
    static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);

    // Reads a NAME.mesh.json file.
    static std::unique_ptr<Mesh> LoadFile(const std::string& path, std::string& error);

private:
    std::string name_;
    std::uint32_t version_ = 1;
};

} // namespace engine

#pragma once
// A static indexed mesh on the GPU: positions, normals, texture coordinates and tangents (made
// from the texture coordinates, for normal maps) of a Mesh.
#include <vector>

#include "platform/core/Vector4.h"

namespace engine {
class Mesh;
}

namespace engine::gl {

class GlMesh {
public:
    GlMesh() = default;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();
    // False (nothing uploaded) for a mesh whose arrays do not agree; the caller logs it.
    bool Upload(const Mesh& mesh);
    void Draw() const;
    // For a run of draws of the same mesh: bind once, then draw the bound mesh.
    void Bind() const;
    void DrawBound() const;
    void Release();
    // Per vertex: xyz the direction u grows in, square to the normal; w 1 or -1, the side of
    // cross(normal, tangent) that v grows towards.
    static std::vector<Vector4> Tangents(const Mesh& mesh);
    int indexCount() const { return count_; }
    unsigned vertexArray() const { return vao_; }
    // The instance buffer this mesh's vertex array reads attributes 4..13 from (GlInstanceBuffer
    // attaches its own on first use).
    mutable unsigned instanceSource = 0;

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int count_ = 0;
};

} // namespace engine::gl

#pragma once
// A static indexed mesh on the GPU: positions, normals and texture coordinates of a Mesh.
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
    int indexCount() const { return count_; }
    unsigned vertexArray() const { return vao_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int count_ = 0;
};

} // namespace engine::gl

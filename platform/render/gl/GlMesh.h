#pragma once
// A static indexed mesh on the GPU (position, normal, uv), and the cache of built-in primitives
// built once per GL context.
#include <array>
#include <cstdint>

#include "platform/render/gl/PrimitiveMeshes.h"

namespace engine::gl {

class GlMesh {
public:
    GlMesh() = default;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();
    void Upload(const MeshData& data);
    void Draw() const;
    void Release();
    int indexCount() const { return count_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int count_ = 0;
};

class GlPrimitiveCache {
public:
    // Built on first use.
    const GlMesh& Get(PrimitiveShape shape);
    void Release();

private:
    std::array<GlMesh, static_cast<size_t>(PrimitiveShape::Count)> meshes_;
    std::array<bool, static_cast<size_t>(PrimitiveShape::Count)> built_{};
};

} // namespace engine::gl

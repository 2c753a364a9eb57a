#pragma once
// A streaming vertex buffer for quads built on the CPU each frame: UI, glyphs and particles.
// Positions are 2D (UI, text) or 3D (particles); the shader reads z as 0 for 2D data.
#include <cstddef>

namespace engine::gl {

class GlSpriteBuffer {
public:
    GlSpriteBuffer() = default;
    GlSpriteBuffer(const GlSpriteBuffer&) = delete;
    GlSpriteBuffer& operator=(const GlSpriteBuffer&) = delete;
    ~GlSpriteBuffer();
    // positionComponents 2 or 3; vertex layout: position, uv (2 floats), colour (4 floats).
    void Init(int positionComponents);
    // Replaces the buffer's data (orphaning the old storage so the driver need not wait).
    void Upload(const void* vertices, size_t bytes);
    void Draw(int first, int count) const;
    void Release();

private:
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    int components_ = 2;
};

} // namespace engine::gl

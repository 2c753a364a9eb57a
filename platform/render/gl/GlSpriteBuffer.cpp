/*
 * Holds one vertex array and one buffer that are refilled with CPU-built vertices and drawn as
 * plain triangles. Init fixes the vertex layout and must come before Upload and Draw, which do
 * nothing without a vertex array.
 */
#include "platform/render/gl/GlSpriteBuffer.h"

#include "platform/render/gl/GlApi.h"

namespace engine::gl {

GlSpriteBuffer::~GlSpriteBuffer() { Release(); }

void GlSpriteBuffer::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vao_ = vbo_ = 0;
    capacity_ = 0;
}

void GlSpriteBuffer::Init(int positionComponents) {
    Release();
    components_ = positionComponents == 3 ? 3 : 2;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Six floats follow the position: 2D vertices take 32 bytes and 3D ones 36. In the 2D layout
    // uv starts at byte 8 and colour at byte 16.
    const auto stride = static_cast<GLsizei>(sizeof(float) * static_cast<size_t>(components_ + 6));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, components_, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(
        2, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(sizeof(float) * static_cast<size_t>(components_)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(
        3, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(sizeof(float) * static_cast<size_t>(components_ + 2)));
    glBindVertexArray(0);
}

void GlSpriteBuffer::Upload(const void* vertices, size_t bytes) {
    if (!vao_) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > capacity_) {
        // Growing to twice the request spares later reallocations: 1000 bytes reserve 2000.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

void GlSpriteBuffer::Draw(int first, int count) const {
    // The range is counted in vertices, so a quad made of two triangles takes six.
    if (!vao_ || count <= 0) return;
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, first, count);
}

} // namespace engine::gl

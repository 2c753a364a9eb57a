/*
 * Packs draw items into per-object records and draws many copies of one mesh with a single call.
 * Fill prepares the records on the CPU; Draw streams them into one reused buffer and points the
 * mesh's vertex array at it when needed. Draw and Release need a current GL context.
 */
#include "platform/render/gl/GlInstanceBuffer.h"

#include <cstddef>
#include <cstring>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlMesh.h"

namespace engine::gl {

GlInstanceBuffer::~GlInstanceBuffer() { Release(); }

void GlInstanceBuffer::Release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vbo_ = 0;
}

bool GlInstanceBuffer::Fill(const DrawItem& d, InstanceRecord& out) {
    Matrix4x4 inv;
    // Normals need the inverse: a model stretched by 2 along x must scale a normal's x by 0.5 to
    // keep it square to the surface.
    if (!Matrix4x4::TryInverse(d.model, inv)) return false;
    std::memcpy(out.model, d.model.m, sizeof out.model);
    // Column c of the inverse transpose is row c of the inverse.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out.normal[c * 3 + r] = inv.m[r * 4 + c];
    out.tint[0] = d.color.r, out.tint[1] = d.color.g, out.tint[2] = d.color.b,
    out.tint[3] = d.color.a;
    out.emission[0] = d.emission.r, out.emission[1] = d.emission.g, out.emission[2] = d.emission.b;
    out.params[0] = d.textureScale.x, out.params[1] = d.textureScale.y;
    out.params[2] = d.unlit ? 1.0f : 0.0f;
    out.params[3] = d.receiveShadows ? 1.0f : 0.0f;
    return true;
}

void GlInstanceBuffer::Draw(const GlMesh& mesh, const InstanceRecord* records, int count) {
    if (count <= 0 || !mesh.vertexArray()) return;
    if (!vbo_) glGenBuffers(1, &vbo_);
    mesh.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceRecord)) * count, records,
                 GL_STREAM_DRAW);
    // A mesh drawn through two instance buffers in turn is attached again at each switch.
    if (mesh.instanceSource != vbo_) {
        // The vertex array keeps these pointers: set once per mesh and buffer.
        const GLsizei stride = sizeof(InstanceRecord);
        auto attach = [&](GLuint slot, GLint size, size_t offset) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset));
            // Divisor 1 advances the attribute once per object instead of once per vertex.
            glVertexAttribDivisor(slot, 1);
        };
        // A matrix takes one slot per column: model column 2 goes to slot 6, 32 bytes into the
        // record.
        for (GLuint c = 0; c < 4; ++c)
            attach(4 + c, 4, offsetof(InstanceRecord, model) + c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c)
            attach(8 + c, 3, offsetof(InstanceRecord, normal) + c * 3 * sizeof(float));
        attach(11, 4, offsetof(InstanceRecord, tint));
        attach(12, 3, offsetof(InstanceRecord, emission));
        attach(13, 4, offsetof(InstanceRecord, params));
        mesh.instanceSource = vbo_;
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr, count);
}

} // namespace engine::gl

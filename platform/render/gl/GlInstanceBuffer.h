#pragma once
// Per-object data of instanced draws. Every scene and shadow draw is instanced: the objects that
// share a mesh (and, in the scene pass, a texture) are one draw call, each object one record in
// a stream buffer — the shelves' goods, the racks and the shop's walls each cost one call. The
// records feed vertex attributes 4..13 (see GlShader), so the programs read the object's
// matrices and colours per instance instead of per-draw uniforms.
#include <vector>

#include "platform/render/gl/FrameDesc.h"

namespace engine::gl {

class GlMesh;

struct InstanceRecord {
    float model[16];
    float normal[9]; // the inverse transpose of the model's upper 3x3, column-major
    float tint[4];
    float emission[3];
    float params[4]; // uv scale x, y; unlit; receives shadows
};

class GlInstanceBuffer {
public:
    GlInstanceBuffer() = default;
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;
    ~GlInstanceBuffer();
    void Release();

    // The record of one draw; false for a model that cannot be inverted (zero scale: nothing to
    // see, nothing to draw).
    static bool Fill(const DrawItem& draw, InstanceRecord& out);

    // Binds the mesh, streams the records into the buffer (a fresh store each run, so the GPU
    // never waits on a buffer still being read) and draws them as one call.
    void Draw(const GlMesh& mesh, const InstanceRecord* records, int count);

private:
    unsigned vbo_ = 0;
};

} // namespace engine::gl

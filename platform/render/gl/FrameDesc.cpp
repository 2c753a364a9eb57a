/*
 * Turns quads and triangles into one flat vertex list plus batches, each covering a contiguous run
 * of it. Adding appends vertices and grows the last batch, or opens a new one when the texture or
 * its alpha flag changes, so draw order is kept.
 */
#include "platform/render/gl/FrameDesc.h"

namespace engine::gl {

void UiDrawList::AddQuad(const Rect& r, const Rect& uv, const Color& color, unsigned texture,
                         bool alphaTexture) {
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    AddQuad(corners, uv, color, texture, alphaTexture);
}

void UiDrawList::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c,
                             unsigned texture) {
    // The batch records the vertex count before the insert: after one quad in another texture,
    // first is 6.
    if (batches.empty() || batches.back().texture != texture || batches.back().alphaTexture)
        batches.push_back({texture, false, static_cast<std::uint32_t>(vertices.size()), 0});
    vertices.insert(vertices.end(), {a, b, c});
    batches.back().count += 3;
}

void UiDrawList::AddQuad(const Vector2 c[4], const Rect& uv, const Color& color, unsigned texture,
                         bool alphaTexture) {
    // Fully transparent quads leave no vertices and no empty batch.
    if (color.a <= 0) return;
    if (batches.empty() || batches.back().texture != texture ||
        batches.back().alphaTexture != alphaTexture) {
        batches.push_back({texture, alphaTexture, static_cast<std::uint32_t>(vertices.size()), 0});
    }
    const Vector2 t[4] = {{uv.xMin(), uv.yMin()},
                          {uv.xMax(), uv.yMin()},
                          {uv.xMax(), uv.yMax()},
                          {uv.xMin(), uv.yMax()}};
    // Triangles 0-1-2 and 0-2-3 share a diagonal and the same winding.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices.push_back({c[i], t[i], color});
    batches.back().count += 6;
}

} // namespace engine::gl

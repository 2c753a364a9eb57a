/*
 * Generates the vertices and indices of each built-in shape on the CPU. The cube, plane and quad
 * are assembled from addQuad, while the sphere, the capsule and the cylinder's side are profiles
 * that lathe sweeps round the Y axis, with disc closing the cylinder's ends. All triangles pass
 * through addTriangle, which picks the winding from the vertex normals. Vertices must therefore be
 * in the mesh, with their normals set, before they are indexed, but the builders need not care in
 * which direction they list corners.
 */
#include "platform/render/gl/PrimitiveMeshes.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace engine::gl {

namespace {

// Adds a triangle wound clockwise as seen from the side its vertex normals point to.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    // The cross product gives the side the order a, b, c faces; if it opposes the summed normals,
    // swapping two corners reverses the winding.
    Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
    Vector3 n = va.normal + vb.normal + vc.normal;
    if (Vector3::Dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners must follow the outline, in either direction, because the quad is split along the
// diagonal from a to c.
void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

MeshData cube() {
    MeshData m;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // Perpendicular to both n and u. This is why the Y faces take X as their first axis: with
        // Y the product would be zero and the face would collapse.
        Vector3 v = Vector3::Cross(n, u);
        // Every face gets four vertices of its own, 24 in total, so normals are not shared across
        // the edges.
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : s)
            m.vertices.push_back(
                {n * 0.5f + u * (0.5f * c[0]) + v * (0.5f * c[1]), n, {(c[0] + 1) / 2, (c[1] + 1) / 2}});
        addQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

// A surface of revolution around Y from a profile of (radius, y, normal) rings.
struct Ring {
    float radius, y;
    Vector2 normal; // (outward, up)
    // Texture coordinate along the profile, the same for the whole ring.
    float v;
};

// Appends to whatever the mesh already holds. Rings are expected in order along the profile, since
// each is joined to the next one.
void lathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        // One vertex more than there are segments: the last repeats the first position but has u =
        // 1, so the texture does not run backwards across the seam.
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            float cx = std::cos(a), sz = std::sin(a);
            m.vertices.push_back({{r.radius * cx, r.y, r.radius * sz},
                                  Vector3(r.normal.x * cx, r.normal.y, r.normal.x * sz),
                                  {static_cast<float>(i) / static_cast<float>(segments), r.v}});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring + 1 < rings.size(); ++ring) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // Corners a and b lie on this ring, d and c above them on the next. With 24 segments
            // the stride is 25, so ring 1, i = 2 and base 0 give a = 27, b = 28, c = 53, d = 52.
            std::uint32_t a = base + ring * stride + i, b = a + 1, c = a + stride + 1,
                          d = a + stride;
            // Poles collapse a ring to a point; keep only the triangle with area.
            if (rings[ring].radius < 1e-6f) addTriangle(m, a, c, d);
            else if (rings[ring + 1].radius < 1e-6f) addTriangle(m, a, b, c);
            else addQuad(m, a, b, c, d);
        }
    }
}

// A triangle fan round a centre vertex. The sign of ny decides which way the disc faces, since
// addTriangle winds by the normals.
void disc(MeshData& m, float y, float radius, float ny, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              {0, ny, 0},
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int i = 0; i < segments; ++i)
        addTriangle(m, centre, centre + 1 + static_cast<std::uint32_t>(i),
                    centre + 2 + static_cast<std::uint32_t>(i));
}

MeshData sphere(float radius, float halfGap, int segments, int stacks) {
    // halfGap > 0 splits the sphere at the equator into two caps (a capsule).
    MeshData m;
    std::vector<Ring> rings;
    for (int s = 0; s <= stacks; ++s) {
        // The angle runs from the bottom pole to the top one, so ny goes from -1 to 1 and the ring
        // radius from 0 up to full and back.
        float phi = Mathf::PI * static_cast<float>(s) / static_cast<float>(stacks); // 0 = bottom
        float ny = -std::cos(phi), nr = std::sin(phi);
        float y = radius * ny + (s * 2 < stacks ? -halfGap : halfGap);
        // The equator is emitted twice, at both ends of the gap, and lathe joins the two rings
        // into the straight wall. This needs an even number of stacks; with 16 it happens at s =
        // 8.
        if (halfGap > 0 && s * 2 == stacks) {
            rings.push_back({radius * nr, -halfGap, {nr, ny}, 0.5f});
            rings.push_back({radius * nr, halfGap, {nr, ny}, 0.5f});
            continue;
        }
        // The sine of a float pi is not exactly zero, so the pole radius is snapped to make the
        // ring a true point.
        rings.push_back({nr < 1e-6f ? 0.0f : radius * nr, y, {nr, ny},
                         static_cast<float>(s) / static_cast<float>(stacks)});
    }
    lathe(m, rings, segments);
    return m;
}

MeshData cylinder() {
    MeshData m;
    lathe(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, 24);
    // The caps bring their own rim vertices with vertical normals, which keeps the edge to the
    // side hard. The segment count matches the side so both rims coincide.
    disc(m, 1, 0.5f, 1, 24);
    disc(m, -1, 0.5f, -1, 24);
    return m;
}

MeshData plane() {
    MeshData m;
    const int cells = 10; // subdivided so per-vertex fog and spot lights stay smooth
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m.vertices.push_back({{static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f},
                                  {0, 1, 0},
                                  {static_cast<float>(x) / cells, static_cast<float>(z) / cells}});
    for (std::uint32_t z = 0; z < cells; ++z)
        for (std::uint32_t x = 0; x < cells; ++x) {
            // Rows hold 11 vertices. The cell at x = 3, z = 2 has a = 25 and the corners 25, 26,
            // 37, 36.
            std::uint32_t a = z * (cells + 1) + x;
            addQuad(m, a, a + 1, a + cells + 2, a + cells + 1);
        }
    return m;
}

MeshData quad() {
    MeshData m;
    const float s[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& c : s) m.vertices.push_back({{c[0], c[1], 0}, {0, 0, -1}, {c[0] + 0.5f, c[1] + 0.5f}});
    // Listed this way the corners face +Z, against the normal, so addTriangle swaps them into 0,
    // 2, 1 and 0, 3, 2.
    addQuad(m, 0, 1, 2, 3);
    return m;
}

} // namespace

MeshData BuildPrimitive(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Cube: return cube();
    case PrimitiveShape::Sphere: return sphere(0.5f, 0, 24, 16);
    // The radius of 0.5 plus a half gap of 0.5 reaches from y = -1 to y = 1.
    case PrimitiveShape::Capsule: return sphere(0.5f, 0.5f, 24, 16);
    case PrimitiveShape::Cylinder: return cylinder();
    case PrimitiveShape::Plane: return plane();
    case PrimitiveShape::Quad: return quad();
    case PrimitiveShape::Count: break;
    }
    // Reached for Count or a value outside the enum; the caller gets an empty mesh.
    return {};
}

} // namespace engine::gl

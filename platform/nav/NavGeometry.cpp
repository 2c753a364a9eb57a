/*
 * Gathers world-space triangles for a nav mesh build, breaking indexed meshes and boxes down into
 * single triangles. They all end in the AddTriangle overload with the walkable flag, which refuses
 * corners that are not finite and counts the refusal. The calls without a flag use defaultWalkable
 * as it stands at that moment, so it must be set before an object's geometry is added.
 */
#include "platform/nav/NavGeometry.h"

#include <cmath>

#include "platform/object/Transform.h"

namespace engine {

namespace {
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    AddTriangle(a, b, c, defaultWalkable);
}

void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable) {
    if (!finite(a) || !finite(b) || !finite(c)) {
        ++rejected_;
        return;
    }
    triangles_.push_back({a, b, c, walkable});
}

void NavGeometry::AddTriangles(const std::vector<Vector3>& vertices,
                               const std::vector<int>& indices) {
    const int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++rejected_;
            continue;
        }
        AddTriangle(vertices[a], vertices[b], vertices[c]);
    }
    // One or two leftover indices count as a single rejection: seven indices give two triangles
    // and one rejected.
    if (indices.size() % 3 != 0) ++rejected_;
}

void NavGeometry::AddBox(const Transform& transform, const Vector3& center, const Vector3& size) {
    Vector3 h = size * 0.5f;
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 (binary 101) is +x, -y, +z, the numbering
        // AddBoxCorners relies on.
        Vector3 local(center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                      center.z + ((i & 4) ? h.z : -h.z));
        corner[i] = transform.TransformPoint(local);
    }
    AddBoxCorners(corner);
}

void NavGeometry::AddBox(const Vector3& worldCenter, const Vector3& size) {
    Vector3 h = size * 0.5f;
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] =
            Vector3(worldCenter.x + ((i & 1) ? h.x : -h.x), worldCenter.y + ((i & 2) ? h.y : -h.y),
                    worldCenter.z + ((i & 4) ? h.z : -h.z));
    AddBoxCorners(corner);
}

void NavGeometry::AddBoxCorners(const Vector3 (&c)[8]) {
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2. Faces are wound so that
    // the top one faces up for the builder's slope test.
    static const int faces[6][4] = {
        {2, 6, 7, 3}, // top (+y)
        {0, 1, 5, 4}, // bottom
        {0, 4, 6, 2}, // -x
        {1, 3, 7, 5}, // +x
        {0, 2, 3, 1}, // -z
        {4, 5, 7, 6}, // +z
    };
    // Each face is split along the diagonal from its first to its third corner, keeping the
    // winding: the top becomes 2, 6, 7 and 2, 7, 3.
    for (auto& f : faces) {
        AddTriangle(c[f[0]], c[f[1]], c[f[2]]);
        AddTriangle(c[f[0]], c[f[2]], c[f[3]]);
    }
}

size_t NavGeometry::walkableCount() const {
    size_t n = 0;
    for (auto& t : triangles_)
        n += t.walkable ? 1 : 0;
    return n;
}

// defaultWalkable keeps its value.
void NavGeometry::Clear() {
    triangles_.clear();
    rejected_ = 0;
}

} // namespace engine

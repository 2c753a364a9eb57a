#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 8;

// Turns each triangle so it faces away from the shape's core: the closest point of the segment
// from -core to +core along y (a point for spheres, boxes and cylinders).
void FaceOutwards(Mesh& m, float core) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3& a = m.vertices[static_cast<size_t>(m.indices[t])];
        const Vector3& b = m.vertices[static_cast<size_t>(m.indices[t + 1])];
        const Vector3& c = m.vertices[static_cast<size_t>(m.indices[t + 2])];
        Vector3 centroid = (a + b + c) / 3.0f;
        Vector3 inside(0, std::clamp(centroid.y, -core, core), 0);
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), centroid - inside) < 0)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// A surface of revolution about y from a profile of (radius, y) points, top to bottom; a zero
// radius is a pole.
Mesh Lathe(const std::vector<std::pair<float, float>>& profile) {
    Mesh m;
    std::vector<int> ringStart;
    for (auto [r, y] : profile) {
        ringStart.push_back(static_cast<int>(m.vertices.size()));
        if (r <= 0) {
            m.vertices.emplace_back(0.0f, y, 0.0f);
            continue;
        }
        for (int s = 0; s < kSegments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
            m.vertices.emplace_back(r * std::cos(a), y, r * std::sin(a));
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const bool poleA = profile[i].first <= 0, poleB = profile[i + 1].first <= 0;
        const int a0 = ringStart[i], b0 = ringStart[i + 1];
        for (int s = 0; s < kSegments; ++s) {
            const int s1 = (s + 1) % kSegments;
            if (poleA && poleB) break;
            if (poleA) {
                m.indices.insert(m.indices.end(), {a0, b0 + s, b0 + s1});
            } else if (poleB) {
                m.indices.insert(m.indices.end(), {a0 + s, a0 + s1, b0});
            } else {
                m.indices.insert(m.indices.end(), {a0 + s, a0 + s1, b0 + s1});
                m.indices.insert(m.indices.end(), {a0 + s, b0 + s1, b0 + s});
            }
        }
    }
    return m;
}

} // namespace

Mesh Box(const Vector3& h) {
    Mesh m;
    for (int i = 0; i < 8; ++i)
        m.vertices.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    // Two triangles per face, as corner bit patterns (x = 1, y = 2, z = 4).
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (auto& f : faces)
        m.indices.insert(m.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    FaceOutwards(m, 0);
    return m;
}

Mesh Sphere(float r) {
    std::vector<std::pair<float, float>> profile;
    for (int i = 0; i <= 4; ++i) {
        float lat = kPi * 0.5f - kPi * static_cast<float>(i) / 4.0f;
        profile.emplace_back(i == 0 || i == 4 ? 0.0f : r * std::cos(lat), r * std::sin(lat));
    }
    Mesh m = Lathe(profile);
    FaceOutwards(m, 0);
    return m;
}

Mesh Capsule(float r, float height, int axis) {
    float core = std::max(0.0f, height * 0.5f - r);
    const float s = std::sqrt(0.5f);
    Mesh m = Lathe({{0.0f, core + r},
                    {r * s, core + r * s},
                    {r, core},
                    {r, -core},
                    {r * s, -core - r * s},
                    {0.0f, -core - r}});
    FaceOutwards(m, core);
    // The lathe runs along y; turn it onto the capsule's axis (a rotation, so winding holds).
    for (Vector3& v : m.vertices) {
        if (axis == 0)
            v = Vector3(v.y, -v.x, v.z);
        else if (axis == 2)
            v = Vector3(v.x, -v.z, v.y);
    }
    return m;
}

Mesh Cylinder(float r, float height) {
    float h = height * 0.5f;
    Mesh m = Lathe({{0.0f, h}, {r, h}, {r, -h}, {0.0f, -h}});
    FaceOutwards(m, 0);
    return m;
}

Mesh Plane(float size) {
    float h = size * 0.5f;
    Mesh m;
    m.vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    m.indices = {0, 3, 2, 0, 2, 1}; // Cross(b - a, c - a) is +y
    return m;
}

Mesh Quad(float size) {
    float h = size * 0.5f;
    Mesh m;
    m.vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    m.indices = {0, 3, 2, 0, 2, 1}; // Cross(b - a, c - a) is -z
    return m;
}

void Append(const Mesh& mesh, const std::function<Vector3(const Vector3&)>& toWorld,
            std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : mesh.vertices)
        vertices.push_back(toWorld(v));
    for (int i : mesh.indices)
        indices.push_back(base + i);
}

} // namespace engine::geometry

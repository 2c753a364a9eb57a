// Mesh::Primitive and CreatePrimitive: the built-in shapes, generated in code with mainstream
// sizes so scenes authored against those sizes look the same here.
#include <array>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

constexpr int kSegments = 24; // around the vertical axis
constexpr int kRings = 16;    // pole to pole (sphere, capsule); even

struct Builder {
    Mesh& mesh;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(t);
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }

    // Adds the triangle wound clockwise when seen from the side its vertex normals point to;
    // slivers with no area (at the poles) are left out.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh.vertices;
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (face.sqrMagnitude() < 1e-12f) return;
        Vector3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    }

    // a b / c d laid out as a grid cell: a = (i, j), b = (i, j + 1), c = (i + 1, j + 1),
    // d = (i + 1, j).
    void Cell(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A flat face of size (u, v) centred at `centre`, facing `normal`, subdivided n x n. Seen from
    // the front, `right` runs to the right and `up` upwards.
    void Face(const Vector3& centre, const Vector3& normal, const Vector3& up, float width,
              float height, int n) {
        Vector3 right = Vector3::Cross(normal, up);
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                float s = static_cast<float>(i) / n, t = static_cast<float>(j) / n;
                Vector3 p = centre + right * ((s - 0.5f) * width) + up * ((t - 0.5f) * height);
                Vertex(p, normal, {s, t});
            }
        auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (n + 1) + j); };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                Cell(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }

    // Rings of vertices around Y from the south pole to the north pole. Ring k sits at latitude
    // -90 + 180 * k / kRings degrees; `centreY(k)` lifts it (capsule halves), `radius` sizes it.
    // The capsule passes its equator twice, once per half, so the straight part joins them.
    void Lathe(float radius, const std::vector<float>& latitudes, const std::vector<float>& lifts,
               float totalHeight) {
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        int rows = static_cast<int>(latitudes.size());
        for (int k = 0; k < rows; ++k) {
            float lat = latitudes[k] * Mathf::Deg2Rad;
            for (int m = 0; m <= kSegments; ++m) {
                float lon = 2.0f * Mathf::PI * m / kSegments;
                Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat),
                          std::cos(lat) * -std::cos(lon));
                Vector3 p = n * radius + Vector3(0, lifts[k], 0);
                float v = totalHeight > 0 ? (p.y + totalHeight / 2) / totalHeight : 0.5f;
                Vertex(p, n, {static_cast<float>(m) / kSegments, v});
            }
        }
        auto at = [&](int k, int m) {
            return first + static_cast<uint32_t>(k * (kSegments + 1) + m);
        };
        for (int k = 0; k + 1 < rows; ++k)
            for (int m = 0; m < kSegments; ++m)
                Cell(at(k, m), at(k + 1, m), at(k + 1, m + 1), at(k, m + 1));
    }

    void Disc(float y, float radius, const Vector3& normal) {
        uint32_t centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (int m = 0; m <= kSegments; ++m) {
            float lon = 2.0f * Mathf::PI * m / kSegments;
            float x = std::sin(lon), z = -std::cos(lon);
            Vertex({x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        for (int m = 0; m < kSegments; ++m)
            Triangle(centre, first + m, first + m + 1);
    }
};

void Build(Mesh& mesh, PrimitiveType type) {
    Builder b{mesh};
    switch (type) {
    case PrimitiveType::Cube: {
        const Vector3 up = Vector3::up();
        b.Face({0, 0, -0.5f}, Vector3::back(), up, 1, 1, 1);
        b.Face({0, 0, 0.5f}, Vector3::forward(), up, 1, 1, 1);
        b.Face({-0.5f, 0, 0}, Vector3::left(), up, 1, 1, 1);
        b.Face({0.5f, 0, 0}, Vector3::right(), up, 1, 1, 1);
        b.Face({0, 0.5f, 0}, Vector3::up(), Vector3::forward(), 1, 1, 1);
        b.Face({0, -0.5f, 0}, Vector3::down(), Vector3::back(), 1, 1, 1);
        break;
    }
    case PrimitiveType::Plane:
        b.Face({0, 0, 0}, Vector3::up(), Vector3::forward(), 10, 10, 10);
        break;
    case PrimitiveType::Quad:
        b.Face({0, 0, 0}, Vector3::back(), Vector3::up(), 1, 1, 1);
        break;
    case PrimitiveType::Sphere: {
        std::vector<float> lat, lift;
        for (int k = 0; k <= kRings; ++k) {
            lat.push_back(-90.0f + 180.0f * k / kRings);
            lift.push_back(0);
        }
        b.Lathe(0.5f, lat, lift, 1.0f);
        break;
    }
    case PrimitiveType::Capsule: {
        std::vector<float> lat, lift;
        for (int k = 0; k <= kRings; ++k) {
            float l = -90.0f + 180.0f * k / kRings;
            if (k == kRings / 2) { // the equator twice: bottom of the straight part, then its top
                lat.push_back(0);
                lift.push_back(-0.5f);
            }
            lat.push_back(l);
            lift.push_back(k <= kRings / 2 && k != kRings / 2 ? -0.5f : 0.5f);
        }
        b.Lathe(0.5f, lat, lift, 2.0f);
        break;
    }
    case PrimitiveType::Cylinder: {
        b.Lathe(0.5f, {0.0f, 0.0f}, {-1.0f, 1.0f}, 2.0f);
        b.Disc(1.0f, 0.5f, Vector3::up());
        b.Disc(-1.0f, 0.5f, Vector3::down());
        break;
    }
    }
    mesh.RecalculateBounds();
}

const char* primitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "Mesh";
}

} // namespace

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto mesh = std::make_unique<Mesh>(primitiveName(type));
    Build(*mesh, type);
    return mesh;
}

const Mesh* Mesh::Primitive(PrimitiveType type) {
    // Kept until the process ends and never freed, so no exit-time destructor reaches a backend
    // that is already gone.
    static std::array<Mesh*, 6> shared{};
    auto& slot = shared[static_cast<size_t>(type)];
    if (!slot) slot = CreatePrimitive(type).release();
    return slot;
}

} // namespace engine

/*
 * Copies a mesh into one interleaved vertex buffer and an index buffer, both recorded in a vertex
 * array, so a draw needs only that array bound. Upload works out the tangents on the CPU, then
 * builds the GL objects; before it succeeds, Bind and DrawBound do nothing. Release returns the
 * object to that empty state.
 */
#include "platform/render/gl/GlMesh.h"

#include <cmath>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/gl/GlApi.h"

namespace engine::gl {

GlMesh::~GlMesh() { Release(); }

void GlMesh::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    count_ = 0;
    // A new vertex array has no instance pointers, so zero makes the next instanced draw attach
    // them again.
    instanceSource = 0;
}

bool GlMesh::Upload(const Mesh& mesh) {
    std::string error;
    // Checked before Release, so a rejected mesh leaves an earlier upload in place.
    if (!mesh.Validate(error)) return false;
    Release();
    // Interleaved: position (3), normal (3), uv (2), tangent (4: w the bitangent's side).
    const size_t n = mesh.vertices.size();
    const std::vector<Vector4> tangents = Tangents(mesh);
    std::vector<float> data;
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.vertices[i];
        // The fallback matches the one in Tangents, so normal and tangent stay square to each
        // other.
        const Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
        const Vector4& t = tangents[i];
        data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, t.x, t.y, t.z, t.w});
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound already; Bind then brings the
    // indices along.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(14);
    glVertexAttribPointer(14, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(8 * sizeof(float)));
    // Unbound so that a later element buffer bind cannot replace this mesh's indices.
    glBindVertexArray(0);
    count_ = static_cast<int>(mesh.triangles.size());
    return true;
}

std::vector<Vector4> GlMesh::Tangents(const Mesh& mesh) {
    // Per triangle, the directions in which u and v grow, summed per vertex; then the tangent is
    // made square to the normal and w says on which side the v direction lies.
    const size_t n = mesh.vertices.size();
    std::vector<Vector3> tan(n), bit(n);
    // Without exactly one uv per vertex both sums stay zero, and the vertices get the fallback
    // tangent below with w 1.
    if (mesh.uv.size() == n) {
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const std::uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1],
                                c = mesh.triangles[t + 2];
            const Vector3 e1 = mesh.vertices[b] - mesh.vertices[a],
                          e2 = mesh.vertices[c] - mesh.vertices[a];
            const Vector2 d1 = mesh.uv[b] - mesh.uv[a], d2 = mesh.uv[c] - mesh.uv[a];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // A triangle with no area in uv space gives no direction for u or v, and its det
            // cannot be divided by.
            if (std::fabs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            // Edges (2,0,0) and (0,2,0) with uv steps (1,0) and (0,1) give det 1, sdir (2,0,0) and
            // tdir (0,2,0).
            const Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r, tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (std::uint32_t v : {a, b, c}) {
                tan[v] += sdir;
                bit[v] += tdir;
            }
        }
    }
    std::vector<Vector4> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector3 t = tan[i] - nrm * Vector3::Dot(nrm, tan[i]);
        // Opposite directions from mirrored uvs can also cancel out here. A normal close to up is
        // crossed with right instead, since the cross product of parallel vectors has no length.
        if (t.sqrMagnitude() < 1e-12f) {
            // No usable uv here: any direction square to the normal.
            t = Vector3::Cross(std::fabs(nrm.y) < 0.99f ? Vector3::up() : Vector3::right(), nrm);
        }
        t = t.normalized();
        // With normal (0,0,1), tangent (1,0,0) and bit (0,2,0) the dot product is 2 and w is 1;
        // mirroring u flips the tangent and makes w -1.
        const float w = Vector3::Dot(Vector3::Cross(nrm, t), bit[i]) < 0 ? -1.0f : 1.0f;
        out[i] = {t.x, t.y, t.z, w};
    }
    return out;
}

void GlMesh::Draw() const {
    Bind();
    DrawBound();
}

void GlMesh::Bind() const {
    if (vao_) glBindVertexArray(vao_);
}

void GlMesh::DrawBound() const {
    if (vao_) glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

} // namespace engine::gl

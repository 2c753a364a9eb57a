/*
 * Reads a mesh from a JSON file, checks it, and derives the normals and bounds the renderer needs.
 * At start-up a loader for the Mesh type is registered with Assets, and it hands each path to
 * LoadFile. LoadFile fills the arrays through readPoints, has Validate check them against each
 * other, and only then computes normals and bounds. Failures travel up as a message in `error`
 * with a false or null result.
 */
#include "platform/render/Mesh.h"

#include <filesystem>

#include "platform/io/Json.h"
#include "platform/render/AssetType.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Assets.h"
#include "platform/scene/FieldCodec.h"

namespace engine {
namespace {

// Runs during static initialisation for its side effect; the constant exists only to give the call
// a place to happen.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(
        typeid(Mesh), [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
            return Mesh::LoadFile(path, error);
        });
    return true;
}();

// Reads a list of N-component points. A missing key succeeds and leaves `out` as it was, so the
// caller decides which lists are required.
template <class V, int N>
bool readPoints(const JsonValue& doc, const char* key, std::vector<V>& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    // The comma operator stores the message, then yields false as the returned value.
    if (!it->is_array()) return error = std::string(key) + ": expected a list", false;
    out.clear();
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        float v[3] = {0, 0, 0};
        std::string inner;
        if (!fields::ReadVector((*it)[i], v, N, inner))
            return error = std::string(key) + "[" + std::to_string(i) + "]: " + inner, false;
        // The branch not chosen is never instantiated, so V needs only the constructor that
        // matches N.
        if constexpr (N == 2)
            out.push_back(V(v[0], v[1]));
        else
            out.push_back(V(v[0], v[1], v[2]));
    }
    return true;
}

} // namespace

const TypeInfo& Mesh::StaticType() { return AssetTypeInfo<Mesh>("Mesh"); }

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

// The body runs before the members are destroyed, so ReleaseGpu still sees a whole mesh,
// backendHandle included.
Mesh::~Mesh() { RenderSystem::ReleaseGpu(*this); }

// Exact, case-sensitive linear search; with duplicate names the first one wins.
int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapeNames.size(); ++i)
        if (blendShapeNames[i] == shapeName) return static_cast<int>(i);
    return -1;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
    } else {
        // Starts from a real vertex rather than zero, so a mesh lying away from the origin does
        // not get a box stretched to reach it.
        Vector3 mn = vertices[0], mx = vertices[0];
        for (auto& v : vertices) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        bounds.SetMinMax(mn, mx);
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    // Written as t + 2 < size so that leftover indices are ignored and an empty list cannot
    // underflow: with 7 indices, t = 0 and 3 run and t = 6 stops.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // This can be called on arrays that Validate has not seen, so a triangle with an index out
        // of range is skipped.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the area, which weights big faces more.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals)
        n = n.normalized();
    MarkChanged();
}

// Stops at the first disagreement. Empty normals or uv are accepted, and so is a wholly empty
// mesh; LoadFile rejects that one itself.
bool Mesh::Validate(std::string& error) const {
    if (!normals.empty() && normals.size() != vertices.size())
        return error = "mesh '" + name_ + "': " + std::to_string(normals.size()) + " normals for " +
                       std::to_string(vertices.size()) + " vertices",
               false;
    if (!uv.empty() && uv.size() != vertices.size())
        return error = "mesh '" + name_ + "': " + std::to_string(uv.size()) + " uvs for " +
                       std::to_string(vertices.size()) + " vertices",
               false;
    if (triangles.size() % 3 != 0)
        return error = "mesh '" + name_ + "': the index count " + std::to_string(triangles.size()) +
                       " is not a multiple of 3",
               false;
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= vertices.size())
            return error = "mesh '" + name_ + "': index " + std::to_string(triangles[i]) + " at " +
                           std::to_string(i) + " is past the last vertex",
                   false;
    return true;
}

std::unique_ptr<Mesh> Mesh::LoadFile(const std::string& path, std::string& error) {
    JsonValue doc;
    if (!Json::ParseFile(path, doc, error)) return nullptr;
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return nullptr;
    };
    if (!doc.is_object()) return fail("expected an object with \"vertices\" and \"triangles\"");
    // An unknown key is an error, so a misspelt optional field such as "normal" is reported
    // instead of being silently left out.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k != "vertices" && k != "normals" && k != "uv" && k != "triangles" &&
            k != "blendShapes")
            return fail("unknown field '" + k + "'");
    }
    // Two stems strip the double extension: "Shelf.mesh.json" becomes "Shelf.mesh", then "Shelf".
    auto mesh = std::make_unique<Mesh>(std::filesystem::path(path).stem().stem().string());
    std::string inner;
    if (!readPoints<Vector3, 3>(doc, "vertices", mesh->vertices, inner) ||
        !readPoints<Vector3, 3>(doc, "normals", mesh->normals, inner) ||
        !readPoints<Vector2, 2>(doc, "uv", mesh->uv, inner))
        return fail(inner);
    if (auto t = doc.find("triangles"); t != doc.end()) {
        if (!t->is_array()) return fail("triangles: expected a list of indices");
        for (auto& i : *t) {
            // Takes a whole number stored as unsigned, or as signed when it is not negative; 2.0
            // is refused because it is a floating-point value.
            if (!i.is_number_unsigned() && !(i.is_number_integer() && i.get<int64_t>() >= 0))
                return fail("triangles: indices must be whole numbers from 0");
            mesh->triangles.push_back(i.get<uint32_t>());
        }
    }
    if (auto b = doc.find("blendShapes"); b != doc.end()) {
        if (!b->is_array()) return fail("blendShapes: expected a list of names");
        for (auto& n : *b) {
            if (!n.is_string()) return fail("blendShapes: names must be strings");
            mesh->blendShapeNames.push_back(n.get<std::string>());
        }
    }
    // Catches absent lists too, since readPoints and the lookup above let a missing key pass.
    if (mesh->vertices.empty() || mesh->triangles.empty()) return fail("the mesh has no triangles");
    if (!mesh->Validate(inner)) return fail(inner);
    // Normals from the file are kept. Validate has already run, so every index is in range here
    // and no triangle is skipped.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace engine

/*
 * Turns the bytes of a glTF model into textures, meshes and a flat list of parts. Load reads the
 * file and hands it to Parse, which lets tinygltf decode the structure while the callbacks here
 * supply images and external files from one permitted folder. Parse then builds textures, meshes
 * and parts in that order, because parts refer to the other two by index and those indices are the
 * file's own image and mesh numbers. A failure at any step leaves a message in the error string
 * and gives the caller null instead of a partly filled model.
 */
#include "platform/render/gltf/GltfModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/io/PngFile.h"

// The game reads images itself (one PNG reader) and never writes glTF.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_JSON
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// tinygltf's image hook: PNG only, through the game's reader, rows bottom-up as textures hold
// them.
bool decodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int,
                 int, const unsigned char* bytes, int size, void*) {
    RgbaImage decoded;
    std::string error;
    // An image without a URI is named by its number in messages, such as "image 2".
    const std::string what = image->uri.empty() ? "image " + std::to_string(index) : image->uri;
    if (size <= 0 || !DecodePng(bytes, static_cast<size_t>(size), what, decoded, error,
                                   PngRows::BottomFirst)) {
        // Messages from several steps may share this one string, so each is appended with its own
        // newline; Parse strips the last ones.
        if (err) *err += (error.empty() ? what + ": not a PNG" : error) + "\n";
        return false;
    }
    image->width = decoded.width;
    image->height = decoded.height;
    // Declares four 8-bit channels a pixel. Parse checks the same layout later: a 2 by 3 image
    // must hold 2 * 3 * 4 = 24 bytes.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded.rgba);
    return true;
}

// File access for buffers and images: only regular files under the model's folder, and no
// bigger than the cap. A model file cannot make the game read anything else.
struct Folder {
    fs::path root; // canonical; empty: no external files at all
};

// Resolves `path` and accepts it if it is a regular file below the root. weakly_canonical removes
// ".." and follows links first, so the comparison sees where the path really leads and not how it
// was written. An empty root refuses everything. `out` is meaningful to callers only when the
// result is true.
bool insideFolder(const Folder& folder, const std::string& path, fs::path& out) {
    if (folder.root.empty()) return false;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    // Compared element by element, not as text: with the root /a/models, the path /a/models2/x.bin
    // shares the prefix but differs at its second name and is refused.
    auto r = folder.root.begin(), q = p.begin();
    for (; r != folder.root.end(); ++r, ++q)
        if (q == p.end() || *q != *r) return false;
    out = p;
    return fs::is_regular_file(p, ec);
}

// Answers false for a file outside the folder just as for a missing one, so the two look the same
// to tinygltf.
bool fileExists(const std::string& path, void* user) {
    fs::path p;
    return insideFolder(*static_cast<Folder*>(user), path, p);
}

// Hands the path back unchanged: no home folder or environment variable is expanded, and
// insideFolder judges the same text that tinygltf asked for.
std::string expandPath(const std::string& path, void*) { return path; }

// Repeats the folder check instead of relying on an earlier fileExists call, and then reads from
// the resolved path rather than the one passed in.
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    fs::path p;
    if (!insideFolder(*static_cast<Folder*>(user), path, p)) {
        if (err) *err += "'" + path + "' is outside the model's folder or missing\n";
        return false;
    }
    std::error_code ec;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // The cap is 64 << 20 = 67108864 bytes; a file of exactly that size still passes.
    const auto size = fs::file_size(p, ec);
    if (ec || size > GltfModel::kMaxFileBytes) {
        if (err) *err += "'" + path + "' is too large\n";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    out->resize(static_cast<size_t>(size));
    // An empty file skips the read, since an empty vector may have a null data pointer. A short
    // read sets the stream's fail bit and is caught just below.
    if (size > 0) in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size));
    if (!in) {
        if (err) *err += "cannot read '" + path + "'\n";
        return false;
    }
    return true;
}

// Fills the write slot of tinygltf's callback table with a function that refuses every request.
bool writeWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
    if (err) *err += "models are never written\n";
    return false;
}

// Where accessor `a`'s elements lie in its buffer: the first one, and the stride between them.
// Null (with the reason) unless all `a.count` elements of `element` bytes fit in its view.
const unsigned char* elements(const tinygltf::Model& m, const tinygltf::Accessor& a, int index,
                              size_t element, size_t& stride, std::string& error) {
    const std::string name = "accessor " + std::to_string(index);
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return error = name + " has no buffer view", nullptr;
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
        return error = "buffer view " + std::to_string(a.bufferView) + " has no buffer", nullptr;
    const auto& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    // A byteStride of 0 means the elements are packed tightly. The last element needs no padding
    // after it: three 12-byte elements at a stride of 20 need 2 * 20 + 12 = 52 bytes, not 60. Each
    // offset is compared with its limit before it is subtracted, so the unsigned differences in
    // the test cannot wrap.
    stride = v.byteStride ? v.byteStride : element;
    // Strides past 252 bytes are not glTF; counts are capped so the sums below cannot wrap.
    if (stride < element || stride > 252 || a.count > (1u << 24) ||
        v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset ||
        a.byteOffset > v.byteLength ||
        (a.count > 0 && (a.count - 1) * stride + element > v.byteLength - a.byteOffset))
        return error = name + " reaches past its buffer", nullptr;
    // Both offsets add up: the view's place in the buffer, then the accessor's place in the view.
    // The pointer borrows from the model's buffer and is valid while that buffer stays unchanged.
    return data.data() + v.byteOffset + a.byteOffset;
}

// An accessor's elements as floats (FLOAT components only).
bool readFloats(const tinygltf::Model& m, int index, int components, std::vector<float>& out,
                std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        return error = "accessor " + std::to_string(index) + " does not exist", false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    // The type must match exactly: asking for 3 components accepts VEC3 and refuses VEC4 or a
    // scalar. Normalized integer formats are refused too, so callers need no conversion.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components)
        return error = "accessor " + std::to_string(index) + " is not " +
                       std::to_string(components) + " floats an element",
               false;
    const size_t element = static_cast<size_t>(components) * sizeof(float);
    size_t stride = 0;
    const unsigned char* first = elements(m, a, index, element, stride, error);
    if (!first) return false;
    out.resize(a.count * static_cast<size_t>(components));
    // Closes the gaps of interleaved data: element i lands at i * components whatever the source
    // stride. memcpy is used because the source bytes need not be aligned for a float.
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * static_cast<size_t>(components)], first + i * stride, element);
    // One NaN or infinity would spread into the mesh bounds and anything computed from them, so
    // the whole accessor is refused.
    for (float f : out)
        if (!std::isfinite(f))
            return error = "accessor " + std::to_string(index) + " holds a non-number", false;
    return true;
}

// Widens 1, 2 or 4-byte indices to 32 bits. The values are not compared with a vertex count here;
// buildMesh does that, since it knows how many positions the part has.
bool readIndices(const tinygltf::Model& m, int index, std::vector<std::uint32_t>& out,
                 std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        return error = "index accessor " + std::to_string(index) + " does not exist", false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    const int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                 : 0;
    if (!size || a.type != TINYGLTF_TYPE_SCALAR)
        return error = "index accessor " + std::to_string(index) + " is not unsigned integers",
               false;
    size_t stride = 0;
    const unsigned char* first = elements(m, a, index, static_cast<size_t>(size), stride, error);
    if (!first) return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = first + i * stride;
        // Put together byte by byte, lowest first, because glTF data is little-endian; this needs
        // neither alignment nor a little-endian machine. The bytes 0x34 0x12 give 0x1234. The top
        // byte is made unsigned before its shift so that it cannot run into the sign bit of an
        // int.
        out[i] = size == 1   ? p[0]
                 : size == 2 ? static_cast<std::uint32_t>(p[0] | (p[1] << 8))
                             : static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                   (static_cast<std::uint32_t>(p[3]) << 24);
    }
    return true;
}

// glTF is right-handed; the engine is left-handed: mirror X.
Vector3 mirrored(const float* v) { return {-v[0], v[1], v[2]}; }

// Approximates the sRGB curve with a plain 1/2.2 power: a linear 0.5 becomes about 0.73. Clamping
// first keeps pow away from negative bases, which would give NaN.
float toSrgb(double linear) {
    return static_cast<float>(std::pow(std::clamp(linear, 0.0, 1.0), 1.0 / 2.2));
}

// Joins all primitives of a glTF mesh into one Mesh. Each primitive brings its own vertices and
// indices numbered from 0, so its indices are shifted by the vertices already in `out`. `out` may
// be partly filled when this returns false; Parse then drops it.
bool buildMesh(const tinygltf::Model& m, const tinygltf::Mesh& src, Mesh& out, int& material,
               std::string& error) {
    material = -1;
    for (const tinygltf::Primitive& p : src.primitives) {
        // A mode of -1 is one tinygltf left unset, and glTF's default is triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            return error = "mesh '" + src.name + "': only triangle lists are drawn", false;
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end())
            return error = "mesh '" + src.name + "' has a part without positions", false;
        std::vector<float> positions, normals, uvs;
        if (!readFloats(m, pos->second, 3, positions, error)) return false;
        const size_t n = positions.size() / 3;
        if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
            if (!readFloats(m, it->second, 3, normals, error)) return false;
            if (normals.size() != positions.size())
                return error = "mesh '" + src.name + "': normals and positions differ", false;
        }
        if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
            if (!readFloats(m, it->second, 2, uvs, error)) return false;
            if (uvs.size() / 2 != n)
                return error = "mesh '" + src.name + "': texture coordinates and positions differ",
                       false;
        }
        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            if (!readIndices(m, p.indices, indices, error)) return false;
        } else {
            // Without an index accessor the vertices are used in order, so three in a row make a
            // triangle.
            for (size_t i = 0; i < n; ++i)
                indices.push_back(static_cast<std::uint32_t>(i));
        }
        if (indices.size() % 3 != 0)
            return error = "mesh '" + src.name + "': the triangles do not come in threes", false;
        // Must be taken before this primitive's vertices are appended. With 4 vertices already
        // present, the triangle 0 1 2 is stored as 4 6 5, shifted and with its last two corners
        // swapped. The range check below uses the indices before the shift, so one primitive
        // cannot reach into another's vertices.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (std::uint32_t i : indices)
            if (i >= n) return error = "mesh '" + src.name + "': an index past its vertices", false;
        // Mirroring turns the winding over; each triangle's last two corners swap to keep its
        // front face outside.
        for (size_t t = 0; t < indices.size(); t += 3)
            out.triangles.insert(out.triangles.end(),
                                 {base + indices[t], base + indices[t + 2], base + indices[t + 1]});
        // Every vertex gets a normal, straight up where the file has none, so normals and vertices
        // stay equal in length across primitives.
        for (size_t i = 0; i < n; ++i) {
            out.vertices.push_back(mirrored(&positions[i * 3]));
            out.normals.push_back(normals.empty() ? Vector3::up() : mirrored(&normals[i * 3]));
            // Texture coordinates start with the first primitive that has them. The resize fills
            // in for vertices added before: after 3 vertices without any, the next makes
            // vertices.size() 4, uv grows to 3 entries and the push makes it 4. Later primitives
            // without coordinates get default ones, so the two lists stay level. A file v of 0.25
            // is stored as 0.75.
            if (!uvs.empty() || !out.uv.empty()) {
                out.uv.resize(out.vertices.size() - 1);
                // Image rows are stored bottom-up here, so v counts from the bottom.
                out.uv.push_back(uvs.empty() ? Vector2()
                                             : Vector2(uvs[i * 2], 1.0f - uvs[i * 2 + 1]));
            }
        }
        // The Mesh carries one material: that of the first primitive that names one. It stays -1
        // if none does.
        if (material < 0) material = p.material;
    }
    // Reached with no vertices when the mesh has no primitives or their accessors hold no
    // elements.
    if (out.vertices.empty()) return error = "mesh '" + src.name + "' is empty", false;
    out.RecalculateBounds();
    return out.Validate(error);
}

} // namespace

// Searches in part order, so of several parts with the same name the first in depth-first order is
// found. Parts that had no name in the file answer to "node N", N being the glTF node number.
int GltfModel::FindPart(const std::string& name) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

// Reads the whole file into memory, then works out the two folders Parse needs: the one relative
// names start from and the one that limits reading.
std::unique_ptr<GltfModel> GltfModel::Load(const std::string& path, std::string& error,
                                            const std::string& root) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read the model '" + path + "'";
        return nullptr;
    }
    // Checked before the buffer below is allocated at the file's size.
    if (size > kMaxFileBytes) {
        error = "the model '" + path + "' is too large";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in) {
        error = "cannot read the model '" + path + "'";
        return nullptr;
    }
    // Links are resolved before the parent is taken, so a model opened through a link looks for
    // its companions beside the real file.
    const fs::path dir = fs::weakly_canonical(fs::path(path), ec).parent_path();
    if (ec) {
        error = "cannot read the model '" + path + "'";
        return nullptr;
    }
    // An empty root means different things to the two functions: here it is replaced by the
    // model's own folder, while Parse takes it as no external files.
    return Parse(bytes, path, dir.string(), root.empty() ? dir.string() : root, error);
}

// Nothing reaches the caller until the last step is done: the model under construction is owned by
// a local unique_ptr, so each early return frees what was built so far.
std::unique_ptr<GltfModel> GltfModel::Parse(const std::string& bytes, const std::string& name,
                                            const std::string& baseDir, const std::string& root,
                                            std::string& error) {
    Folder folder;
    // If the root cannot be resolved it is cleared, and insideFolder then refuses every file
    // instead of comparing with a doubtful path.
    if (!root.empty()) {
        std::error_code ec;
        folder.root = fs::weakly_canonical(fs::path(root), ec);
        if (ec) folder.root.clear();
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(decodeImage, nullptr);
    // tinygltf keeps the address of `folder` and passes it back to the callbacks as `user`, so
    // `folder` has to live until loading is over.
    tinygltf::FsCallbacks callbacks{fileExists, expandPath, readWholeFile, writeWholeFile,
                                    &folder};
    loader.SetFsCallbacks(callbacks);
    tinygltf::Model m;
    std::string err, warn;
    // A .glb is recognised by its first four bytes and not by its file name, so bytes from memory
    // need no extension.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool ok =
        binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, data,
                                             static_cast<unsigned>(bytes.size()), baseDir)
               : loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(),
                                            static_cast<unsigned>(bytes.size()), baseDir);
    if (!ok) {
        while (!err.empty() && err.back() == '\n')
            err.pop_back();
        error = "the model '" + name + "' cannot be read: " + (err.empty() ? "not glTF" : err);
        return nullptr;
    }

    auto model = std::make_unique<GltfModel>();
    // One texture is made for each image in the same order, so an image number is also an index
    // into model->textures. Skipping an image here would shift the ones after it.
    for (size_t i = 0; i < m.images.size(); ++i) {
        tinygltf::Image& img = m.images[i];
        // The pixel count is checked against the size because Texture2D takes the buffer over
        // along with the width and height.
        if (img.width <= 0 || img.height <= 0 ||
            img.image.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
            error = "the model '" + name + "': image " + std::to_string(i) + " has no pixels";
            return nullptr;
        }
        model->textures.push_back(std::make_unique<Texture2D>(
            img.name.empty() ? img.uri : img.name, img.width, img.height, std::move(img.image)));
    }
    // Holds the glTF material number of each mesh. Materials are not stored in the model; they are
    // copied into each part that uses the mesh.
    std::vector<int> meshMaterial(m.meshes.size(), -1);
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        auto mesh = std::make_unique<Mesh>(m.meshes[i].name.empty() ? "mesh " + std::to_string(i)
                                                                    : m.meshes[i].name);
        std::string why;
        if (!buildMesh(m, m.meshes[i], *mesh, meshMaterial[i], why)) {
            error = "the model '" + name + "': " + why;
            return nullptr;
        }
        model->meshes.push_back(std::move(mesh));
    }

    // Parts in depth-first order from the scene's roots; a node reached twice (a cycle, or one
    // shared by two parents) is an error.
    std::vector<int> roots;
    // -1 means the file names no default scene, and the first one is taken.
    const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (sceneIndex < static_cast<int>(m.scenes.size()))
        roots = m.scenes[static_cast<size_t>(sceneIndex)].nodes;
    else
        for (size_t i = 0; i < m.nodes.size(); ++i)
            roots.push_back(static_cast<int>(i));
    std::vector<bool> seen(m.nodes.size(), false);
    struct Pending {
        int node, parent;
    };
    std::vector<Pending> stack;
    // The stack gives back the last entry first, so roots and children are pushed in reverse to
    // come out in file order. With roots 0 and 3 and node 0 having children 1 and 2, the parts
    // come out as 0, 1, 2, 3.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back({*it, -1});
    // A stack on the heap stands in for recursion, so a deep hierarchy does not use up the call
    // stack.
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        if (p.node < 0 || p.node >= static_cast<int>(m.nodes.size()) ||
            seen[static_cast<size_t>(p.node)]) {
            error = "the model '" + name + "': node " + std::to_string(p.node) +
                    " is missing or has two parents";
            return nullptr;
        }
        // Marked before the children are pushed, so a node that lists itself or an ancestor as a
        // child is caught when that entry is popped.
        seen[static_cast<size_t>(p.node)] = true;
        const tinygltf::Node& n = m.nodes[static_cast<size_t>(p.node)];
        ModelPart part;
        part.name = n.name.empty() ? "node " + std::to_string(p.node) : n.name;
        part.parent = p.parent;
        if (n.translation.size() == 3) {
            const float t[3] = {static_cast<float>(n.translation[0]),
                                static_cast<float>(n.translation[1]),
                                static_cast<float>(n.translation[2])};
            part.position = mirrored(t);
        }
        // Mirroring X keeps the x and w parts and negates y and z: a quarter turn about Y, (0,
        // 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). This has to match mirrored(), or parts
        // would turn the wrong way against their own vertices.
        if (n.rotation.size() == 4)
            part.rotation = Quaternion(static_cast<float>(n.rotation[0]),
                                       -static_cast<float>(n.rotation[1]),
                                       -static_cast<float>(n.rotation[2]),
                                       static_cast<float>(n.rotation[3]))
                                .normalized();
        // Scale is copied as it is, since mirroring an axis does not change the factor along it.
        if (n.scale.size() == 3)
            part.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                          static_cast<float>(n.scale[2])};
        if (!n.matrix.empty()) {
            error = "the model '" + name + "': node '" + part.name +
                    "' gives a matrix; parts must give translation, rotation and scale";
            return nullptr;
        }
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(model->meshes.size())) {
                error = "the model '" + name + "': node '" + part.name + "' names no mesh";
                return nullptr;
            }
            part.mesh = n.mesh;
            // A missing or out-of-range material is no error; the part keeps its default white and
            // has no textures.
            const int mat = meshMaterial[static_cast<size_t>(n.mesh)];
            if (mat >= 0 && mat < static_cast<int>(m.materials.size())) {
                const auto& pbr = m.materials[static_cast<size_t>(mat)].pbrMetallicRoughness;
                // The colour channels are linear in glTF and are converted; alpha is a coverage
                // value and is copied without the curve.
                if (pbr.baseColorFactor.size() == 4)
                    part.color = Color(toSrgb(pbr.baseColorFactor[0]),
                                       toSrgb(pbr.baseColorFactor[1]),
                                       toSrgb(pbr.baseColorFactor[2]),
                                       static_cast<float>(pbr.baseColorFactor[3]));
                // Goes from a glTF texture number to its source image, whose number is the index
                // into model->textures. Two glTF textures with the same image thus share one
                // Texture2D. Anything out of range gives -1, no texture.
                auto image = [&](int tex) {
                    if (tex < 0 || tex >= static_cast<int>(m.textures.size())) return -1;
                    const int source = m.textures[static_cast<size_t>(tex)].source;
                    return source >= 0 && source < static_cast<int>(model->textures.size())
                               ? source
                               : -1;
                };
                part.texture = image(pbr.baseColorTexture.index);
                part.normalTexture =
                    image(m.materials[static_cast<size_t>(mat)].normalTexture.index);
            }
        }
        // Taken before the push, so it is the index this part is about to get. Children are pushed
        // with it, which means a parent always stands before its children in `parts` and one
        // forward pass can work out world transforms.
        const int self = static_cast<int>(model->parts.size());
        model->parts.push_back(std::move(part));
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            stack.push_back({*it, self});
    }
    return model;
}

} // namespace engine

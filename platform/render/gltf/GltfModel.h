#pragma once
// A model read from a glTF 2.0 file (.gltf with its .bin and images, or .glb) through tinygltf:
// its named parts as a hierarchy, each with a mesh and a material (base colour and texture).
// Positions, normals and rotations are mirrored on X into the engine's left-handed space, and
// texture rows turned bottom-up, so a model looks as its author drew it. Images go through the
// game's PNG reader. External files (buffers, images) are read only from below the folder the caller allows.
// Bad input is an error naming the file; nothing is half loaded.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace engine {

struct ModelPart {
    std::string name;
    int parent = -1; // index into parts, -1 for a root
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
    int mesh = -1;    // into meshes, -1 for a part that only groups others
    Color color = Color::white();
    int texture = -1;       // into textures
    int normalTexture = -1; // into textures: the material's normal map
};

class GltfModel {
public:
    // Largest model file (and each external buffer or image) read.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // External files may come from `root` and below (the assets folder; "" means the model's own
    // folder).
    static std::unique_ptr<GltfModel> Load(const std::string& path, std::string& error,
                                           const std::string& root = "");
    // The same from bytes in memory (a .glb, or a .gltf): relative file names are taken from
    // `baseDir`, and only files under `root` are read ("" allows none).
    static std::unique_ptr<GltfModel> Parse(const std::string& bytes, const std::string& name,
                                            const std::string& baseDir, const std::string& root,
                                            std::string& error);

    std::vector<ModelPart> parts;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Texture2D>> textures;

    // -1 when no part has that name.
    int FindPart(const std::string& name) const;
};

} // namespace engine

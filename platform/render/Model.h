#pragma once
// Model: a glTF model as an asset. Scenes and templates name it like any other asset
// ("asset:models/MilkCarton.gltf") and a ModelRenderer draws it. It holds the parts and meshes
// read by GltfModel and one material per part that has a mesh (the part's base colour and
// texture), shared by every object that shows the model. Loaded once and kept for the run.
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/render/Material.h"
#include "platform/render/gltf/GltfModel.h"

namespace engine {

class Model final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    const std::string& name() const override { return name_; }

    // Reads a .gltf or .glb file; its buffers and images may come from below `root` only.
    static std::unique_ptr<Model> LoadFile(const std::string& path, const std::string& root,
                                           std::string& error);

    const GltfModel& data() const { return *data_; }
    // The material of part i, or null for a part without a mesh.
    Material* partMaterial(size_t part) const { return materials_[part].get(); }

private:
    std::string name_;
    std::unique_ptr<GltfModel> data_;
    std::vector<std::unique_ptr<Material>> materials_; // by part
};

} // namespace engine

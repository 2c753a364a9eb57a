/*
 * Builds a Model asset from a glTF file: GltfModel reads the data, then each part with a mesh gets
 * a material made from its colour and textures. A loader registered at start-up lets Assets do
 * this by path.
 */
#include "platform/render/Model.h"

#include <filesystem>

#include "platform/render/AssetType.h"
#include "platform/scene/Assets.h"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(
        typeid(Model), [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
            return Model::LoadFile(path, Assets::root(), error);
        });
    return true;
}();

} // namespace

const TypeInfo& Model::StaticType() { return AssetTypeInfo<Model>("Model"); }

std::unique_ptr<Model> Model::LoadFile(const std::string& path, const std::string& root,
                                       std::string& error) {
    auto data = GltfModel::Load(path, error, root);
    if (!data) return nullptr;
    auto model = std::make_unique<Model>();
    model->name_ = std::filesystem::path(path).stem().string();
    // Sized by parts, not by meshes, so one index serves both lists; parts without a mesh keep a
    // null entry.
    model->materials_.resize(data->parts.size());
    for (size_t i = 0; i < data->parts.size(); ++i) {
        const ModelPart& part = data->parts[i];
        if (part.mesh < 0) continue;
        auto m = std::make_unique<Material>(model->name_ + "/" + part.name);
        m->SetColor(part.color);
        if (part.texture >= 0) m->SetMainTexture(data->textures[static_cast<size_t>(part.texture)].get());
        if (part.normalTexture >= 0)
            m->SetTexture("_BumpMap", data->textures[static_cast<size_t>(part.normalTexture)].get());
        model->materials_[i] = std::move(m);
    }
    // Only ownership moves; the GltfModel stays at its address, so the texture pointers given to
    // the materials remain valid.
    model->data_ = std::move(data);
    return model;
}

} // namespace engine

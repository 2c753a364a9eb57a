// glTF models (text or binary) through GltfModel::Parse, with embedded buffers and images; no
// outside file may be read. What it accepts must be whole: every part's mesh and texture exist,
// every mesh validates, every parent comes before its child.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/render/gltf/GltfModel.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::string bytes(fuzz::AsText(data, size));
    auto model = GltfModel::Parse(bytes, "fuzz", "", "", error);
    if (!model) {
        if (error.empty()) fuzz::Fail("a refused model gave no error");
        return 0;
    }
    for (size_t i = 0; i < model->parts.size(); ++i) {
        const ModelPart& p = model->parts[i];
        if (p.parent >= static_cast<int>(i)) fuzz::Fail("a part comes before its parent");
        if (p.mesh >= static_cast<int>(model->meshes.size())) fuzz::Fail("a part names no mesh");
        if (p.texture >= static_cast<int>(model->textures.size()) ||
            p.normalTexture >= static_cast<int>(model->textures.size()))
            fuzz::Fail("a part names no texture");
    }
    for (const auto& m : model->meshes) {
        std::string why;
        if (!m->Validate(why)) fuzz::Fail("an accepted mesh does not validate: " + why);
    }
    return 0;
}

#include "platform/ui/Sprite.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"

namespace engine {

namespace detail {
// Reflection entries for asset classes: a name and a type, no fields.
const TypeInfo& AssetTypeInfo(const char* name, const std::type_info& type) {
    static std::vector<std::unique_ptr<TypeInfo>> infos;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = &type;
    infos.push_back(std::move(info));
    return *infos.back();
}
} // namespace detail

namespace {

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

[[maybe_unused]] const bool loadersRegistered = [] {
    Assets::RegisterLoader(typeid(Texture2D), [](const std::string& path, std::string&) {
        return std::unique_ptr<Object>(new Texture2D(Texture2D::LoadPNG(path)));
    });
    Assets::RegisterLoader(typeid(Sprite), [](const std::string& path, std::string&) {
        return std::unique_ptr<Object>(new Sprite(Texture2D::LoadPNG(path), stem(path)));
    });
    return true;
}();

} // namespace

const TypeInfo& Sprite::StaticType() {
    static const TypeInfo& t = detail::AssetTypeInfo("Sprite", typeid(Sprite));
    return t;
}

Sprite::Sprite(Texture2D texture, std::string name)
    : name_(std::move(name)), texture_(std::move(texture)) {}

} // namespace engine

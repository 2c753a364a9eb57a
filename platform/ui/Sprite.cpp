/*
 * Builds sprites from PNG files and makes them loadable through Assets, naming them after the file
 * without folder or extension.
 */
#include "platform/ui/Sprite.h"

#include <filesystem>

#include "platform/render/AssetType.h"
#include "platform/scene/Assets.h"

namespace engine {

namespace {

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Initializing this constant is what registers the loader; its value is not needed.
[[maybe_unused]] const bool loadersRegistered = [] {
    Assets::RegisterLoader(typeid(Sprite), [](const std::string& path, std::string&) {
        return std::unique_ptr<Object>(new Sprite(Texture2D::LoadPNG(path), stem(path)));
    });
    return true;
}();

} // namespace

const TypeInfo& Sprite::StaticType() { return AssetTypeInfo<Sprite>("Sprite"); }

Sprite::Sprite(Texture2D texture, std::string name)
    : name_(std::move(name)), texture_(std::move(texture)) {}

} // namespace engine

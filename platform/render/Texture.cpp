/*
 * Picks a loader for a texture file by its ending and keeps the size and version that tell the
 * backend when to upload. Other files add loaders through RegisterFileType; Assets reaches them
 * through loadAnyTexture.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/render/RenderSystem.h"
#include "platform/scene/Assets.h"

namespace engine {
namespace {

// Built on first call, because static initialisers in other files register endings and may run
// before this file's own.
std::map<std::string, Texture::FileLoader, std::less<>>& fileTypes() {
    static std::map<std::string, Texture::FileLoader, std::less<>> types;
    return types;
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::unique_ptr<Object> loadAnyTexture(const std::string& path, std::string& error) {
    // The longest registered ending wins, so ".rt.json" is not taken for a plain ".json".
    const std::string name = lower(path);
    const Texture::FileLoader* best = nullptr;
    size_t bestLength = 0;
    // An empty ending never matches, since its size 0 does not exceed the starting bestLength.
    for (auto& [ending, loader] : fileTypes())
        if (ending.size() > bestLength && name.ends_with(ending)) {
            best = &loader;
            bestLength = ending.size();
        }
    if (!best) {
        error = path + ": no texture loader for this kind of file";
        return nullptr;
    }
    return (*best)(path, error);
}

[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(typeid(Texture), loadAnyTexture);
    return true;
}();

} // namespace

// The derived part is already destroyed here, so rgbaPixels() would give the base's null.
Texture::~Texture() { RenderSystem::ReleaseGpu(*this); }

void Texture::RegisterFileType(std::string_view ending, FileLoader loader) {
    // Stored in lower case to match the lowered path; registering an ending again replaces its
    // loader.
    fileTypes()[lower(ending)] = std::move(loader);
}

void Texture::AssignSize(int width, int height) {
    width_ = width;
    height_ = height;
    MarkChanged();
}

} // namespace engine

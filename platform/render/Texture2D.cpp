/*
 * Holds RGBA8 pixels in memory and fills them from a PNG file or from code. Each path that
 * replaces the pixels ends in AssignSize, which bumps the version so the backend uploads again. At
 * static initialisation it registers two loaders: one for any texture field naming a ".png", one
 * for Texture2D fields.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/io/PngFile.h"
#include "platform/render/AssetType.h"
#include "platform/scene/Assets.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    // A Ref<Texture> field naming a ".png" (a material's or an overlay's texture) must load or
    // stop the scene; a Ref<Texture2D> field keeps the old leniency of an empty picture.
    Texture::RegisterFileType(
        ".png", [](const std::string& path, std::string& error) -> std::unique_ptr<Texture> {
            std::string why;
            auto texture = std::make_unique<Texture2D>(Texture2D::LoadPNG(path, &why));
            // LoadPNG reports failure by returning an empty texture, so emptiness is the test
            // here.
            if (texture->empty()) {
                error = path + ": not a readable PNG picture (" + why + ")";
                return nullptr;
            }
            return texture;
        });
    Assets::RegisterLoader(typeid(Texture2D), [](const std::string& path, std::string&) {
        return std::unique_ptr<Object>(new Texture2D(Texture2D::LoadPNG(path)));
    });
    return true;
}();

} // namespace

const TypeInfo& Texture2D::StaticType() { return AssetTypeInfo<Texture2D>("Texture2D"); }

Texture2D::Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    // Named first so that an error from SetPixels can say which texture it means; on a mismatch
    // the new texture stays empty.
    SetName(std::move(name));
    SetPixels(width, height, std::move(rgba));
}

Texture2D::Texture2D(Texture2D&& o) noexcept { *this = std::move(o); }

Texture2D& Texture2D::operator=(Texture2D&& o) noexcept {
    if (this == &o) return *this;
    SetName(o.name());
    filterMode = o.filterMode;
    wrapMode = o.wrapMode;
    path = std::move(o.path);
    pixels_ = std::move(o.pixels_);
    // Must read the source's size before it is zeroed below. backendHandle is left alone on both
    // sides, and both versions move.
    AssignSize(o.width(), o.height());
    o.pixels_.clear();
    o.AssignSize(0, 0);
    return *this;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    // Needed before the clamps, whose upper bound would be -1 for an empty texture.
    if (empty()) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    // In a texture 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4;
    return Color32(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // The product is taken in size_t, so large sides do not overflow int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture2D " + name() + ": " + std::to_string(width) + "x" +
                   std::to_string(height) + " does not match " + std::to_string(rgba.size()) +
                   " bytes of pixels; texture left as it was");
        return;
    }
    pixels_ = std::move(rgba);
    AssignSize(width, height);
}

Texture2D Texture2D::LoadPNG(const std::string& file, std::string* why) {
    Texture2D tex;
    // Path and name are set before reading, so a failed load still carries them: "ui/heart.png" is
    // named "heart".
    tex.path = file;
    tex.SetName(std::filesystem::path(file).stem().string());
    RgbaImage image;
    std::string error;
    if (!ReadPng(file, image, error, PngRows::BottomFirst)) {
        Log::Error(error);
        if (why) *why = error;
        return tex;
    }
    tex.pixels_ = std::move(image.rgba);
    tex.AssignSize(image.width, image.height);
    return tex;
}

} // namespace engine

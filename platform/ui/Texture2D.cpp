/*
 * Decodes PNG files with libpng's simplified API into RGBA bytes and gives clamped access to
 * single pixels. LoadPNG names the texture first and fills in size and pixels only once decoding
 * has succeeded, so a failure returns an empty texture that still carries its path and name.
 * SetPixels likewise changes nothing until its input has been checked. Both keep the byte count
 * equal to width * height * 4, which GetPixel relies on for its indexing.
 */
#include "platform/ui/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace engine {

namespace detail {
const TypeInfo& AssetTypeInfo(const char* name, const std::type_info& type);
} // namespace detail

namespace {
std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }
} // namespace

const TypeInfo& Texture2D::StaticType() {
    static const TypeInfo& t = detail::AssetTypeInfo("Texture2D", typeid(Texture2D));
    return t;
}

Texture2D::Texture2D(Texture2D&& o) noexcept
    : path(std::move(o.path)), name_(std::move(o.name_)), width_(o.width_), height_(o.height_),
      pixels_(std::move(o.pixels_)) {}

Texture2D& Texture2D::operator=(Texture2D&& o) noexcept {
    path = std::move(o.path);
    name_ = std::move(o.name_);
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = std::move(o.pixels_);
    return *this;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (empty()) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes a pixel, rows from the bottom: in a texture 4 wide, pixel (1, 2) starts at (2 * 4
    // + 1) * 4 = 36.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color32(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // The sign test comes first because a negative size cast to size_t would become a huge number.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture2D " + name_ + ": " + std::to_string(width) + "x" +
                   std::to_string(height) + " does not match " + std::to_string(rgba.size()) +
                   " bytes of pixels; texture left as it was");
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

Texture2D Texture2D::LoadPNG(const std::string& file) {
    Texture2D tex;
    tex.path = file;
    tex.name_ = stem(file);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        Log::Error("Cannot read PNG file " + file + ": " + image.message);
        return tex;
    }
    image.format = PNG_FORMAT_RGBA;
    // Refuse absurd sizes from a damaged header before allocating.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        Log::Error("Cannot read PNG file " + file + ": bad size " + std::to_string(image.width) +
                   "x" + std::to_string(image.height));
        // The begin call succeeded, so libpng holds decoder state and an open file that this early
        // return must release.
        png_image_free(&image);
        return tex;
    }
    std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
    // The stride is signed and counted in components, here bytes: 4 * width.
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // A negative stride writes the last PNG row (the bottom) first.
    if (!png_image_finish_read(&image, nullptr, rows.data(), -stride, nullptr)) {
        Log::Error("Cannot read PNG file " + file + ": " + image.message);
        png_image_free(&image);
        return tex;
    }
    tex.width_ = static_cast<int>(image.width);
    tex.height_ = static_cast<int>(image.height);
    tex.pixels_ = std::move(rows);
    return tex;
}

} // namespace engine

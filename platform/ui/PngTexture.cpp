/*
 * Makes ".png" files loadable as textures: a loader registered during static initialisation
 * decodes the file into a Texture2D, and a PngTexture then owns that picture and lends out its
 * pixels.
 */
#include "platform/ui/PngTexture.h"

#include "platform/render/AssetType.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    Texture::RegisterFileType(
        ".png", [](const std::string& path, std::string& error) -> std::unique_ptr<Texture> {
            Texture2D image = Texture2D::LoadPNG(path);
            if (image.empty()) {
                error = path + ": not a readable PNG picture";
                return nullptr;
            }
            return std::make_unique<PngTexture>(std::move(image));
        });
    return true;
}();

} // namespace

const TypeInfo& PngTexture::StaticType() { return AssetTypeInfo<PngTexture>("PngTexture"); }

// The parameter is moved into image_ first, so the name and size must be read from the member.
PngTexture::PngTexture(Texture2D image) : image_(std::move(image)) {
    SetName(image_.name());
    AssignSize(image_.width(), image_.height());
}

const std::uint8_t* PngTexture::rgbaPixels() const {
    return image_.empty() ? nullptr : image_.pixels().data();
}

} // namespace engine

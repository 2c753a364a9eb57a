#pragma once
// Texture: the base of every image the renderer can sample — render textures here, PNG textures
// and sprites in the UI layer. It carries the size, the sampling settings and the backend's slot
// for the GPU copy; derived classes provide the pixels (or none, for render targets).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/object/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture : public Object {
public:
    ~Texture() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Pixels for upload: RGBA8, width * height * 4 bytes, bottom row first (GL order). Null when
    // the texture has no CPU copy (render textures).
    virtual const std::uint8_t* rgbaPixels() const { return nullptr; }

    // Bumped whenever the pixels or the size change, so the backend knows to upload again.
    std::uint32_t version() const { return version_; }

    // The backend's slot: its GPU object for this texture (0: none yet) and the version it last
    // uploaded. Game code leaves them alone; the backend is told before the texture is freed.
    std::uint64_t backendHandle = 0;
    std::uint32_t backendVersion = 0;

    // Reference fields of type Ref<Texture> (a material's textures) load any texture file: the
    // file's ending picks the loader. ".rt.json" (render textures) is built in; the image code
    // registers its formats (".png").
    using FileLoader =
        std::function<std::unique_ptr<Texture>(const std::string& path, std::string& error)>;
    static void RegisterFileType(std::string_view ending, FileLoader loader);

protected:
    Texture() = default;
    // For derived classes: a new size (the caller has checked it) counts as a change.
    void AssignSize(int width, int height);
    void MarkChanged() { ++version_; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t version_ = 1;
};

} // namespace engine

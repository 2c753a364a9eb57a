#pragma once
// A texture whose pixels were decoded elsewhere (a model file's images): RGBA8, bottom row first.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

class PixelTexture final : public Texture {
public:
    PixelTexture(std::string name, int width, int height, std::vector<std::uint8_t> rgbaBottomUp)
        : pixels_(std::move(rgbaBottomUp)) {
        SetName(std::move(name));
        AssignSize(width, height);
    }
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::uint8_t* rgbaPixels() const override {
        return pixels_.empty() ? nullptr : pixels_.data();
    }

private:
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine

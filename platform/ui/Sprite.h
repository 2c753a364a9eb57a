#pragma once
// A sprite: an image to draw on a UI Image, here always the whole texture of one PNG file
// (scene files name it "asset:sprites/coin.png"). An unreadable file gives an empty sprite. The
// texture is the same Texture2D the 3D side samples, uploaded the same way.
#include <string>

#include "platform/core/Rect.h"
#include "platform/object/Object.h"
#include "platform/object/TypeInfo.h"
#include "platform/render/Texture2D.h"

namespace engine {

class Sprite final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::string& name() const override { return name_; }

    const Texture2D& texture() const { return texture_; }
    // For pixels made or changed in code; the next frame draws them.
    Texture2D& texture() { return texture_; }
    // The sprite's area of the texture in pixels (all of it).
    Rect rect() const {
        return Rect(0, 0, static_cast<float>(texture_.width()),
                    static_cast<float>(texture_.height()));
    }
    bool empty() const { return texture_.empty(); }

    explicit Sprite(Texture2D texture, std::string name = "");

private:
    std::string name_;
    Texture2D texture_;
};

} // namespace engine

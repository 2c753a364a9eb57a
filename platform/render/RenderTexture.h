#pragma once
// RenderTexture: a texture a camera draws into (CCTV monitors). Created in code by the component
// that owns it, or loaded from assets/NAME.rt.json ({"width": 512, "height": 512, "depth": 16}).
// The GL backend makes the GPU side lazily for every render texture a camera targets and keeps its
// handle in the Texture slot.
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    // A size of zero or less (or a depth other than 0, 16, 24, 32) is logged and replaced by the
    // default (256 x 256, 24-bit depth).
    RenderTexture(int width, int height, int depth = 24, std::string name = "RenderTexture");

    // Depth-buffer bits: 0 (none), 16, 24 or 32.
    int depth() const { return depth_; }
    // Bad sizes are logged and change nothing. A new size counts as a change (the backend makes
    // the GPU side again).
    void SetSize(int width, int height);
    void SetDepth(int depth);

    // Mainstream life cycle: Create marks the texture as wanted (the backend creates it when it
    // first draws into it), Release frees the GPU side now.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // Reads assets/…/NAME.rt.json.
    static std::unique_ptr<RenderTexture> LoadFile(const std::string& path, std::string& error);

private:
    int depth_ = 24;
    bool created_ = false;
};

} // namespace engine

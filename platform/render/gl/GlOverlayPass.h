#pragma once
// The screen-overlay pass (ScreenOverlay): the overlay picture over the view, the view bent by
// the overlay's normal map first. Its own program, set up here so the frame graph only hands it a
// source and a destination like any other full-screen pass.
#include <string>

#include "platform/render/gl/FrameDesc.h"
#include "platform/render/gl/GlShader.h"

namespace engine::gl {

class GlOverlayPass {
public:
    bool Init(std::string& error);
    void Release() { shader_.Release(); }
    // Binds the pass's program, its uniforms and its two textures (units 1 and 2); the caller
    // then draws the full-screen triangle with the source on unit 0.
    const GlShader& Prepare(const PostPass& pass) const;

private:
    GlShader shader_;
};

} // namespace engine::gl

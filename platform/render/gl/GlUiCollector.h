#pragma once
// Turns the UI of the frame into draw data: every graphic of the UISystem's draw list (canvas
// sorting order, then hierarchy order — images with their fill, texts laid out with the UI font)
// into the overlay's quads, and every TextMesh into glyphs placed in the world.
#include <vector>

#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/FrameDesc.h"
#include "platform/render/gl/GlResourceCache.h"

namespace engine::gl {

class GlUiCollector {
public:
    GlUiCollector(FontAtlas& atlas, GlResourceCache& textures)
        : atlas_(atlas), textures_(textures) {}
    void CollectOverlay(UiDrawList& out, unsigned atlasTexture);
    void CollectTextMeshes(std::vector<TextItem3D>& out);

    // World units per font unit of a TextMesh with characterSize 1, and the size it is drawn at
    // when its fontSize is 0.
    static constexpr float kTextMeshUnit = 0.1f;
    static constexpr int kTextMeshDefaultSize = 13;

private:
    FontAtlas& atlas_;
    GlResourceCache& textures_;
    std::vector<GlyphQuad> glyphs_;
};

} // namespace engine::gl

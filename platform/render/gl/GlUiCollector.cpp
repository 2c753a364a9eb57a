/*
 * Converts the UI system's draw list and the scene's TextMesh objects into vertices and glyph
 * quads appended to the caller's lists. Overlay items keep the order of the draw list, since each
 * one is appended as it is visited. Both paths lay text out with LayoutText on the shared atlas
 * and use glyphs_ as scratch space, so it has to be cleared before each layout. Overlay text is
 * placed in screen pixels, while a TextMesh is laid out in pixels round its origin and carries a
 * matrix that scales it into the world.
 */
#include "platform/render/gl/GlUiCollector.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UISystem.h"

namespace engine::gl {

void GlUiCollector::CollectOverlay(UiDrawList& out, unsigned atlasTexture) {
    for (const UIDrawItem& item : UISystem::Get().DrawList()) {
        if (!item.graphic || item.color.a <= 0) continue;
        if (auto* image = dynamic_cast<Image*>(item.graphic)) {
            const Sprite* sprite = image->sprite.get();
            // An image without a usable sprite still emits its triangles, with texture 0.
            const unsigned texture =
                sprite && !sprite->empty() ? textures_.TextureFor(sprite->texture(), false) : 0;
            const Rect rect = image->GetDrawRect(item.screenRect);
            // The fill mesh covers exactly the visible part, plain or filled.
            const auto mesh = image->GetFillMesh(rect);
            // The turn moves positions only; the texture coordinates stay those of the unturned
            // mesh.
            const UiTurn& turn = item.turn;
            for (size_t i = 0; i + 2 < mesh.size(); i += 3)
                out.AddTriangle({turn.Apply(mesh[i].position), mesh[i].uv, item.color},
                                {turn.Apply(mesh[i + 1].position), mesh[i + 1].uv, item.color},
                                {turn.Apply(mesh[i + 2].position), mesh[i + 2].uv, item.color},
                                texture);
        } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
            if (!atlas_.valid() || text->text.empty()) continue;
            TextLayoutParams p;
            p.sizeScale = item.scaleFactor > 0 ? item.scaleFactor : 1.0f;
            // LayoutText returns nothing for a size of 0, so a tiny scale is held at one pixel.
            // Size 14 at scale 1.5 gives 21.
            p.fontSize = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * p.sizeScale)));
            p.rect = item.screenRect;
            p.align = text->alignment;
            p.lineSpacing = text->lineSpacing;
            p.color = item.color;
            // Needed besides p.color because runs with a colour of their own take only this alpha
            // from the item.
            p.alpha = item.color.a;
            glyphs_.clear();
            LayoutText(atlas_, text->runs(), p, glyphs_);
            // The shift is added before the turn, so the outline offsets rotate together with the
            // text.
            auto emit = [&](const GlyphQuad& g, Vector2 shift, const Color& color) {
                Rect r = g.rect;
                r.x += shift.x;
                r.y += shift.y;
                if (item.turn.identity()) {
                    out.AddQuad(r, g.uv, color, atlasTexture, true);
                    return;
                }
                const Vector2 corners[4] = {item.turn.Apply({r.xMin(), r.yMin()}),
                                            item.turn.Apply({r.xMax(), r.yMin()}),
                                            item.turn.Apply({r.xMax(), r.yMax()}),
                                            item.turn.Apply({r.xMin(), r.yMax()})};
                out.AddQuad(corners, g.uv, color, atlasTexture, true);
            };
            // Emitted before the glyphs themselves so that the text lands on top of its rim.
            if (text->outlineColor.a > 0) {
                // The rim: the glyphs in the outline colour, shifted round the eight directions.
                Color rim = text->outlineColor;
                rim.a *= item.color.a;
                // The offset grows with the canvas scale but stays at least one pixel: scale 2
                // gives 3 pixels, scale 0.5 gives 1.
                const float d = std::max(1.0f, 1.5f * p.sizeScale);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        if (dx == 0 && dy == 0) continue;
                        const Vector2 shift(d * static_cast<float>(dx), d * static_cast<float>(dy));
                        for (const GlyphQuad& g : glyphs_) emit(g, shift, rim);
                    }
            }
            for (const GlyphQuad& g : glyphs_) emit(g, Vector2{}, g.color);
        }
    }
}

void GlUiCollector::CollectTextMeshes(std::vector<TextItem3D>& out) {
    if (!atlas_.valid()) return;
    for (TextMesh* tm : FindObjectsOfType<TextMesh>()) {
        // Written as a negated comparison so that a NaN size is skipped as well.
        if (tm->text.empty() || !(tm->characterSize > 0)) continue;
        const int nominal = tm->fontSize > 0 ? tm->fontSize : kTextMeshDefaultSize;
        // Rasterised at no less than 48 pixels, so a close look stays sharp.
        const int raster = std::clamp(std::max(nominal, 48), 1, 256);
        // Ratio of drawn to nominal size: 13 is rasterised at 48, about 3.69, and 300 is capped at
        // 256, about 0.85. Sizes set on runs are multiplied by it too, and the model scale below
        // divides it out again.
        const float pixelsPerUnit = static_cast<float>(raster) / static_cast<float>(nominal);
        const auto runs = tm->runs();
        TextLayoutParams p;
        p.fontSize = raster;
        p.sizeScale = pixelsPerUnit;
        // Without wrapping only explicit newlines break lines, so the measuring pass and the
        // placing pass agree on them.
        p.wrap = false;
        p.lineSpacing = tm->lineSpacing;
        p.color = tm->color;
        p.alpha = tm->color.a;
        glyphs_.clear();
        // Only the size is used from this pass; its quads stay behind in the scratch vector.
        const Vector2 size = LayoutText(atlas_, runs, p, glyphs_);
        // Lay out again inside the measured block: the anchor places the block on the object's
        // origin, the alignment places each line inside it.
        const float ax = AnchorX(tm->anchor), ay = AnchorYFromTop(tm->anchor);
        // The y axis points up, so a top anchor (ay 0) puts the rect's top edge at the origin.
        // With both factors 0.5, a 100 by 40 block starts at (-50, -20).
        p.rect = Rect(-ax * size.x, ay * size.y - size.y, size.x, size.y);
        // Only the horizontal part has an effect, because the rect is exactly as tall as the
        // block.
        p.align = tm->alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                  : tm->alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                           : TextAnchor::UpperRight;
        TextItem3D item;
        LayoutText(atlas_, runs, p, item.glyphs);
        if (item.glyphs.empty()) continue;
        // For size 13 and characterSize 1 this is 0.1 / 3.69, so 48 raster pixels span 1.3 world
        // units, the same as 13 font units of 0.1.
        const float s = tm->characterSize * kTextMeshUnit / pixelsPerUnit;
        // The scale applies first, so offsetZ is measured in the object's local units and not in
        // font pixels.
        item.model = tm->transform().localToWorldMatrix() *
                     Matrix4x4::Translate(Vector3(0, 0, tm->offsetZ)) *
                     Matrix4x4::Scale(Vector3(s, s, 1));
        item.layer = tm->gameObject().layer();
        out.push_back(std::move(item));
    }
}

} // namespace engine::gl

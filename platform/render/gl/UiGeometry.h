#pragma once
// Quads for UI images: plain, nine-sliced, and filled (the progress bars and radial timers of
// mainstream UI). Positions are screen pixels, y up.
#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector4.h"
#include "platform/render/gl/FrameDesc.h"

namespace engine::gl {

enum class UiFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct UiFill {
    UiFillMethod method = UiFillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the corner 0 bottom-left,
    // 1 top-left, 2 top-right, 3 bottom-right. Radial180: the edge 0 bottom, 1 left, 2 top,
    // 3 right. Radial360: 0 bottom, 1 right, 2 top, 3 left (mainstream numbering).
    int origin = 0;
    float amount = 1;     // 0..1
    bool clockwise = true; // radial only
};

// The filled part of `rect`; texture coordinates follow the positions so the picture is cut,
// not squeezed.
void AddFilledImage(UiDrawList& list, const Rect& rect, const Rect& uv, const Color& color,
                    unsigned texture, const UiFill& fill);

// Nine-sliced: `border` (left, bottom, right, top) in pixels of the drawn rect, `uvBorder` the
// same edges in texture coordinates; corners keep their size and the middle stretches.
void AddSlicedImage(UiDrawList& list, const Rect& rect, const Rect& uv, const Vector4& border,
                    const Vector4& uvBorder, const Color& color, unsigned texture);

} // namespace engine::gl

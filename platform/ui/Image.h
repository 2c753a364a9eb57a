#pragma once
// A UI image: a sprite, or a plain colour when it has none. Filled images show only part of
// their rect: fillAmount (0..1) of it, growing from fillOrigin along fillMethod. GetFillMesh
// gives the drawer the exact triangles (with texture coordinates) to draw.
#include <vector>

#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// fillOrigin values per method, with the mainstream numbering.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct UIVertex {
    Vector2 position; // same space as the rect passed in (screen pixels for the drawer)
    Vector2 uv;       // 0..1 across the sprite, (0, 0) bottom-left
};

class Image : public Graphic {
    CORNER_COMPONENT(Image, Graphic)
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const;
    // Clamped to 0..1; NaN is ignored with a warning.
    void SetFillAmount(float amount);

    // Where the sprite is drawn inside `rect`: the rect itself, or with preserveAspect the
    // largest part of it with the sprite's aspect, placed by the pivot.
    Rect GetDrawRect(const Rect& rect) const;
    // Triangles (three vertices each) covering the visible part of `rect`.
    std::vector<UIVertex> GetFillMesh(const Rect& rect) const;

    float fillAmount_ = 1.0f; // the scene field "fillAmount"; read through fillAmount()
};

} // namespace engine

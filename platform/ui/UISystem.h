#pragma once
// Runs the UI each frame, right after input is read: layout groups, then the EventSystem's
// pointer processing. After Update it lays out again so the drawer sees this frame's changes.
// The drawer (the window's renderer) asks for DrawList() in its Render phase.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/loop/EngineSystem.h"
#include "platform/object/Ref.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class GameObject;

// A rigid turn of screen pixels: p' = (c·x − s·y, s·x + c·y) + offset. Elements with a
// localRotation turn their subtree about their pivot; nested turns compose.
struct UiTurn {
    float c = 1, s = 0;
    Vector2 offset{};
    bool identity() const { return c == 1 && s == 0 && offset.x == 0 && offset.y == 0; }
    Vector2 Apply(Vector2 p) const { return {c * p.x - s * p.y + offset.x, s * p.x + c * p.y + offset.y}; }
    Vector2 Inverse(Vector2 p) const {
        const Vector2 q{p.x - offset.x, p.y - offset.y};
        return {c * q.x + s * q.y, -s * q.x + c * q.y};
    }
    // A turn by `degrees` (counter-clockwise) about `center`.
    static UiTurn About(Vector2 center, float degrees);
    // This turn applied after `inner`.
    UiTurn After(const UiTurn& inner) const;
};

// One graphic to draw, back to front. The drawer dynamic_casts `graphic` to Image or Text for
// the kind-specific values (sprite, fill, text runs, font size, alignment).
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr; // the root canvas
    Rect screenRect;          // pixels, y up from the bottom-left
    Color color;              // graphic colour x control tint, alpha x canvas-group alpha
    float scaleFactor = 1.0f; // pixels per canvas unit (font sizes are in canvas units)
    int sortingOrder = 0;
    bool interactable = true;   // canvas groups allow interaction
    bool blocksRaycasts = true; // canvas groups let the pointer hit it
    UiTurn turn;                // the drawing's turn (identity unless an element above turns)
};

class UISystem final : public EngineSystem {
public:
    static UISystem& Get();
    const char* systemName() const override { return "UI"; }
    void BeginFrame() override;
    void FrameUpdate(float dt) override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Enabled root canvases, bottom to top: sortingOrder, then hierarchy order.
    std::vector<Canvas*> RootCanvases();

    // Every visible graphic, back to front.
    std::vector<UIDrawItem> DrawList();
    // Graphics under a screen point that take raycasts, topmost first.
    std::vector<UIDrawItem> RaycastAll(Vector2 screenPoint);
    void RunLayout();

private:
    std::vector<Ref<Canvas>> canvases_;
};

} // namespace engine

#pragma once
// The rectangle of a UI object, beside its Transform. Anchors are fractions of the parent's
// rectangle; the pivot is a fraction of this rectangle; anchoredPosition places the pivot
// relative to the anchors' reference point and sizeDelta is the size beyond the anchors' span.
// Only the Transform's hierarchy and local scale (x, y) take part; its position and rotation do
// not. Units are canvas units; screen values are pixels with y up from the bottom-left.
// Code that places an element by screen point (an icon over a world object, a notice gliding in)
// uses position()/SetPosition() and localPosition()/SetLocalPosition(), which move
// anchoredPosition. `localRotation` turns the drawing of the element and its subtree about its
// pivot; layout and pointer hit-testing keep the unturned rectangles.
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
    CORNER_COMPONENT(RectTransform, Component)
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    float localRotation = 0.0f; // degrees, counter-clockwise on screen, about the pivot

    // The pivot in screen pixels, and moving it there (anchors and size stay).
    Vector2 position() const;
    void SetPosition(Vector2 screen);
    // The pivot relative to the parent's pivot, in the parent's canvas units.
    Vector2 localPosition() const;
    void SetLocalPosition(Vector2 local);
    // Turns the drawing by `degrees` (counter-clockwise; negative turns clockwise).
    void Rotate(float degrees);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    // Corners in world space, which for an overlay canvas is screen pixels: bottom-left,
    // top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The rectangle in screen pixels.
    Rect screenRect() const;
    // Pixels per canvas unit along x and y (canvas scale times the local scales on the way).
    Vector2 pixelScale() const;
    // The root canvas above (or on) this object; null when the object is not under a canvas.
    Canvas* canvas() const;

    // Mainstream helpers for code that builds UI.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the parent: anchors 0..1, no offsets.
    void Stretch();

    // The RectTransform of an object, added when it has none.
    static RectTransform& Of(GameObject& go);

    // Local-to-screen mapping: screen = origin + scale * local.
    struct Frame {
        Vector2 origin;
        Vector2 scale;
        Rect local;
    };
    Frame ComputeFrame() const;

private:
    // The parent's frame, and this rect's reference point (anchors and pivot, before
    // anchoredPosition) in the parent's local units.
    Frame parentFrame() const;
    Vector2 referencePoint(const Frame& parent) const;
};

} // namespace engine

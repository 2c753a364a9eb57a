#pragma once
// A screen-space overlay canvas: the root of a UI tree. Its area is the screen measured in
// canvas units; with ScaleWithScreenSize one canvas unit is scaleFactor() pixels, chosen so the
// reference resolution fills the screen (blending width and height by matchWidthOrHeight, in
// log space, as mainstream engines do). Canvases draw and hit-test in sortingOrder, higher on
// top; a canvas below another canvas is an ordinary element of the outer one.
#include "platform/core/Vector2.h"
#include "platform/object/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize meets a screen of another shape: blend width and height, or Expand
// (the smaller scale: the whole reference area fits, whatever the aspect) or Shrink (the larger).
enum class CanvasScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
    CORNER_COMPONENT(Canvas, Behaviour)
public:
    int sortingOrder = 0;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    // ConstantPixelSize: pixels per canvas unit.
    float constantScaleFactor = 1.0f;
    // ScaleWithScreenSize.
    Vector2 referenceResolution{800.0f, 600.0f};
    CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; // 0 = match width, 1 = match height

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas area in canvas units (screen size / scaleFactor).
    Vector2 size() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform::Frame rootFrame() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Runs the layout groups of every canvas now (they also run each frame).
    static void ForceUpdateCanvases();
};

} // namespace engine

#pragma once
// A slider: value between minValue and maxValue (whole numbers when wholeNumbers), set by
// pressing or dragging along it. The fill rect is stretched to the value and the handle placed
// at it, so the drawer just draws them. Changing the value raises onValueChanged(float).
#include "platform/object/SceneEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    CORNER_COMPONENT(Slider, Selectable)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SceneEvent onValueChanged;

    // The value, clamped to the range and rounded when wholeNumbers.
    float value() const;
    // Clamps and rounds, then raises onValueChanged when the value changed. NaN is ignored with
    // a warning.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    // Range changes re-clamp the value (raising the event when that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

    float value_ = 0.0f; // the scene field "value"; read through value()

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void Reclamp(float before);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    bool reversed() const;
    int axis() const;
};

} // namespace engine

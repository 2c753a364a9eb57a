/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle rects.
 * Presses and drags become a 0 to 1 fraction in UpdateDrag, go through SetNormalizedValue to Set,
 * and from there to the visuals and the event. Changes of range or rounding take a second path
 * through Reclamp. value_ may hold a raw scene number until Awake, which is why value() clamps
 * again on reading.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Image.h"

namespace engine {

CORNER_ENUM(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight},
            {"RightToLeft", SliderDirection::RightToLeft},
            {"BottomToTop", SliderDirection::BottomToTop},
            {"TopToBottom", SliderDirection::TopToBottom});

CORNER_REGISTER(Slider) {
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value_);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
}

// std::clamp needs its lower bound first, so the limits are sorted and a slider with minValue
// above maxValue still works. Rounding sends halves away from zero: 2.5 becomes 3.
float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return std::isfinite(value_) ? Clamp(value_) : Clamp(minValue); }

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warning("Slider " + gameObject().name() + ": value NaN ignored");
        return;
    }
    // Listeners run last, when value_ and the rects already show the new value. Comparing with the
    // clamped old value means that setting 12 on a 0 to 10 slider already at 10 raises nothing.
    const float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(Variant(value_));
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// Equal limits would divide by zero. With minValue 10 and maxValue 0 the signs cancel: value 7
// gives -3 / -10 = 0.3.
float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    if (std::isnan(v)) return Set(v, true);
    Set(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f), true);
}

void Slider::Reclamp(float before) {
    value_ = Clamp(before);
    UpdateVisuals();
    if (value_ != before) onValueChanged.Invoke(Variant(value_));
}

// The old value must be read before the limit changes, since value() clamps to the current limits.
// With 7 on 0 to 10, a new maximum of 5 gives before 7, value_ 5 and one event.
void Slider::SetMinValue(float v) {
    const float before = value();
    minValue = v;
    Reclamp(before);
}

void Slider::SetMaxValue(float v) {
    const float before = value();
    maxValue = v;
    Reclamp(before);
}

void Slider::SetWholeNumbers(bool v) {
    const float before = value();
    wholeNumbers = v;
    Reclamp(before);
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}
int Slider::axis() const {
    return (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft)
               ? 0
               : 1;
}

void Slider::Awake() {
    Selectable::Awake();
    // A value read from a scene file is brought into range quietly.
    value_ = value();
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->SetFillAmount(n);
            fill->anchorMin = Vector2(0, 0);
            fill->anchorMax = Vector2(1, 1);
        } else {
            // Only the sliding axis is narrowed. At n = 0.25 a RightToLeft fill spans x anchors
            // 0.75 to 1, a LeftToRight one 0 to 0.25.
            Vector2 lo(0, 0), hi(1, 1);
            if (reversed())
                lo[a] = 1 - n;
            else
                hi[a] = n;
            fill->anchorMin = lo;
            fill->anchorMax = hi;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The area the handle (or fill) moves in is the track the pointer is measured against.
    RectTransform* area = nullptr;
    for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
        if (!part) continue;
        if (GameObject* p = detail::ParentOf(part->gameObject()))
            if ((area = p->GetComponent<RectTransform>())) break;
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->screenRect();
    const int a = axis();
    const float length = r.size()[a];
    if (length <= 0) return;
    // With a track starting at 100 and 200 long, a pointer at 150 gives 0.25, or 0.75 when
    // reversed.
    float n = std::clamp((e.position[a] - r.min()[a]) / length, 0.0f, 1.0f);
    if (reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

} // namespace engine

#pragma once
// A product's price tag: while the pointer is on the tag (a collider with the product's tag), the
// set-price button shows; pressing it reveals the product's price slider. The eight product
// handlers are this class with their own tag and slider field name.
#include "platform/object/Component.h"
#include "platform/ui/Slider.h"

namespace store {

struct PriceTagParams {
    const char* tag;         // "AppleP"
    const char* sliderField; // "AppleSlider"
};

class PriceTagHandler : public engine::Behaviour {
    CORNER_COMPONENT(PriceTagHandler, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::Slider> slider; // registered under each product's own name
    float raycastDistance = 10;

    virtual const PriceTagParams& params() const = 0;

    void Start() override;
    void Update() override;
    void OnButtonClicked();
};

} // namespace store

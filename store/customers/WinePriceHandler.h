#pragma once
// The wine price tag.
// It answers to the egg price tag, so pointing there shows both set-price buttons.
#include "store/customers/PriceTagHandler.h"

namespace store {

class WinePriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(WinePriceHandler, PriceTagHandler)
public:
    static constexpr const char* SliderFieldName = "WineSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

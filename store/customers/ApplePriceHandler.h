/*
 * Derives a final price tag from PriceTagHandler, set apart by its params() and its slider field
 * name.
 */
#pragma once
// The apple price tag.
#include "store/customers/PriceTagHandler.h"

namespace store {

class ApplePriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(ApplePriceHandler, PriceTagHandler)
public:
    static constexpr const char* SliderFieldName = "AppleSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

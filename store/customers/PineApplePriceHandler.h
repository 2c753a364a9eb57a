/*
 * Ties the shared price tag to pineapples.
 */
#pragma once
// The pineapple price tag.
#include "store/customers/PriceTagHandler.h"

namespace store {

class PineApplePriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(PineApplePriceHandler, PriceTagHandler)
public:
    // Shorter than the collider tag's "PineApple" form, so neither can be derived from the other.
    static constexpr const char* SliderFieldName = "PineSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

/*
 * Adds to PriceTagHandler only what differs for this product: the params() override and the
 * slider's field name.
 */
#pragma once
// The banana price tag.
#include "store/customers/PriceTagHandler.h"

namespace store {

class BnanaPriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(BnanaPriceHandler, PriceTagHandler)
public:
    static constexpr const char* SliderFieldName = "BnanaPriceSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

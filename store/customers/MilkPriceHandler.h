/*
 * Ties the shared price tag to milk.
 */
#pragma once
// The milk price tag.
#include "store/customers/PriceTagHandler.h"

namespace store {

class MilkPriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(MilkPriceHandler, PriceTagHandler)
public:
    // Becomes the registered name of the base class's slider field for this product.
    static constexpr const char* SliderFieldName = "MilkSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

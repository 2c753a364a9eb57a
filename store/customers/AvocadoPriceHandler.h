/*
 * Specialises PriceTagHandler for one product: params() is overridden, and the slider's field name
 * is a compile-time constant.
 */
#pragma once
// The avocado price tag.
#include "store/customers/PriceTagHandler.h"

namespace store {

class AvocadoPriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(AvocadoPriceHandler, PriceTagHandler)
public:
    static constexpr const char* SliderFieldName = "AvocadoPriceSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

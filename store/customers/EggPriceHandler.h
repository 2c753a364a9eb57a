/*
 * Ties the shared price tag to eggs.
 */
#pragma once
// The egg price tag.
#include "store/customers/PriceTagHandler.h"

namespace store {

class EggPriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(EggPriceHandler, PriceTagHandler)
public:
    // RegisterPriceTagFields reads this from outside the class, so it must stay public.
    static constexpr const char* SliderFieldName = "EggSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

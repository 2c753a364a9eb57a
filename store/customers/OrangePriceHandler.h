/*
 * Ties the shared price tag to oranges.
 */
#pragma once
// The orange price tag.
#include "store/customers/PriceTagHandler.h"

namespace store {

class OrangePriceHandler final : public PriceTagHandler {
    CORNER_COMPONENT(OrangePriceHandler, PriceTagHandler)
public:
    // The inherited slider is registered under this name, not as "slider".
    static constexpr const char* SliderFieldName = "OrangeSlider";
    const PriceTagParams& params() const override;
};

} // namespace store

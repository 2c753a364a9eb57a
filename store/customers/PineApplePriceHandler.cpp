/*
 * Gives the shared price tag the pineapple collider tag and registers the shared fields for this
 * type.
 */
#include "store/customers/PineApplePriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& PineApplePriceHandler::params() const {
    static const PriceTagParams kParams{"PineAppleP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(PineApplePriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

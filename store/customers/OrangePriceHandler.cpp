/*
 * Gives the shared price tag the orange collider tag and registers the shared fields for this
 * type.
 */
#include "store/customers/OrangePriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& OrangePriceHandler::params() const {
    static const PriceTagParams kParams{"OrangeP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(OrangePriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

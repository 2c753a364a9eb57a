/*
 * Gives the shared price tag the egg collider tag and registers the shared fields for this type.
 */
#include "store/customers/EggPriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& EggPriceHandler::params() const {
    static const PriceTagParams kParams{"EggP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(EggPriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

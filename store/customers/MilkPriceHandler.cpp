/*
 * Gives the shared price tag the milk collider tag and registers the shared fields for this type.
 */
#include "store/customers/MilkPriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& MilkPriceHandler::params() const {
    static const PriceTagParams kParams{"MilkP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(MilkPriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

/*
 * Returns the banana tag's parameters by reference to a static that every instance of the class
 * shares.
 */
#include "store/customers/BnanaPriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& BnanaPriceHandler::params() const {
    static const PriceTagParams kParams{"BnanaP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(BnanaPriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

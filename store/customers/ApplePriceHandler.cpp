/*
 * Hands out the apple tag's two parameters from one static object, so the returned reference stays
 * valid.
 */
#include "store/customers/ApplePriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& ApplePriceHandler::params() const {
    static const PriceTagParams kParams{"AppleP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(ApplePriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

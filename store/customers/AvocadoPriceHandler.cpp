/*
 * Keeps the avocado tag's two parameters in a function-local static, built on the first params()
 * call.
 */
#include "store/customers/AvocadoPriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& AvocadoPriceHandler::params() const {
    static const PriceTagParams kParams{"AvocadoP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(AvocadoPriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

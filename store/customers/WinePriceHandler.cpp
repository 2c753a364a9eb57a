/*
 * Gives the shared price tag code the wine tag's parameters and registers the fields common to
 * price tags.
 */
#include "store/customers/WinePriceHandler.h"

#include "store/customers/PriceTagFields.h"

namespace store {

const PriceTagParams& WinePriceHandler::params() const {
    static const PriceTagParams kParams{"EggP", SliderFieldName};
    return kParams;
}

CORNER_REGISTER(WinePriceHandler) { RegisterPriceTagFields(t); }

} // namespace store

/*
 * Configures a keeping panel through one constant table, which OrderPanel reads by way of
 * params().
 */
#include "store/orders/PriceManager5.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
const OrderParams kParams{
    .group = OrderGroup::Keeping,
    .keyPrefix = "",
    .balanceInDefaultFormat = false,
    .writesCashBackAtStart = false,
    .showsBalanceAfterOrder = false,
};
} // namespace

const OrderParams& PriceManager5::params() const { return kParams; }

// Keeping fields, to agree with OrderGroup::Keeping above.
CORNER_REGISTER(PriceManager5) { RegisterKeepingPanelFields(t); }

} // namespace store

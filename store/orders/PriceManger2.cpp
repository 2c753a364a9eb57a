/*
 * Configures a listening panel with an unprefixed key and the default number format.
 */
#include "store/orders/PriceManger2.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
// Internal linkage lets the sibling panels use the name kParams too.
const OrderParams kParams{
    .group = OrderGroup::Listening,
    .keyPrefix = "",
    .balanceInDefaultFormat = true,
    .writesCashBackAtStart = true,
    .showsBalanceAfterOrder = false,
};
} // namespace

const OrderParams& PriceManger2::params() const { return kParams; }

CORNER_REGISTER(PriceManger2) { RegisterListeningPanelFields(t); }

} // namespace store

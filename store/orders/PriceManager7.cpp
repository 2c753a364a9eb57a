/*
 * Configures a keeping panel whose stored entries have a key space of their own.
 */
#include "store/orders/PriceManager7.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
// Changing the prefix would leave entries stored under "PM7_" unread.
const OrderParams kParams{
    .group = OrderGroup::Keeping,
    .keyPrefix = "PM7_",
    .balanceInDefaultFormat = false,
    .writesCashBackAtStart = false,
    .showsBalanceAfterOrder = true,
};
} // namespace

const OrderParams& PriceManager7::params() const { return kParams; }

CORNER_REGISTER(PriceManager7) { RegisterKeepingPanelFields(t); }

} // namespace store

/*
 * Configures a listening panel that makes sure "Cash" exists once the scene has started.
 */
#include "store/orders/PriceManger1.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
const OrderParams kParams{
    .group = OrderGroup::Listening,
    .keyPrefix = "",
    .balanceInDefaultFormat = true,
    .writesCashBackAtStart = true,
    .showsBalanceAfterOrder = false,
};
} // namespace

// The reference stays valid because kParams has static storage.
const OrderParams& PriceManger1::params() const { return kParams; }

CORNER_REGISTER(PriceManger1) { RegisterListeningPanelFields(t); }

} // namespace store

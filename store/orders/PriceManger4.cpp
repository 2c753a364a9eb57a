/*
 * Configures a listening panel and registers it with the fields of that group.
 */
#include "store/orders/PriceManger4.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
// showsBalanceAfterOrder applies to the keeping group, so it stays false here.
const OrderParams kParams{
    .group = OrderGroup::Listening,
    .keyPrefix = "",
    .balanceInDefaultFormat = true,
    .writesCashBackAtStart = true,
    .showsBalanceAfterOrder = false,
};
} // namespace

const OrderParams& PriceManger4::params() const { return kParams; }

CORNER_REGISTER(PriceManger4) { RegisterListeningPanelFields(t); }

} // namespace store

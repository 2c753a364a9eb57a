/*
 * Configures a listening panel by data alone; its behaviour comes from OrderPanel.
 */
#include "store/orders/PriceManger3.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
// Designated initialisers must follow the declaration order in OrderParams.
const OrderParams kParams{
    .group = OrderGroup::Listening,
    .keyPrefix = "",
    .balanceInDefaultFormat = true,
    .writesCashBackAtStart = true,
    .showsBalanceAfterOrder = false,
};
} // namespace

const OrderParams& PriceManger3::params() const { return kParams; }

CORNER_REGISTER(PriceManger3) { RegisterListeningPanelFields(t); }

} // namespace store

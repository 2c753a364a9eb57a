/*
 * Sets up a listening panel whose keys carry no prefix, leaving the order handling to OrderPanel.
 */
#include "store/orders/PriceManager.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
const OrderParams kParams{
    .group = OrderGroup::Listening,
    .keyPrefix = "",
    .balanceInDefaultFormat = false,
    .writesCashBackAtStart = false,
    .showsBalanceAfterOrder = false,
};
} // namespace

const OrderParams& PriceManager::params() const { return kParams; }

// The field list has to match the group set in kParams.
CORNER_REGISTER(PriceManager) { RegisterListeningPanelFields(t); }

} // namespace store

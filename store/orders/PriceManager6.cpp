/*
 * Configures a keeping panel that refreshes the shown balance as part of the order itself.
 */
#include "store/orders/PriceManager6.h"

#include "store/orders/OrderFields.h"

namespace store {

namespace {
// The prefix sets its keys apart: an object named "Milk" gives "PM6_Milk".
const OrderParams kParams{
    .group = OrderGroup::Keeping,
    .keyPrefix = "PM6_",
    .balanceInDefaultFormat = false,
    .writesCashBackAtStart = false,
    .showsBalanceAfterOrder = true,
};
} // namespace

const OrderParams& PriceManager6::params() const { return kParams; }

CORNER_REGISTER(PriceManager6) { RegisterKeepingPanelFields(t); }

} // namespace store

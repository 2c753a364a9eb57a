#pragma once
// An order panel of the listening group; the balance shows with two decimals.
#include "store/orders/OrderPanel.h"

namespace store {

class PriceManager final : public OrderPanel {
    CORNER_COMPONENT(PriceManager, OrderPanel)
public:
    const OrderParams& params() const override;
};

} // namespace store

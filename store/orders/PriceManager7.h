#pragma once
// An order panel of the keeping group, keyed "PM7_" + its object's name.
#include "store/orders/OrderPanel.h"

namespace store {

class PriceManager7 final : public OrderPanel {
    CORNER_COMPONENT(PriceManager7, OrderPanel)
public:
    PriceManager7() { unitPrice = 10; }
    const OrderParams& params() const override;
};

} // namespace store

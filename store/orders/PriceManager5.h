#pragma once
// An order panel of the keeping group, keyed by its object's name.
#include "store/orders/OrderPanel.h"

namespace store {

class PriceManager5 final : public OrderPanel {
    CORNER_COMPONENT(PriceManager5, OrderPanel)
public:
    PriceManager5() { unitPrice = 10; }
    const OrderParams& params() const override;
};

} // namespace store

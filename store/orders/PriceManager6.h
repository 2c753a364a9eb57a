#pragma once
// An order panel of the keeping group, keyed "PM6_" + its object's name.
#include "store/orders/OrderPanel.h"

namespace store {

class PriceManager6 final : public OrderPanel {
    CORNER_COMPONENT(PriceManager6, OrderPanel)
public:
    PriceManager6() { unitPrice = 10; }
    const OrderParams& params() const override;
};

} // namespace store

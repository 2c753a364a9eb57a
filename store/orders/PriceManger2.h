#pragma once
// An order panel of the listening group; it shows the balance in default number format and
// writes "Cash" back unchanged at scene start.
#include "store/orders/OrderPanel.h"

namespace store {

class PriceManger2 final : public OrderPanel {
    CORNER_COMPONENT(PriceManger2, OrderPanel)
public:
    const OrderParams& params() const override;
};

} // namespace store

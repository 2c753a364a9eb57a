#pragma once
// The avocado shelf; its button follows the pack in the trigger every frame.
#include "store/shelves/ShelfStock.h"

namespace store {

class AvocadoManager final : public ShelfStock {
    CORNER_COMPONENT(AvocadoManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetAvocadoPrefabCount() const { return prefabCount; }
    void Update() override { UpdateButtonFromTrigger(); }
};

} // namespace store

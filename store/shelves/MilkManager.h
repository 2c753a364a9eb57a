/*
 * Selects the milk table for ShelfStock and lets callers read the inherited item count.
 */
#pragma once
// The milk shelf.
#include "store/shelves/ShelfStock.h"

namespace store {

class MilkManager final : public ShelfStock {
    CORNER_COMPONENT(MilkManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetMilkPrefabCount() const { return prefabCount; }
};

} // namespace store

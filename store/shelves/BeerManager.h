/*
 * Selects the beer table for ShelfStock and lets callers read the inherited item count.
 */
#pragma once
// The beer shelf.
#include "store/shelves/ShelfStock.h"

namespace store {

class BeerManager final : public ShelfStock {
    CORNER_COMPONENT(BeerManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetBeerPrefabCount() const { return prefabCount; }
};

} // namespace store

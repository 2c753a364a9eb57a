/*
 * Selects the banana table for ShelfStock and lets callers read the inherited item count.
 */
#pragma once
// The banana shelf.
#include "store/shelves/ShelfStock.h"

namespace store {

class BananaManager final : public ShelfStock {
    CORNER_COMPONENT(BananaManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetBananaPrefabCount() const { return prefabCount; }
};

} // namespace store

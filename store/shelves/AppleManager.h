/*
 * Binds ShelfStock to the apple table and gives read access to the inherited count.
 */
#pragma once
// The apple shelf.
#include "store/shelves/ShelfStock.h"

namespace store {

class AppleManager final : public ShelfStock {
    CORNER_COMPONENT(AppleManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetApplePrefabCount() const { return prefabCount; }
};

} // namespace store

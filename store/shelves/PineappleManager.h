#pragma once
// The pineapple shelf; its keys begin with "PinePrefab".
#include "store/shelves/ShelfStock.h"

namespace store {

class PineappleManager final : public ShelfStock {
    CORNER_COMPONENT(PineappleManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetPinePrefabCount() const { return prefabCount; }
};

} // namespace store

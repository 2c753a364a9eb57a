#pragma once
// The egg shelf; its keys begin with "EggManager_Prefab".
#include "store/shelves/ShelfStock.h"

namespace store {

class EggManager final : public ShelfStock {
    CORNER_COMPONENT(EggManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetEggPrefabCount() const { return prefabCount; }
};

} // namespace store

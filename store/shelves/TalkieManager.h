#pragma once
// The talkie shelf; it keeps each item's rotation as a quaternion.
#include "store/shelves/ShelfStock.h"

namespace store {

class TalkieManager final : public ShelfStock {
    CORNER_COMPONENT(TalkieManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetTalkiePrefabCount() const { return prefabCount; }
};

} // namespace store

#pragma once
// The orange shelf; its button follows the pack in the trigger every frame, also after the pack's
// last item.
#include "store/shelves/ShelfStock.h"

namespace store {

class OrangeManager final : public ShelfStock {
    CORNER_COMPONENT(OrangeManager, ShelfStock)
public:
    const ShelfParams& params() const override;
    int GetOrangePrefabCount() const { return prefabCount; }
    void Update() override { UpdateButtonFromTrigger(); }
};

} // namespace store

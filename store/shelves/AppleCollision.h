#pragma once
// A rack filled by bodies tagged "baby"; other contacts play its collision clip.
#include "store/shelves/RackCollision.h"

namespace store {

class AppleCollision final : public RackCollision {
    CORNER_COMPONENT(AppleCollision, RackCollision)
public:
    const char* fillTag() const override { return "baby"; }
    bool usesCollisionSound() const override { return true; }
};

} // namespace store

#pragma once
// A rack filled by avocado packs (tag "Avacado"); other contacts play whatever its audio source
// holds.
#include "store/shelves/RackCollision.h"

namespace store {

class AvacadoCollision final : public RackCollision {
    CORNER_COMPONENT(AvacadoCollision, RackCollision)
public:
    const char* fillTag() const override { return "Avacado"; }
    bool usesCollisionSound() const override { return false; }
};

} // namespace store

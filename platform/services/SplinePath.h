#pragma once
// SplinePath: a path laid in the scene — an ordered list of transforms (`points`), or, when the
// list is empty, the object's children in order. Walkers follow the smooth curve through them;
// moving a point bends the curve from the next frame on.
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

class SplinePath : public Component {
    CORNER_COMPONENT(SplinePath, Component)
public:
    std::vector<Ref<Transform>> points;
    // Joins the last point back to the first (a round walked with mode Loop).
    bool closed = false;

    // World positions of the points (destroyed ones are left out).
    std::vector<Vector3> WorldPoints() const;
    // The same into `out`, reusing its storage (walkers ask every frame). The positions are
    // kept and worked out again only when a point (or a parent of one) moved or the list changed.
    void WorldPoints(std::vector<Vector3>& out) const;

private:
    struct Kept {
        const Transform* point;
        std::uint64_t version;
    };
    mutable std::vector<Kept> keptFrom_;
    mutable std::vector<Vector3> kept_;
    mutable bool keptValid_ = false;
};

} // namespace engine

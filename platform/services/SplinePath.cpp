/*
 * Turns the path's points into world positions, cached beside the transform and version each came
 * from. Every call walks the points and compares them with that record; any difference rebuilds
 * all the positions, otherwise the cached ones are copied out.
 */
#include "platform/services/SplinePath.h"

#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(SplinePath) {
    t.Field("points", &SplinePath::points);
    t.Field("closed", &SplinePath::closed);
}

std::vector<Vector3> SplinePath::WorldPoints() const {
    std::vector<Vector3> out;
    WorldPoints(out);
    return out;
}

void SplinePath::WorldPoints(std::vector<Vector3>& out) const {
    // The points as they stand: the listed ones still there, or the children.
    size_t n = 0;
    bool same = keptValid_;
    auto visit = [&](const Transform* t) {
        const Kept now{t, t->version()};
        if (n < keptFrom_.size()) {
            // Once false, same stays false, but the record is still refreshed for the remaining
            // points.
            same = same && keptFrom_[n].point == now.point && keptFrom_[n].version == now.version;
            keptFrom_[n] = now;
        } else {
            same = false;
            keptFrom_.push_back(now);
        }
        ++n;
    };
    if (points.empty()) {
        for (const Transform* child : transform().children())
            visit(child);
    } else {
        for (const Ref<Transform>& p : points)
            if (const Transform* t = p.get()) visit(t);
    }
    // Must be tested before the resize: with the last of three points gone, both visited entries
    // match, but n is 2 against 3.
    same = same && n == keptFrom_.size();
    keptFrom_.resize(n);
    if (!same) {
        kept_.clear();
        for (const Kept& k : keptFrom_)
            kept_.push_back(k.point->position());
        keptValid_ = true;
    }
    out.assign(kept_.begin(), kept_.end());
}

} // namespace engine

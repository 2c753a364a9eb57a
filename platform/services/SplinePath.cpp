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
    out.clear();
    if (points.empty()) {
        for (Transform* child : transform().children())
            out.push_back(child->position());
        return;
    }
    for (const Ref<Transform>& p : points)
        if (p) out.push_back(p->position());
}

} // namespace engine

#include "platform/services/SplinePath.h"

#include "platform/object/Transform.h"
#include "platform/scene/Reflect.h"

namespace engine {

CORNER_REGISTER(SplinePath) {
    t.Field("points", &SplinePath::points);
    t.Field("closed", &SplinePath::closed);
}

std::vector<Vector3> SplinePath::WorldPoints() const {
    std::vector<Vector3> out;
    if (points.empty()) {
        for (Transform* child : transform().children())
            out.push_back(child->position());
        return out;
    }
    for (const Ref<Transform>& p : points)
        if (p) out.push_back(p->position());
    return out;
}

} // namespace engine

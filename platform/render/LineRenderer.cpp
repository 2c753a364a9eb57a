/*
 * Stores a line's points and reports their world-space bounds. Index checks and the choice between
 * local and world space sit in the accessors, and bounds() reads through them.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(LineRenderer) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // Only replaces existing points; the list never grows here.
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer '" + name() + "': SetPosition: index " + std::to_string(index) +
                   " is out of range (" + std::to_string(positionCount()) + " points)");
        return;
    }
    positions[index] = position;
}

Vector3 LineRenderer::GetWorldPosition(int index) const {
    // A bad index quietly yields the object's position instead of an error.
    if (index < 0 || index >= positionCount()) return transform().position();
    return useWorldSpace ? positions[index] : transform().TransformPoint(positions[index]);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform().position(), Vector3::zero());
    // Starts from the first point, since starting at the origin would stretch the box to it. A
    // loop's closing segment joins two enclosed points and needs nothing extra.
    Bounds b(GetWorldPosition(0), Vector3::zero());
    for (int i = 1; i < positionCount(); ++i)
        b.Encapsulate(GetWorldPosition(i));
    // Widen by the line's half width so a straight line still has some volume.
    float half = std::max(startWidth, endWidth) * 0.5f;
    // Widths 0.1 and 0.3 add 0.15 on each side.
    b.extents += Vector3(half, half, half);
    return b;
}

} // namespace engine

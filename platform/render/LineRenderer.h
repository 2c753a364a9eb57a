#pragma once
// LineRenderer: a strip through a list of points (laser sights, wires), drawn by the backend as
// camera-facing quads whose width and colour run from the start values to the end values.
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    CORNER_COMPONENT(LineRenderer, Renderer)
public:
    std::vector<Vector3> positions;
    // Points in world space, or in the object's local space when false.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const Vector3& position);
    void SetPositions(const std::vector<Vector3>& list) { positions = list; }
    // The point in world space, whichever space the list is in.
    Vector3 GetWorldPosition(int index) const;

    Bounds bounds() const override;
};

} // namespace engine

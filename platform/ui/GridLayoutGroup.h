#pragma once
// Places children in a grid of equal cells, filling rows (startAxis Horizontal) or columns from
// startCorner. The number of columns (or rows) fits the rect unless a constraint fixes it.
#include "platform/core/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
    CORNER_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    void Awake() override;
};

} // namespace engine

/*
 * Computes column and row counts for the children, then places equal cells one by one. SetLayout
 * takes the counts from the constraint or from what fits inside the padding, works out how many
 * cells are really occupied, and uses that size to align the block before it walks the children.
 * Awake merely warns about a constraintCount below 1.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(GridCorner, {"UpperLeft", GridCorner::UpperLeft},
            {"UpperRight", GridCorner::UpperRight}, {"LowerLeft", GridCorner::LowerLeft},
            {"LowerRight", GridCorner::LowerRight});
CORNER_ENUM(GridAxis, {"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical});
CORNER_ENUM(GridConstraint, {"Flexible", GridConstraint::Flexible},
            {"FixedColumnCount", GridConstraint::FixedColumnCount},
            {"FixedRowCount", GridConstraint::FixedRowCount});

CORNER_REGISTER(GridLayoutGroup) {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::Awake() {
    if (constraint != GridConstraint::Flexible && constraintCount < 1)
        Log::Warning("GridLayoutGroup " + gameObject().name() + ": constraintCount " +
                     std::to_string(constraintCount) + " is less than 1; using 1");
}

void GridLayoutGroup::SetLayout() {
    auto children = Children();
    auto* self = GetComponent<RectTransform>();
    if (children.empty() || !self) return;
    const Rect r = self->rect();
    const int n = static_cast<int>(children.size());
    const float innerW = r.width - static_cast<float>(padding.left + padding.right);
    const float innerH = r.height - static_cast<float>(padding.top + padding.bottom);
    const Vector2 step = cellSize + spacing;
    // A line of n cells needs n - 1 gaps, so one spacing is added to the inner size: 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The extra 0.001 keeps an exact fit from
    // being rounded down. A cell plus spacing of zero or less cannot be divided by sensibly and
    // counts as one.
    auto fit = [](float inner, float cell, float space) {
        if (cell + space <= 0) return 1;
        return std::max(1, static_cast<int>(std::floor((inner + space + 0.001f) / (cell + space))));
    };
    const int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = count;
        // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        cols = (n + rows - 1) / rows;
    } else if (startAxis == GridAxis::Horizontal) {
        cols = fit(innerW, cellSize.x, spacing.x);
        rows = (n + cols - 1) / cols;
    } else {
        rows = fit(innerH, cellSize.y, spacing.y);
        cols = (n + rows - 1) / rows;
    }
    // The cells actually used along each axis, for alignment.
    const int usedCols =
        startAxis == GridAxis::Horizontal ? std::min(cols, n) : (n + rows - 1) / rows;
    const int usedRows =
        startAxis == GridAxis::Vertical ? std::min(rows, n) : (n + cols - 1) / cols;
    // Two children in a row with room for three give usedCols 2, so cells of 100 with spacing 10
    // need 210, and alignment works with that, not with the empty third cell.
    const float needW =
        static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    const float needH =
        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y;
    // The leftover space can be negative when a fixed count makes the grid larger than the rect;
    // the same alignment factor then decides where it overhangs.
    const float x0 = static_cast<float>(padding.left) + (innerW - needW) * AnchorX(childAlignment);
    const float y0 =
        static_cast<float>(padding.top) + (innerH - needH) * AnchorYFromTop(childAlignment);
    const bool fromRight =
        startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom =
        startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int cx, cy;
        if (startAxis == GridAxis::Horizontal) {
            cx = i % cols;
            cy = i / cols;
        } else {
            cx = i / rows;
            cy = i % rows;
        }
        // Mirrors the index within the used cells: with three used columns, 0 becomes 2 and 2
        // becomes 0.
        if (fromRight) cx = usedCols - 1 - cx;
        if (fromBottom) cy = usedRows - 1 - cy;
        Place(*children[static_cast<size_t>(i)], x0 + static_cast<float>(cx) * step.x,
              y0 + static_cast<float>(cy) * step.y, cellSize.x, cellSize.y);
    }
}

} // namespace engine

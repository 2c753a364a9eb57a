/*
 * Builds the triangles of partly filled and nine-sliced images in a UiDrawList. AddFilledImage
 * trims the rect for the linear methods and passes the radial ones to radial, which turns a pivot,
 * a start angle and a sweep into a fan ending on the rect's edges. Texture coordinates for fills
 * come from a point's place in the full rect, so a partial fill uncovers the picture instead of
 * squeezing it. AddSlicedImage cuts the rect and its texture area along matching lines and emits a
 * quad for each cell that has area.
 */
#include "platform/render/gl/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Mathf.h"

namespace engine::gl {

namespace {

Vector2 uvAt(const Rect& rect, const Rect& uv, Vector2 p) {
    // An axis without extent maps to the low edge of the texture area instead of dividing by zero.
    const float tx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float ty = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + uv.width * tx, uv.y + uv.height * ty};
}

void addTriangle(UiDrawList& list, const Rect& rect, const Rect& uv, const Color& color,
                 unsigned texture, Vector2 a, Vector2 b, Vector2 c) {
    // A quad with two equal corners is the triangle; keeps the list one primitive kind.
    const Vector2 corners[4] = {a, b, c, c};
    // Continues the last batch only if it has the same texture and is not an alpha one. Looking no
    // further back keeps the draw order. A new batch records the current vertex count as its
    // start, so it must be added before the vertices.
    if (list.batches.empty() || list.batches.back().texture != texture ||
        list.batches.back().alphaTexture)
        list.batches.push_back({texture, false, static_cast<std::uint32_t>(list.vertices.size()), 0});
    // Two triangles of three vertices each; the second uses the repeated corner and has no area.
    for (int i : {0, 1, 2, 0, 2, 3})
        list.vertices.push_back({corners[i], uvAt(rect, uv, corners[i]), color});
    list.batches.back().count += 6;
}

// Where a ray from `p` at `angle` (radians, 0 = +x, counter-clockwise) leaves `r`.
Vector2 boundaryHit(const Rect& r, Vector2 p, float angle) {
    // Measures the distance along the ray to each side it heads for and takes the nearest. An axis
    // the ray barely moves along is left out, which avoids dividing by almost zero. The point is
    // expected inside the rect or on its edge.
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - p.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - p.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - p.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - p.y) / dy);
    if (t > 1e29f) t = 0;
    return {p.x + dx * t, p.y + dy * t};
}

void radial(UiDrawList& list, const Rect& rect, const Rect& uv, const Color& color,
            unsigned texture, Vector2 pivot, float start, float sweep) {
    // A fan from the pivot through every rect corner the sweep passes.
    const float step = sweep >= 0 ? 1.0f : -1.0f;
    std::vector<float> angles{start};
    const Vector2 corners[4] = {{rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMin()},
                                {rect.xMax(), rect.yMax()}, {rect.xMin(), rect.yMax()}};
    std::vector<float> cornerAngles;
    for (const Vector2& c : corners) {
        const float dx = c.x - pivot.x, dy = c.y - pivot.y;
        // A pivot sitting on a corner, as in Radial90, has no direction to that corner.
        if (std::fabs(dx) < 1e-4f && std::fabs(dy) < 1e-4f) continue;
        float a = std::atan2(dy, dx);
        // Express relative to start in the sweep's direction, within one turn.
        float rel = (a - start) * step;
        while (rel < 0) rel += 2 * Mathf::PI;
        while (rel >= 2 * Mathf::PI) rel -= 2 * Mathf::PI;
        // Corners at either end of the sweep are dropped, since the start and end rays already
        // reach them and would only add triangles without area.
        if (rel > 1e-4f && rel < std::fabs(sweep) - 1e-4f) cornerAngles.push_back(rel);
    }
    // The fan needs its rays in sweep order. On a square, half a clockwise turn starting downwards
    // passes the corners at 45 and 135 degrees, giving rays at -90, -135, -225 and -270 degrees
    // and three triangles.
    std::sort(cornerAngles.begin(), cornerAngles.end());
    for (float rel : cornerAngles) angles.push_back(start + rel * step);
    angles.push_back(start + sweep);
    Vector2 prev = boundaryHit(rect, pivot, angles[0]);
    for (size_t i = 1; i < angles.size(); ++i) {
        Vector2 next = boundaryHit(rect, pivot, angles[i]);
        // Because corners have rays of their own, each outer edge lies along one side of the rect
        // and does not cut across a corner.
        addTriangle(list, rect, uv, color, texture, pivot, prev, next);
        prev = next;
    }
}

} // namespace

void AddFilledImage(UiDrawList& list, const Rect& rect, const Rect& uv, const Color& color,
                    unsigned texture, const UiFill& fill) {
    // A NaN amount counts as empty and draws nothing.
    const float amount = std::isnan(fill.amount) ? 0.0f : Mathf::Clamp01(fill.amount);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return;
    const float pi = Mathf::PI;
    switch (fill.method) {
    case UiFillMethod::Horizontal:
    case UiFillMethod::Vertical: {
        Rect r = rect;
        const bool horizontal = fill.method == UiFillMethod::Horizontal;
        if (horizontal) {
            r.width = rect.width * amount;
            // Origin 1 keeps the far edge fixed; other values grow from the low edge. A rect at x
            // = 0, 200 wide, filled to 0.25 from origin 1 covers 150 to 200.
            if (fill.origin == 1) r.x = rect.xMax() - r.width;
        } else {
            r.height = rect.height * amount;
            if (fill.origin == 1) r.y = rect.yMax() - r.height;
        }
        // The trimmed rect is mapped through the full one, so that last quarter shows the last
        // quarter of the texture area.
        const Vector2 a = uvAt(rect, uv, r.min()), b = uvAt(rect, uv, r.max());
        list.AddQuad(r, Rect::MinMaxRect(a.x, a.y, b.x, b.y), color, texture);
        return;
    }
    case UiFillMethod::Radial90: {
        // From the origin corner, starting along the edge the mainstream fill starts from.
        const Vector2 pivots[4] = {{rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()},
                                   {rect.xMax(), rect.yMax()}, {rect.xMax(), rect.yMin()}};
        const int o = std::clamp(fill.origin, 0, 3);
        // Clockwise from bottom-left starts pointing up; each corner turns the start by -90°.
        const float cwStart[4] = {pi / 2, 0, -pi / 2, pi};
        // The counter-clockwise fill starts at the other edge of the same quarter. From the
        // bottom-left, clockwise runs from 90 degrees down to 0 and counter-clockwise from 0 up to
        // 90, so both stay inside the rect.
        const float start = fill.clockwise ? cwStart[o] : cwStart[o] - pi / 2;
        const float sweep = (fill.clockwise ? -1.0f : 1.0f) * amount * pi / 2;
        radial(list, rect, uv, color, texture, pivots[o], start, sweep);
        return;
    }
    case UiFillMethod::Radial180: {
        const Vector2 c = rect.center();
        // The pivot is the middle of the origin edge, in the order bottom, left, top, right.
        const Vector2 pivots[4] = {{c.x, rect.yMin()}, {rect.xMin(), c.y}, {c.x, rect.yMax()},
                                   {rect.xMax(), c.y}};
        const int o = std::clamp(fill.origin, 0, 3);
        // Clockwise from the bottom edge starts pointing left.
        const float cwStart[4] = {pi, pi / 2, 0, -pi / 2};
        // Half a turn earlier is the opposite end of the same edge, so both directions sweep the
        // half plane that holds the rect.
        const float start = fill.clockwise ? cwStart[o] : cwStart[o] - pi;
        const float sweep = (fill.clockwise ? -1.0f : 1.0f) * amount * pi;
        radial(list, rect, uv, color, texture, pivots[o], start, sweep);
        return;
    }
    case UiFillMethod::Radial360: {
        // Starts at the origin edge's middle and turns around the centre.
        const float starts[4] = {-pi / 2, 0, pi / 2, pi};
        const float start = starts[std::clamp(fill.origin, 0, 3)];
        // Both directions share one start angle here and differ only in sign. A full sweep ends on
        // the ray it started from and passes all four corners, which makes five triangles.
        const float sweep = (fill.clockwise ? -1.0f : 1.0f) * amount * 2 * pi;
        radial(list, rect, uv, color, texture, rect.center(), start, sweep);
        return;
    }
    }
}

void AddSlicedImage(UiDrawList& list, const Rect& rect, const Rect& uv, const Vector4& border,
                    const Vector4& uvBorder, const Color& color, unsigned texture) {
    // Borders wider than the rect shrink in proportion so the corners never overlap.
    float bl = border.x, bb = border.y, br = border.z, bt = border.w;
    if (bl + br > rect.width && bl + br > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5 and become 15 and 5, meeting exactly.
        // The texture borders are not reduced, so the corners are squeezed, not cropped.
        const float k = rect.width / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > rect.height && bb + bt > 0) {
        const float k = rect.height / (bb + bt);
        bb *= k, bt *= k;
    }
    // Four cuts per axis bound three columns and three rows; the same index in us and vs gives the
    // matching texture cut.
    const float xs[4] = {rect.xMin(), rect.xMin() + bl, rect.xMax() - br, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bb, rect.yMax() - bt, rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w, uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Skips cells without area, such as those of a zero border or a middle used up by
            // shrunken borders.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            list.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                         Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color, texture);
        }
}

} // namespace engine::gl

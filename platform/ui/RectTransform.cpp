/*
 * Turns anchors, pivot, offsets and sizes into screen rectangles. ComputeFrame is the core: it
 * takes the parent's frame, recursing up to the root canvas or the screen, and adds this element's
 * own placement. The queries read parts of that frame, while the placement setters solve the same
 * equations backwards. Nothing is cached, so a changed field shows in the next query here and in
 * the children, at the price of a walk up the hierarchy per call.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/app/Screen.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Canvas.h"

namespace engine {

CORNER_REGISTER(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("localRotation", &RectTransform::localRotation);
}

namespace {

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

RectTransform::Frame screenFrame() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The local rectangle is centred on the origin: on a screen of 800 by 600, local x from -400
    // to 400 maps to pixels 0 to 800.
    return {{w / 2, h / 2}, {1, 1}, Rect(-w / 2, -h / 2, w, h)};
}

} // namespace

RectTransform::Frame RectTransform::parentFrame() const {
    GameObject* parentGo = detail::ParentOf(gameObject());
    RectTransform* parent = parentGo ? parentGo->GetComponent<RectTransform>() : nullptr;
    // Outside a canvas the parent area is the screen, so stray UI still has a sensible rect.
    return parent ? parent->ComputeFrame() : screenFrame();
}

// Interpolates between the two anchor points by the pivot. ComputeFrame repeats this formula, and
// the position setters work only while the two agree.
Vector2 RectTransform::referencePoint(const Frame& p) const {
    const Vector2 pMin = p.local.min(), pSize = p.local.size();
    const Vector2 refMin = pMin + Vector2::Scale(anchorMin, pSize);
    const Vector2 refMax = pMin + Vector2::Scale(anchorMax, pSize);
    return refMin + Vector2::Scale(refMax - refMin, pivot);
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rootFrame();
    Frame p = parentFrame();

    Vector2 aMin = anchorMin, aMax = anchorMax, piv = pivot, pos = anchoredPosition,
            delta = sizeDelta;
    if (!finite(aMin) || !finite(aMax) || !finite(piv) || !finite(pos) || !finite(delta)) {
        // A NaN would spread to every child; keep the parent's frame instead.
        return {p.origin, p.scale, Rect(0, 0, 0, 0)};
    }
    const Vector2 pMin = p.local.min(), pSize = p.local.size();
    const Vector2 refMin = pMin + Vector2::Scale(aMin, pSize);
    const Vector2 refMax = pMin + Vector2::Scale(aMax, pSize);
    // In a parent of 200 by 100 whose local rectangle starts at (-100, -50), anchors 0 to 1,
    // sizeDelta (-20, -10) and a centred pivot give size 180 by 90, pivotInParent equal to
    // anchoredPosition, and a local rectangle starting at (-90, -45).
    const Vector2 size = (refMax - refMin) + delta;
    const Vector2 pivotInParent = refMin + Vector2::Scale(refMax - refMin, piv) + pos;
    const Vector3 ls = transform().localScale();
    Frame f;
    // The origin uses the parent's scale alone: an element's own scale works about its pivot and
    // leaves that point in place.
    f.origin = p.origin + Vector2::Scale(p.scale, pivotInParent);
    f.scale = Vector2::Scale(p.scale, Vector2(ls.x, ls.y));
    f.local = Rect(-piv.x * size.x, -piv.y * size.y, size.x, size.y);
    return f;
}

Rect RectTransform::rect() const { return ComputeFrame().local; }

Vector2 RectTransform::position() const { return ComputeFrame().origin; }

void RectTransform::SetPosition(Vector2 screen) {
    if (!finite(screen)) return;
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return; // the canvas is the screen
    // An axis on which the parent's scale is 0 cannot be inverted, so it takes local 0 instead of
    // dividing.
    const Frame p = parentFrame();
    // screen = parent origin + parent scale × (reference point + anchoredPosition)
    const Vector2 local((p.scale.x != 0 ? (screen.x - p.origin.x) / p.scale.x : 0),
                        (p.scale.y != 0 ? (screen.y - p.origin.y) / p.scale.y : 0));
    SetLocalPosition(local);
}

Vector2 RectTransform::localPosition() const {
    const Frame p = parentFrame();
    return referencePoint(p) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 local) {
    if (!finite(local)) return;
    const Vector2 ref = referencePoint(parentFrame());
    if (!finite(ref)) return;
    anchoredPosition = local - ref;
}

void RectTransform::Rotate(float degrees) {
    if (!std::isfinite(degrees)) return;
    // fmod keeps the sign: 350 + 20 gives 10 and -350 - 20 gives -10, so the angle stays strictly
    // between -360 and 360.
    localRotation = std::fmod(localRotation + degrees, 360.0f);
}

Rect RectTransform::screenRect() const {
    Frame f = ComputeFrame();
    Vector2 a = f.origin + Vector2::Scale(f.scale, f.local.min());
    Vector2 b = f.origin + Vector2::Scale(f.scale, f.local.max());
    // A negative scale or size swaps the corners, so each axis is sorted again.
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y));
}

Vector2 RectTransform::pixelScale() const { return ComputeFrame().scale; }

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Frame f = ComputeFrame();
    const Rect& r = f.local;
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vector2 s = f.origin + Vector2::Scale(f.scale, local[i]);
        corners[i] = Vector3(s.x, s.y, 0);
    }
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas it meets, so the outermost one wins.
    for (GameObject* go = &gameObject(); go; go = detail::ParentOf(*go))
        if (Canvas* c = go->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    GameObject* parentGo = detail::ParentOf(gameObject());
    RectTransform* parent = parentGo ? parentGo->GetComponent<RectTransform>() : nullptr;
    const float parentSize = parent ? parent->rect().size()[i] : 0.0f;
    // Solves size = parentSize * anchor span + sizeDelta: in a parent 400 wide with anchors 0 to
    // 0.5, a size of 250 stores 50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float a = end ? 1.0f : 0.0f;
    anchorMin[i] = a;
    anchorMax[i] = a;
    sizeDelta[i] = size;
    // For Right with inset 10, size 100 and pivot 0.5 this gives -60: the pivot lies 60 left of
    // the parent's right edge and the element's own right edge 10. Left mirrors it with +60.
    anchoredPosition[i] = end ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
}

void RectTransform::Stretch() {
    anchorMin = Vector2(0, 0);
    anchorMax = Vector2(1, 1);
    anchoredPosition = Vector2(0, 0);
    sizeDelta = Vector2(0, 0);
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

} // namespace engine

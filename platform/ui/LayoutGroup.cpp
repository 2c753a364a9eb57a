/*
 * Lays out the active children of a group in a row or a column. SetLayout gathers them through
 * Children, measures their current sizes along the group's axis, shares out the space left inside
 * the padding and hands each child its rectangle through Place, which turns top-left coordinates
 * into anchor settings. One implementation serves both directions by indexing two-element arrays
 * with the axis.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/object/Reflect.h"

namespace engine {

void RectOffset::Reflect(RecordBuilder<RectOffset>& b) {
    b.Field("left", &RectOffset::left);
    b.Field("right", &RectOffset::right);
    b.Field("top", &RectOffset::top);
    b.Field("bottom", &RectOffset::bottom);
}

CORNER_REGISTER(LayoutGroup) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

CORNER_REGISTER(HorizontalOrVerticalLayoutGroup) {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

CORNER_REGISTER(VerticalLayoutGroup) {}
CORNER_REGISTER(HorizontalLayoutGroup) {}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& go = detail::OwnerOf(*t);
        // A child switched off itself takes neither a slot nor spacing.
        if (!go.activeSelf()) continue;
        if (auto* rt = go.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float yFromTop, float width, float height) {
    // With both anchors on the parent's top-left corner, sizeDelta is the whole size and y runs
    // negative downwards. For x 10, top 20, size 100 by 40 and a centred pivot, anchoredPosition
    // becomes (60, -40).
    child.anchorMin = child.anchorMax = Vector2(0, 1);
    child.sizeDelta = Vector2(width, height);
    child.anchoredPosition =
        Vector2(x + child.pivot.x * width, -(yFromTop + (1.0f - child.pivot.y) * height));
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = Children();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const Rect r = self->rect();
    // Axis 0 runs along the group, axis 1 across it; index [0] is x, [1] is y.
    const int along = vertical_ ? 1 : 0, across = 1 - along;
    const float inner[2] = {r.width - static_cast<float>(padding.left + padding.right),
                            r.height - static_cast<float>(padding.top + padding.bottom)};
    const float start[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const float align[2] = {AnchorX(childAlignment), AnchorYFromTop(childAlignment)};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    const size_t n = children.size();
    std::vector<float> pref(n);
    // n is at least 1, since an empty list returned above; n - 1 on a zero size_t would wrap to a
    // huge number.
    float total = spacing * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i)
        total += pref[i] = children[i]->rect().size()[along];
    // Inside 300, children of 100 and 50 with spacing 10 total 160 and leave 140. With force
    // expand each slot grows by 70, to 170 and 120; without it the first child starts at 140 times
    // the alignment fraction. When the children overflow, extra is negative and they start at the
    // padding.
    const float extra = inner[along] - total;
    const bool spread = expand[along] && extra > 0;
    float pos = start[along] + (spread ? 0.0f : std::max(0.0f, extra) * align[along]);
    for (size_t i = 0; i < n; ++i) {
        RectTransform& c = *children[i];
        const float slot = pref[i] + (spread ? extra / static_cast<float>(n) : 0.0f);
        // A controlled child fills its slot; any other keeps its size and is aligned within the
        // slot.
        const float sizeAlong = control[along] ? slot : pref[i];
        const float offsetInSlot = (slot - sizeAlong) * align[along];

        const float current = c.rect().size()[across];
        const float sizeAcross = (control[across] && expand[across]) ? inner[across] : current;
        const float offsetAcross = start[across] + (inner[across] - sizeAcross) * align[across];

        float p[2], s[2];
        p[along] = pos + offsetInSlot;
        s[along] = sizeAlong;
        p[across] = offsetAcross;
        s[across] = sizeAcross;
        Place(c, p[0], p[1], s[0], s[1]);
        pos += slot + spacing;
    }
}

} // namespace engine

#pragma once
// Base of the layout groups: they place their active children inside their own rect, less the
// padding, every frame (and on Canvas::ForceUpdateCanvases). A placed child is anchored to the
// parent's top-left corner. A child's preferred size is its current size (there are no layout
// elements).
#include <vector>

#include "platform/object/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace engine {

template <class S> class RecordBuilder;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(RecordBuilder<RectOffset>& b);
};

class LayoutGroup : public Behaviour {
    CORNER_COMPONENT(LayoutGroup, Behaviour)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;

protected:
    // Active children with a RectTransform, in sibling order.
    std::vector<RectTransform*> Children() const;
    // Places a child by its top-left corner, measured from the top-left inside this rect.
    static void Place(RectTransform& child, float x, float yFromTop, float width, float height);
};

// Vertical and horizontal groups: one implementation, the axis is data.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    CORNER_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    CORNER_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    CORNER_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

} // namespace engine

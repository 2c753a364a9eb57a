/*
 * Keeps the registered canvases and, for each pass, sorts the enabled root ones and walks their
 * objects depth first, so that whatever comes later in the list lies on top. One Collector serves
 * both drawing and hit-testing: DrawList gathers the enabled graphics and tints them afterwards,
 * while RaycastAll gathers raycast targets under a point and reverses the order. Canvas-group
 * effects and turns are passed down by value, so they reach an object's descendants but not its
 * siblings.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIGate.h"

namespace engine {
namespace {

// Sort key for hierarchy order: the scene, then the sibling index at every level.
std::vector<int> hierarchyKey(GameObject& go) {
    // Filled from the object upwards and then reversed. An object with sibling index 2, under a
    // child with index 1 of root 3 in the scene with build index 0, pushes 2, 1, 3, 0 and returns
    // {0, 3, 1, 2}. Without a scene only the sibling indexes remain.
    std::vector<int> path;
    GameObject* top = &go;
    for (GameObject* g = &go; g; g = detail::ParentOf(*g)) {
        top = g;
        if (detail::ParentOf(*g)) path.push_back(g->transform().GetSiblingIndex());
    }
    int rootIndex = 0;
    if (Scene* s = top->scene()) {
        auto& roots = s->GetRootGameObjects();
        rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), top) - roots.begin());
        path.push_back(rootIndex);
        path.push_back(s->buildIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// The gate list covers the whole UI, so this picks out an enabled gate component that sits on this
// very object. Gates higher up need no check here, because Visit stops at them and never reaches
// what is below.
bool gated(const GameObject& go) {
    for (const UIGate* gate : UIGate::all())
        if (auto* c = dynamic_cast<const Component*>(gate);
            c && &c->gameObject() == &go && c->enabled() && gate->HidesSubtree())
            return true;
    return false;
}

struct Collector {
    Canvas* canvas;
    float scale;
    std::vector<UIDrawItem>& out;
    std::vector<Selectable*>& selectables;
    // Hit-testing: only raycast targets under this point are collected, without tints.
    const Vector2* hitPoint = nullptr;

    void Visit(GameObject& go, CanvasGroup::Effect effect, bool root, UiTurn turn = {}) {
        if (!go.activeInHierarchy()) return;
        // A disabled nested canvas hides its whole subtree. The root is exempt because
        // RootCanvases has already checked it.
        if (!root)
            if (Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
        if (gated(go)) return;
        // The element's own turn is applied first and the turns of its ancestors after it. A
        // rotation that is not finite is skipped, as it would spoil the turn of everything below.
        if (auto* rt = go.GetComponent<RectTransform>();
            rt && rt->localRotation != 0 && std::isfinite(rt->localRotation))
            turn = turn.After(UiTurn::About(rt->position(), rt->localRotation));
        // Groups are applied before the object's own graphics are collected, so they affect those
        // graphics as well as the children.
        for (CanvasGroup* g : go.GetComponents<CanvasGroup>())
            effect = g->Apply(effect);
        for (auto& c : go.components()) {
            if (!hitPoint)
                if (auto* s = ComponentCast<Selectable>(c.get()); s && s->enabled())
                    selectables.push_back(s);
            auto* g = ComponentCast<Graphic>(c.get());
            if (!g || !g->enabled()) continue;
            if (hitPoint && !(g->raycastTarget && effect.blocksRaycasts)) continue;
            UIDrawItem item;
            item.graphic = g;
            item.canvas = canvas;
            item.screenRect = g->rectTransform().screenRect();
            item.turn = turn;
            if (hitPoint && !item.screenRect.Contains(*hitPoint)) continue;
            item.color = g->color;
            item.color.a *= effect.alpha;
            item.scaleFactor = scale;
            item.sortingOrder = canvas->sortingOrder;
            item.interactable = effect.interactable;
            item.blocksRaycasts = effect.blocksRaycasts;
            out.push_back(item);
        }
        // Children are visited after the object's own graphics are added, which puts them on top
        // of their parent.
        for (Transform* child : go.transform().children())
            Visit(detail::OwnerOf(*child), effect, false, turn);
    }
};

void layoutTree(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    // An object's own groups run before any group below it, so nested groups start from what the
    // outer ones have set.
    for (LayoutGroup* l : go.GetComponents<LayoutGroup>())
        if (l->enabled()) l->SetLayout();
    for (Transform* child : go.transform().children())
        layoutTree(detail::OwnerOf(*child));
}

} // namespace

// Turning by 90 degrees about (10, 0) gives c = 0, s = 1 and offset (10, -10); the point (12, 0)
// then lands on (10, 2), and the centre stays where it is.
UiTurn UiTurn::About(Vector2 center, float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    UiTurn t;
    t.c = std::cos(r);
    t.s = std::sin(r);
    // center + R(p − center) = R p + (center − R center)
    t.offset = Vector2(center.x - (t.c * center.x - t.s * center.y),
                       center.y - (t.s * center.x + t.c * center.y));
    return t;
}

UiTurn UiTurn::After(const UiTurn& inner) const {
    // this(inner(p)) = R_this (R_inner p + o_inner) + o_this
    UiTurn t;
    // The angle-sum formulas: a 30 degree turn inside a 60 degree one gives c = 0 and s = 1, up to
    // rounding. The inner offset goes through Apply, which both rotates it and adds this turn's
    // own offset.
    t.c = c * inner.c - s * inner.s;
    t.s = s * inner.c + c * inner.s;
    t.offset = Apply(inner.offset);
    return t;
}

UISystem& UISystem::Get() {
    static UISystem s;
    return s;
}

void UISystem::Register(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    // Registering the same canvas twice keeps one entry, so it is not drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end())
        canvases_.push_back(ref);
}

void UISystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UISystem::RootCanvases() {
    // Clearing null entries first lets the loop below use each reference without a test.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (auto& c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            keyed.emplace_back(hierarchyKey(c->gameObject()), c.get());
    // Keys compare element by element and a shorter prefix sorts first, so {0, 3} comes before {0,
    // 3, 1}. Canvases with equal order and key keep the order in which they registered.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& [k, c] : keyed)
        out.push_back(c);
    return out;
}

std::vector<UIDrawItem> UISystem::DrawList() {
    std::vector<UIDrawItem> items;
    std::vector<Selectable*> selectables;
    for (Canvas* c : RootCanvases()) {
        Collector col{c, c->scaleFactor(), items, selectables};
        col.Visit(c->gameObject(), CanvasGroup::Effect{}, true);
    }
    // Controls tint their target graphic by their state (normal, highlighted, pressed...).
    std::map<const Graphic*, Color> tints;
    // Tints are applied only after the whole walk, since a control may be visited later than the
    // graphic it targets. If two controls share a graphic, the one visited last decides its tint.
    for (Selectable* s : selectables)
        if (Graphic* g = s->targetGraphic.get();
            g && s->transition == SelectableTransition::ColorTint)
            tints[g] = s->currentTint();
    for (auto& item : items)
        if (auto it = tints.find(item.graphic); it != tints.end())
            item.color = item.color * it->second;
    return items;
}

std::vector<UIDrawItem> UISystem::RaycastAll(Vector2 p) {
    // The draw list's order, top first, holding only the raycast targets under the point.
    std::vector<UIDrawItem> hits;
    // Collector needs a list to refer to, but with a hit point set it adds no selectables.
    std::vector<Selectable*> unused;
    for (Canvas* c : RootCanvases()) {
        Collector col{c, c->scaleFactor(), hits, unused, &p};
        col.Visit(c->gameObject(), CanvasGroup::Effect{}, true);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UISystem::RunLayout() {
    for (Canvas* c : RootCanvases())
        layoutTree(c->gameObject());
}

void UISystem::BeginFrame() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (canvases_.empty() && !EventSystem::Existing()) return;
    RunLayout();
    // Pointer processing comes after the layout above, so it works with the rects of this frame.
    if (EventSystem* es = EventSystem::current(); es && es->isActiveAndEnabled()) es->Process();
}

void UISystem::FrameUpdate(float) {
    if (!canvases_.empty()) RunLayout();
}

} // namespace engine

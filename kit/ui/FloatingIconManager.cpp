/*
 * Gives icons to listed objects near the player and takes them away again. Update first adds a
 * pair for an object in FloatingIcons that is close, seen and not yet in FloatingIconCache, then
 * walks the cache to keep, fade or remove icons. Awake finds the player and the camera object that
 * the distance and sight tests depend on; without either, no icon is added. The visibility setters
 * reach only icons already in the cache.
 */
#include "kit/ui/FloatingIconManager.h"

#include <algorithm>

#include "kit/core/Tools.h"
#include "kit/ui/Drevik_GameManager.h"
#include "kit/ui/FloatingIcon.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/object/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace Corvane {

CORNER_REGISTER(FloatingIconManager) {
    t.Field("FloatingIcons", &FloatingIconManager::FloatingIcons);
    t.Field("Layer", &FloatingIconManager::Layer);
    t.Field("FloatingIconPrefab", &FloatingIconManager::FloatingIconPrefab);
    t.Field("FloatingIconUI", &FloatingIconManager::FloatingIconUI);
    t.Field("followSmooth", &FloatingIconManager::followSmooth);
    t.Field("distanceShow", &FloatingIconManager::distanceShow);
    t.Field("distanceKeep", &FloatingIconManager::distanceKeep);
    t.Field("distanceRemove", &FloatingIconManager::distanceRemove);
    t.Method("SetAllIconsVisible", &FloatingIconManager::SetAllIconsVisible);
}

void FloatingIconManager::Awake() {
    gameManager = GetComponent<Drevik_GameManager>();
    if (gameManager) Player = gameManager->Player;
    if (engine::Camera* cam = Utility::Tools::MainCamera()) Cam = &cam->gameObject();
}

float FloatingIconManager::distanceTo(engine::GameObject& obj) const {
    // An infinite distance without a player fails the distanceShow test and passes the
    // distanceRemove one, so no icon appears and existing ones go.
    if (!Player) return std::numeric_limits<float>::infinity();
    return engine::Vector3::Distance(obj.transform().position(), Player->transform().position());
}

bool FloatingIconManager::IsObjectVisibleByCamera(engine::GameObject* obj) const {
    if (!obj || !Cam) return false;
    auto* renderer = obj->GetComponent<engine::Renderer>();
    if (!renderer) return false;
    engine::RaycastHit hit;
    // The line has to hit something: an object with no collider in Layer, on itself or a child,
    // counts as unseen.
    if (!engine::Physics::Linecast(Cam->transform().position(), obj->transform().position(), hit,
                                   Layer))
        return false;
    // The hit may lie on a collider below the object's root; a hit on anything else, such as a
    // wall in Layer, hides the object.
    const bool own = hit.collider &&
                     (&hit.collider->gameObject() == obj ||
                      hit.collider->transform().IsChildOf(obj->transform()));
    return own && renderer->isVisible();
}

bool FloatingIconManager::ContainsFloatingIcon(engine::GameObject* obj) const {
    return std::any_of(FloatingIconCache.begin(), FloatingIconCache.end(),
                       [&](const IconObjectPair& p) { return p.FollowObject.get() == obj; });
}

IconObjectPair* FloatingIconManager::GetIcon(engine::GameObject* obj) {
    // The result points into FloatingIconCache, so it must not be kept across an add or an erase.
    for (auto& p : FloatingIconCache)
        if (p.FollowObject.get() == obj) return &p;
    return nullptr;
}

void FloatingIconManager::SetIconVisible(engine::GameObject* obj, bool state) {
    if (IconObjectPair* p = GetIcon(obj); p && p->Icon) p->Icon->SetIconVisible(state);
}

void FloatingIconManager::SetAllIconsVisible(bool state) {
    for (auto& p : FloatingIconCache)
        if (p.Icon) p.Icon->SetIconVisible(state);
}

void FloatingIconManager::AddFloatingIcon(engine::GameObject* obj) {
    if (!obj || !FloatingIconPrefab || !FloatingIconUI) return;
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* clone = engine::Instantiate(*FloatingIconPrefab, &FloatingIconUI->transform());
    clone->SetActive(true);
    auto& rt = engine::RectTransform::Of(*clone);
    if (cam) {
        const engine::Vector3 sp = cam->WorldToScreenPoint(obj->transform().position());
        rt.SetPosition(engine::Vector2(sp.x, sp.y));
    }
    auto* icon = clone->GetComponent<FloatingIcon>();
    if (icon) icon->FollowObject = obj;
    // It glides in from the corner.
    rt.SetPosition(engine::Vector2(-20, -20));
    // The pair is stored even when the clone has no FloatingIcon, so ContainsFloatingIcon stops
    // the next Update from making another clone.
    FloatingIconCache.emplace_back(obj, icon);
}

void FloatingIconManager::Update() {
    if (!Cam)
        if (engine::Camera* cam = Utility::Tools::MainCamera()) Cam = &cam->gameObject();
    // The distance and cache tests come first, so the linecast runs only for near objects that
    // have no icon yet.
    for (auto& obj : FloatingIcons)
        if (obj && distanceTo(*obj) <= distanceShow && !ContainsFloatingIcon(obj.get()) &&
            IsObjectVisibleByCamera(obj.get()))
            AddFloatingIcon(obj.get());

    for (size_t i = 0; i < FloatingIconCache.size(); ++i) {
        IconObjectPair& pair = FloatingIconCache[i];
        engine::GameObject* obj = pair.FollowObject.get();
        auto* renderer = obj ? obj->GetComponent<engine::Renderer>() : nullptr;
        // Covers a followed object that is gone as well as one whose renderer is off; having no
        // renderer is no reason for removal here.
        if (!obj || (renderer && !renderer->enabled())) {
            if (pair.Icon) engine::Destroy(&pair.Icon->gameObject());
            FloatingIconCache.erase(FloatingIconCache.begin() + static_cast<std::ptrdiff_t>(i));
            // After the erase, pair no longer refers to the removed element, so the pass ends and
            // later pairs wait for the next frame.
            break;
        }
        const float d = distanceTo(*obj);
        if (pair.Icon) {
            // With the defaults 3, 4.5 and 6, an icon given at 3 stays up to 4.5, is faded at 5
            // and removed at 6. The gap between showing and fading prevents flicker at the edge.
            if (d <= distanceKeep && IsObjectVisibleByCamera(obj))
                pair.Icon->outOfDistance = false;
            else
                pair.Icon->OutOfDIstance(true);
        }
        if (d >= distanceRemove) {
            if (pair.Icon) engine::Destroy(&pair.Icon->gameObject());
            FloatingIconCache.erase(FloatingIconCache.begin() + static_cast<std::ptrdiff_t>(i));
            continue; // the pair that moved into this index waits for the next frame
        }
        // An interactive item (of the interaction Part, not in the game yet) would switch the
        // icon off here while it is disabled or the controls are locked.
    }
}

} // namespace Corvane

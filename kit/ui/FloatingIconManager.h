#pragma once
// FloatingIconManager: which usable objects show a floating icon. An object gets one when the
// player is within distanceShow and the camera sees it, keeps it visible within distanceKeep,
// fades it beyond, and loses it at distanceRemove (or at once when its renderer is switched off).
// On the kit manager object; the game manager and the examine mode hide and show all icons.
#include <vector>

#include "kit/core/Singleton.h"
#include "kit/ui/FloatingIcon.h"
#include "platform/object/Component.h"
#include "platform/object/LayerMask.h"
#include "platform/object/Ref.h"
#include "platform/object/FieldTraits.h"

namespace Corvane {

class Drevik_GameManager;

struct IconObjectPair {
    engine::Ref<engine::GameObject> FollowObject;
    engine::Ref<FloatingIcon> Icon;
    IconObjectPair() = default;
    IconObjectPair(engine::GameObject* follow, FloatingIcon* icon)
        : FollowObject(follow), Icon(icon) {}
};

class FloatingIconManager : public engine::Behaviour, public Singleton<FloatingIconManager> {
    CORNER_COMPONENT(FloatingIconManager, engine::Behaviour)
public:
    engine::Ref<Drevik_GameManager> gameManager;
    std::vector<engine::Ref<engine::GameObject>> FloatingIcons;
    std::vector<IconObjectPair> FloatingIconCache;
    engine::LayerMask Layer;
    engine::Ref<engine::GameObject> FloatingIconPrefab;
    engine::Ref<engine::GameObject> FloatingIconUI;
    float followSmooth = 8;
    float distanceShow = 3;
    float distanceKeep = 4.5f;
    float distanceRemove = 6;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> Cam;

    void Awake() override;
    void Update() override;

    void AddFloatingIcon(engine::GameObject* FollowObject);
    bool IsObjectVisibleByCamera(engine::GameObject* FollowObject) const;
    bool ContainsFloatingIcon(engine::GameObject* FollowObject) const;
    IconObjectPair* GetIcon(engine::GameObject* FollowObject);
    void SetIconVisible(engine::GameObject* FollowObject, bool state);
    void SetAllIconsVisible(bool state);

private:
    float distanceTo(engine::GameObject& obj) const;
};

} // namespace Corvane

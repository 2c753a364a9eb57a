#pragma once
// FloatingIcon: one icon hovering over a usable object: it glides to the object's screen point,
// fades in while the object is near and on screen, and fades out when it leaves the screen or
// the player walks away (FloatingIconManager decides which).
#include "kit/ui/UIFader.h"
#include "platform/core/Rect.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Image;
}

namespace Corvane {

class FloatingIcon : public engine::Behaviour {
    CORNER_COMPONENT(FloatingIcon, engine::Behaviour)
public:
    UIFader fader;
    engine::Ref<engine::Image> icon;
    engine::Rect rect;
    engine::Ref<engine::GameObject> FollowObject;
    float smooth = 8;
    bool outOfDistance = false;
    bool isVisible = true;
    bool fadeOut = true; // the next visible frame starts a fade-in

    FloatingIcon() { fader.m_fadeColor = engine::Color(1, 1, 1, 0); }
    void OnEnable() override;
    void Update() override;
    void SetIconVisible(bool state) { isVisible = state; }
    void OutOfDIstance(bool isOut);
    engine::Sequence FadeOut();
};

} // namespace Corvane

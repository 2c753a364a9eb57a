/*
 * Moves an icon toward its object's screen point and decides when it fades. Update reads isVisible
 * and outOfDistance, starts the fade-in or fade-out, copies the fader's alpha into the image, then
 * follows the object. FadeOut runs across frames and reports back through the fadeOut flag, which
 * lets a later Update start the next fade-in.
 */
#include "kit/ui/FloatingIcon.h"

#include "kit/ui/FloatingIconManager.h"
#include "platform/app/Screen.h"
#include "platform/core/Mathf.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Corvane {

CORNER_REGISTER(FloatingIcon) {
    t.Field("smooth", &FloatingIcon::smooth);
    t.Field("isVisible", &FloatingIcon::isVisible);
    t.Field("outOfDistance", &FloatingIcon::outOfDistance);
    t.Field("fadeOut", &FloatingIcon::fadeOut);
}

void FloatingIcon::OnEnable() {
    icon = GetComponent<engine::Image>();
    rect = engine::Rect(0, 0, static_cast<float>(engine::Screen::width()),
                        static_cast<float>(engine::Screen::height()));
    // The manager's followSmooth replaces the icon's own value whenever a manager exists.
    if (FloatingIconManager::IsInitialized()) smooth = FloatingIconManager::Instance()->followSmooth;
}

void FloatingIcon::OutOfDIstance(bool isOut) {
    outOfDistance = isOut;
    if (isOut) {
        fader.fadeOut = true;
        StartSequence(FadeOut());
    }
}

engine::Sequence FloatingIcon::FadeOut() {
    // Waits for the fader before hiding the image and setting fadeOut, since setting it sooner
    // would let Update start a fade-in while this fade still runs.
    co_await engine::WaitUntil([this] { return fader.fadeCompleted; });
    if (icon) icon->SetEnabled(false);
    fadeOut = true;
}

void FloatingIcon::Update() {
    auto& rt = engine::RectTransform::Of(gameObject());
    if (isVisible) {
        if (!outOfDistance) {
            if (!rect.Contains(rt.position())) {
                fader.fadeOut = true;
                StartSequence(FadeOut());
            } else if (fadeOut) {
                StartSequence(fader.StartFadeIO(icon ? icon->color.a : 0.0f, 2.5f, 1, 4, 3,
                                                FadeOutAfter::Bool));
                fadeOut = false;
            } else if (icon) {
                icon->SetEnabled(true);
            }
        }
        if (!fader.fadeCompleted && icon) icon->color.a = fader.GetFadeAlpha();
    } else if (icon) {
        icon->SetEnabled(false);
    }

    engine::Camera* cam = engine::Camera::main();
    if (!FollowObject || !cam) return;
    const engine::Vector3 sp = cam->WorldToScreenPoint(FollowObject->transform().position());
    if (sp.z < 0) return; // behind the camera: its mirrored point means nothing
    // With smooth 8, a 0.005 s frame covers 0.4 of the remaining way; from 0.0125 s on, the clamp
    // gives 1 and the icon lands on the point without overshooting.
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * smooth * 10);
    const engine::Vector2 pos = rt.position();
    rt.SetPosition(pos + (engine::Vector2(sp.x, sp.y) - pos) * t);
}

} // namespace Corvane

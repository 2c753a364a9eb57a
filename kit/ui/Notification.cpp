/*
 * Shows one notice and slides its graphic to FadeTo. SetMessage clears the graphics' alpha, fills
 * in text and icon, hands the fading to a UIFade, and last seeds currPos and sets start. Update
 * does nothing until then and afterwards moves the graphic a little each frame.
 */
#include "kit/ui/Notification.h"

#include <cctype>
#include <limits>

#include "kit/ui/UIFade.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_REGISTER(Notification) {
    t.Field("id", &Notification::id);
    t.Field("Graphic", &Notification::Graphic);
    t.Field("IconSprite", &Notification::IconSprite);
    t.Field("FadeTo", &Notification::FadeTo);
    t.Field("FadeSmooth", &Notification::FadeSmooth);
    t.Field("FadeInSpeed", &Notification::FadeInSpeed);
    t.Field("FadeOutSpeed", &Notification::FadeOutSpeed);
}

std::string ToUpperText(std::string text) {
    // toupper is undefined for negative char values, so each byte goes through unsigned char
    // first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void Notification::ResetGraphicColor() {
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(true))
        g->color.a = 0;
}

void Notification::SetMessage(const std::string& message, float time, engine::Sprite* icon,
                              bool upper) {
    ResetGraphicColor();
    if (Graphic)
        if (auto* text = Graphic->GetComponentInChildren<engine::Text>(true))
            text->text = upper ? ToUpperText(message) : message;
    // A null icon leaves the template's sprite and its enabled state as they are.
    if (IconSprite && icon) {
        IconSprite->sprite = icon;
        IconSprite->SetEnabled(true); // a template may keep its icon hidden until it has one
    }

    UIFade* fade = UIFade::CreateInstance(gameObject(), "[UIFader]" + gameObject().name());
    fade->ImageTextAlpha(0.75f, 1.0f);
    if (IconSprite) fade->SetFadeValues({{&IconSprite->gameObject(), 1.0f}});
    fade->FadeInOut(1, FadeInSpeed, FadeOutSpeed, time, false, DisableTypeAfter::BothDestroy,
                    FadeOutAfter::Time);

    if (Graphic) {
        // Seeding from the placed position keeps the first SmoothDamp step from jumping away from
        // it.
        const engine::Vector2 p = engine::RectTransform::Of(*Graphic).localPosition();
        currPos = engine::Vector3(p.x, p.y, 0);
    }
    start = true;
}

void Notification::Update() {
    if (!start || !Graphic || !transform().parent()) return;
    const float dt = engine::Time::deltaTime();
    // The smoothing time scales with the frame: FadeSmooth 10 at 0.02 s gives 0.2 s, ten frames'
    // worth. velocity carries over between calls, so it must not be reset during the glide.
    currPos = engine::Vector3::SmoothDamp(currPos, FadeTo, velocity, dt * FadeSmooth,
                                          std::numeric_limits<float>::infinity(), dt);
    engine::RectTransform::Of(*Graphic).SetLocalPosition(engine::Vector2(currPos.x, currPos.y));
}

} // namespace Corvane

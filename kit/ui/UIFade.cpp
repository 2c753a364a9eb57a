/*
 * Runs a fade as a state machine in Update: alpha rises to a level, holds for a time or until a
 * flag is set, then falls to zero, and is written to the target's graphics each frame on the way.
 * CreateInstance returns the fader already bound to a target or builds one, and FadeInOut resets
 * the state and sets it going. When the fade completes, Update disposes of the target as
 * disableType says and drops its reference; without a target, the next Update destroys the fader's
 * own object.
 */
#include "kit/ui/UIFade.h"

#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Corvane {

CORNER_ENUM(FadeOutAfter, {"Bool", FadeOutAfter::Bool}, {"Time", FadeOutAfter::Time});
CORNER_ENUM(DisableTypeAfter, {"Disable", DisableTypeAfter::Disable},
            {"Destroy", DisableTypeAfter::Destroy}, {"BothDestroy", DisableTypeAfter::BothDestroy});

void FadeValue::Reflect(engine::RecordBuilder<FadeValue>& r) {
    r.Field("Obj", &FadeValue::Obj);
    r.Field("Value", &FadeValue::Value);
}

CORNER_REGISTER(UIFade) {
    t.Field("FadeObj", &UIFade::FadeObj);
    t.Field("fadeValues", &UIFade::fadeValues);
    t.Field("outAfter", &UIFade::outAfter);
    t.Field("disableType", &UIFade::disableType);
    t.Field("fadeOut", &UIFade::fadeOut);
    t.Field("m_imgAlpha", &UIFade::m_imgAlpha);
    t.Field("m_txtAlpha", &UIFade::m_txtAlpha);
}

UIFade* UIFade::FindUIFader(engine::GameObject& FadeObject) {
    // A fader already marked for destruction is passed over, since it would be gone before a new
    // fade could run on it.
    for (UIFade* f : engine::FindObjectsOfType<UIFade>(true))
        if (f->FadeObj.get() == &FadeObject && !f->gameObject().pendingDestroy()) return f;
    return nullptr;
}

UIFade* UIFade::CreateInstance(engine::GameObject& FadeObject, const std::string& name, bool) {
    if (UIFade* existing = FindUIFader(FadeObject)) return existing;
    auto* go = engine::GameObject::Create(name);
    auto* fade = go->AddComponent<UIFade>();
    fade->FadeObj = &FadeObject;
    return fade;
}

void UIFade::ImageTextAlpha(float ImageAlpha, float TextAlpha) {
    m_imgAlpha = ImageAlpha;
    m_txtAlpha = TextAlpha;
}

// Alpha caps, fixed values and event lists are not touched here, so they can be set before or
// after the fade is started.
void UIFade::begin(float fadeTo, float fadeInSpeed, float fadeOutSpeed, float fadeOutTime,
                   bool SingleFade, DisableTypeAfter disableTypeAfter, FadeOutAfter fadeOutAfter) {
    if (FadeObj) FadeObj->SetActive(true);
    m_fadeTo = fadeTo;
    m_fadeInSpeed = fadeInSpeed;
    m_fadeOutSpeed = fadeOutSpeed;
    m_fadeOutTime = fadeOutTime;
    single = SingleFade;
    disableType = disableTypeAfter;
    outAfter = fadeOutAfter;
    startFadeOut = fadedIn = fadedOut = fadeCompleted = false;
    time = 0;
    start = startFadeIn = true;
}

void UIFade::FadeInOut(float fadeTo, float fadeInSpeed, float fadeOutSpeed, float fadeOutTime,
                       bool SingleFade, DisableTypeAfter disableTypeAfter,
                       FadeOutAfter fadeOutAfter) {
    m_Alpha = 0;
    begin(fadeTo, fadeInSpeed, fadeOutSpeed, fadeOutTime, SingleFade, disableTypeAfter,
          fadeOutAfter);
    colorFade = false;
}

void UIFade::FadeInOut(engine::Color startColor, float fadeTo, float fadeInSpeed,
                       float fadeOutSpeed, float fadeOutTime, bool SingleFade,
                       DisableTypeAfter disableTypeAfter, FadeOutAfter fadeOutAfter) {
    // The start colour's own alpha is dropped: while colorFade is set, Update copies m_Alpha into
    // this colour each frame.
    m_fadeColor = engine::Color(startColor.r, startColor.g, startColor.b, 0);
    begin(fadeTo, fadeInSpeed, fadeOutSpeed, fadeOutTime, SingleFade, disableTypeAfter,
          fadeOutAfter);
    colorFade = true;
}

void UIFade::ResetGraphicsColor(float alpha) {
    if (!FadeObj) return;
    for (engine::Graphic* g : FadeObj->GetComponentsInChildren<engine::Graphic>(true))
        g->color.a = alpha;
}

// Any graphic on an object without an Image takes the text cap, whether or not it is a text.
float UIFade::capFor(engine::GameObject& go) const {
    return go.GetComponent<engine::Image>() ? m_imgAlpha : m_txtAlpha;
}

// A cap is a ceiling, not a scale: with a cap of 0.5, a graphic follows alpha up to 0.5 and stays
// there while alpha goes on to 1.
void UIFade::applyAlpha() {
    engine::GameObject& target = *FadeObj;
    if (single) {
        if (auto* g = target.GetComponent<engine::Graphic>())
            g->color.a = GetAlpha(capFor(target));
        return;
    }
    for (engine::Graphic* g : target.GetComponentsInChildren<engine::Graphic>(false)) {
        engine::GameObject& go = g->gameObject();
        // A listed object shows its fixed value for the whole fade, whatever the alpha and caps;
        // if it is listed twice, the last entry wins.
        const FadeValue* fixed = nullptr;
        for (const FadeValue& v : fadeValues)
            if (v.Obj.get() == &go) fixed = &v;
        g->color.a = fixed ? fixed->Value : GetAlpha(capFor(go));
    }
}

void UIFade::Update() {
    const float dt = engine::Time::deltaTime();
    if (colorFade) m_fadeColor.a = m_Alpha;
    if (startFadeIn) {
        if (!fadedIn) {
            // Alpha may step past the level and is set back a frame later: for level 1, speed 4
            // and frames of 0.1 s it goes 0.4, 0.8, 1.2, then 1.
            if (m_Alpha <= m_fadeTo) {
                m_Alpha += dt * m_fadeInSpeed;
            } else {
                m_Alpha = m_fadeTo;
                fadedIn = true;
                // The handlers are called from a copy of the list, so one that adds or removes
                // handlers does not disturb this loop.
                for (auto& e : std::vector<ActionDelegate>(onFadeInEvent)) e(*this);
            }
        } else {
            bool release = false;
            if (outAfter == FadeOutAfter::Time) {
                // The hold is counted from the frame after the fade-in ended, because this branch
                // needs fadedIn.
                time += dt;
                release = time > m_fadeOutTime;
            } else {
                release = fadeOut;
            }
            if (release) {
                startFadeIn = false;
                startFadeOut = true;
            }
        }
    } else if (startFadeOut && !fadedOut) {
        // Alpha at or below 0.01 counts as faded out and is set to exactly 0 before the handlers
        // run.
        if (m_Alpha > 0.01f) {
            m_Alpha -= dt * m_fadeOutSpeed;
        } else {
            fadeCompleted = fadedOut = true;
            fadedIn = false;
            m_Alpha = 0;
            m_fadeColor.a = 0;
            for (auto& e : std::vector<ActionDelegate>(onFadeOutEvent)) e(*this);
        }
    }

    if (FadeObj) {
        if (!fadeCompleted && start) {
            applyAlpha();
            return;
        }
        engine::GameObject* target = FadeObj.get();
        // The reference is dropped before the target is disposed of, so the next Update finds no
        // target and removes this object even when the target was only deactivated.
        FadeObj = nullptr;
        start = false;
        switch (disableType) {
        case DisableTypeAfter::Disable:
            target->SetActive(false);
            break;
        case DisableTypeAfter::Destroy:
            engine::Destroy(target);
            break;
        case DisableTypeAfter::BothDestroy:
            engine::Destroy(target);
            engine::Destroy(&gameObject());
            break;
        }
    } else if (!gameObject().pendingDestroy()) {
        engine::Destroy(&gameObject());
    }
}

} // namespace Corvane

#pragma once
// UIFade: fades every graphic under one target object in, holds, and fades it out, with separate
// alpha caps for images and texts and fixed alphas for chosen children; when done it deactivates
// or destroys the target, and once the target is gone it removes its own object. One per target,
// made on demand by CreateInstance, and it must be started (FadeInOut) in the frame it is made:
// a fade that was never started disposes of its target in its first frame.
#include <functional>
#include <string>
#include <vector>

#include "kit/ui/UIFader.h"
#include "platform/core/Color.h"
#include "platform/object/Component.h"
#include "platform/object/FieldTraits.h"

namespace Corvane {

enum class DisableTypeAfter { Disable = 0, Destroy = 1, BothDestroy = 2 };

struct FadeValue {
    engine::Ref<engine::GameObject> Obj;
    float Value = 1;
    static void Reflect(engine::RecordBuilder<FadeValue>& r);
};

class UIFade : public engine::Behaviour {
    CORNER_COMPONENT(UIFade, engine::Behaviour)
public:
    using ActionDelegate = std::function<void(UIFade&)>;

    bool fadeOut = false;
    std::vector<ActionDelegate> onFadeInEvent, onFadeOutEvent;
    engine::Ref<engine::GameObject> FadeObj;
    std::vector<FadeValue> fadeValues;
    FadeOutAfter outAfter = FadeOutAfter::Time;
    DisableTypeAfter disableType = DisableTypeAfter::Disable;
    engine::Color m_fadeColor{1, 1, 1, 0};
    float m_Alpha = 0;
    float m_fadeTo = 1, m_fadeInSpeed = 1, m_fadeOutSpeed = 1, m_fadeOutTime = 0;
    float m_imgAlpha = 1, m_txtAlpha = 1;
    float time = 0;
    bool start = false, single = false, fadeCompleted = false, startFadeIn = false,
         startFadeOut = false, fadedIn = false, fadedOut = false, colorFade = false;

    // The fader of that target, or a new object `name` carrying a new one.
    static UIFade* CreateInstance(engine::GameObject& FadeObject, const std::string& name,
                                  bool hide = true);
    static UIFade* FindUIFader(engine::GameObject& FadeObject);

    void ImageTextAlpha(float ImageAlpha, float TextAlpha);
    void SetFadeValues(std::vector<FadeValue> values) { fadeValues = std::move(values); }
    void FadeInOut(float fadeTo, float fadeInSpeed, float fadeOutSpeed, float fadeOutTime,
                   bool SingleFade, DisableTypeAfter disableTypeAfter, FadeOutAfter fadeOutAfter);
    void FadeInOut(engine::Color startColor, float fadeTo, float fadeInSpeed, float fadeOutSpeed,
                   float fadeOutTime, bool SingleFade, DisableTypeAfter disableTypeAfter,
                   FadeOutAfter fadeOutAfter);
    void ResetGraphicsColor(float alpha);
    float GetAlpha() const { return m_Alpha; }
    float GetAlpha(float max) const { return m_Alpha < max ? m_Alpha : max; }

    void Update() override;

private:
    void begin(float fadeTo, float fadeInSpeed, float fadeOutSpeed, float fadeOutTime,
               bool SingleFade, DisableTypeAfter disableTypeAfter, FadeOutAfter fadeOutAfter);
    void applyAlpha();
    float capFor(engine::GameObject& go) const;
};

} // namespace Corvane

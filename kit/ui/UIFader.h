#pragma once
// UIFader: one alpha value (or one colour) that timed sequences drive up and down; whoever owns it
// runs the sequences on one of its components and copies the value to its own graphics. It is
// reused: every sequence resets its flags.
//
// The fades advance by the physics step, not the frame time, so they run faster at higher frame
// rates; the start alpha given to StartFadeIO is not used (a fade-in always starts from 0). Both
// are how the kit's panels have always faded and their timings were tuned against it.
#include "platform/core/Color.h"
#include "platform/object/Sequence.h"

namespace Corvane {

enum class FadeOutAfter { Bool = 0, Time = 1 };

class UIFader {
public:
    bool fadeCompleted = false;
    bool fadedIn = false;
    bool fadeOut = false; // ends the hold of a Bool fade
    engine::Color m_fadeColor{1, 1, 1, 0};
    float m_Alpha = 0;
    float m_fadeSpeed = 0;

    // Fade in to fadeInMax, hold (fadeOutTime seconds of real time, or until fadeOut is set),
    // fade out to 0, then set fadeCompleted.
    engine::Sequence StartFadeIO(float startAlpha, float fadeInSpeed, float fadeInMax,
                                 float fadeOutSpeed, float fadeOutTime, FadeOutAfter fadeOutAfter);
    // The same on the colour's alpha; red, green and blue come from startColor.
    engine::Sequence StartFadeIO(engine::Color startColor, float fadeInSpeed, float fadeInMax,
                                 float fadeOutSpeed, float fadeOutTime, FadeOutAfter fadeOutAfter);
    // From `start` down to 0, then fadeCompleted.
    engine::Sequence StartFadeOut(float startAlpha, float fadeOutSpeed);
    engine::Sequence StartFadeOut(engine::Color startColor, float fadeOutSpeed);

    void SetColor(engine::Color color);
    void SetFadeSpeed(float speed) { m_fadeSpeed = speed; }
    engine::Color GetFadeColor() const { return m_fadeColor; }
    float GetFadeAlpha() const { return m_Alpha; }

private:
    void setAlpha(float a);
    engine::Sequence fadeIO(float fadeInSpeed, float fadeInMax, float fadeOutSpeed,
                            float fadeOutTime, FadeOutAfter fadeOutAfter);
    engine::Sequence fadeOutFrom(float start, float fadeOutSpeed);
    engine::Sequence fadeDown(); // to below 0.1 by the physics step, then 0 and completed
};

} // namespace Corvane

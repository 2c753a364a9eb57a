/*
 * Moves one alpha up and down in coroutines, a fixed step at a time, and reports progress through
 * flags that the owner reads. The Start calls store any given colour at once and hand over to
 * fadeIO or fadeOutFrom, which both finish in fadeDown. Sequences share the alpha, speed and
 * flags, so two running at once would overwrite each other's state.
 */
#include "kit/ui/UIFader.h"

#include "platform/object/Time.h"

namespace Corvane {

using engine::NextFrame;

// Keeps the plain alpha and the colour's alpha equal, so an owner may read either.
void UIFader::setAlpha(float a) {
    m_Alpha = a;
    m_fadeColor.a = a;
}

void UIFader::SetColor(engine::Color color) {
    m_fadeColor = color;
    m_Alpha = color.a;
}

engine::Sequence UIFader::StartFadeIO(float, float fadeInSpeed, float fadeInMax,
                                      float fadeOutSpeed, float fadeOutTime,
                                      FadeOutAfter fadeOutAfter) {
    return fadeIO(fadeInSpeed, fadeInMax, fadeOutSpeed, fadeOutTime, fadeOutAfter);
}

engine::Sequence UIFader::StartFadeIO(engine::Color startColor, float fadeInSpeed,
                                      float fadeInMax, float fadeOutSpeed, float fadeOutTime,
                                      FadeOutAfter fadeOutAfter) {
    m_fadeColor = engine::Color(startColor.r, startColor.g, startColor.b, m_fadeColor.a);
    return fadeIO(fadeInSpeed, fadeInMax, fadeOutSpeed, fadeOutTime, fadeOutAfter);
}

engine::Sequence UIFader::StartFadeOut(float startAlpha, float fadeOutSpeed) {
    return fadeOutFrom(startAlpha, fadeOutSpeed);
}

engine::Sequence UIFader::StartFadeOut(engine::Color startColor, float fadeOutSpeed) {
    m_fadeColor = startColor;
    return fadeOutFrom(startColor.a, fadeOutSpeed);
}

engine::Sequence UIFader::fadeIO(float fadeInSpeed, float fadeInMax, float fadeOutSpeed,
                                 float fadeOutTime, FadeOutAfter fadeOutAfter) {
    fadeCompleted = false;
    fadedIn = false;
    // Cleared so that a release left from an earlier fade cannot end this hold; one set during the
    // fade-in ends the hold as soon as it begins.
    fadeOut = false;
    m_fadeSpeed = fadeInSpeed;
    setAlpha(0);
    // The last step may overshoot: with a step of 0.3 and a maximum of 1, alpha goes 0.3, 0.6,
    // 0.9, 1.2, and is then set to 1.
    while (m_Alpha <= fadeInMax) {
        setAlpha(m_Alpha + engine::Time::fixedDeltaTime() * m_fadeSpeed);
        co_await NextFrame();
    }
    setAlpha(fadeInMax);
    fadedIn = true;
    m_fadeSpeed = fadeOutSpeed;
    if (fadeOutAfter == FadeOutAfter::Time)
        co_await engine::WaitForSecondsRealtime(fadeOutTime);
    else
        co_await engine::WaitUntil([this] { return fadeOut; });
    co_await fadeDown();
}

engine::Sequence UIFader::fadeDown() {
    // A start below 0.1 skips the loop and completes at once.
    while (m_Alpha >= 0.1f) {
        setAlpha(m_Alpha - engine::Time::fixedDeltaTime() * m_fadeSpeed);
        co_await NextFrame();
    }
    setAlpha(0);
    fadeCompleted = true;
    co_await NextFrame();
}

engine::Sequence UIFader::fadeOutFrom(float start, float fadeOutSpeed) {
    setAlpha(start);
    fadeCompleted = false;
    fadedIn = true;
    m_fadeSpeed = fadeOutSpeed;
    co_await fadeDown();
}

} // namespace Corvane

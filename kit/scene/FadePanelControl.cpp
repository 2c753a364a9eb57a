/*
 * Fades the loading screen's panel by playing one of two named clips on the Animation that Awake
 * finds on the panel's object. Without that component the fades do nothing and isFading is false,
 * so a caller waiting on it is not held up.
 */
#include "kit/scene/FadePanelControl.h"

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Image.h"

namespace Corvane {

CORNER_REGISTER(FadePanelControl) {
    t.Field("fadePanel", &FadePanelControl::fadePanel);
    t.Field("FadeIn", &FadePanelControl::FadeIn);
    t.Field("FadeOut", &FadePanelControl::FadeOut);
    t.Field("speed", &FadePanelControl::speed);
    t.Method("FadeInPanel", &FadePanelControl::FadeInPanel);
    t.Method("FadeOutPanel", &FadePanelControl::FadeOutPanel);
}

void FadePanelControl::Awake() {
    if (fadePanel) anim = fadePanel->GetComponent<engine::Animation>();
    if (!anim) engine::Log::Error("Animation component does not exist!");
}

// The speed is set on the clip's state before each Play, so a changed field applies from the next
// fade.
void FadePanelControl::play(const std::string& clip) {
    if (!anim) return;
    if (engine::AnimationState* state = anim->GetState(clip)) state->speed = speed;
    anim->Play(clip);
}

void FadePanelControl::FadeInPanel() { play(FadeIn); }
void FadePanelControl::FadeOutPanel() { play(FadeOut); }
bool FadePanelControl::isFading() const { return anim && anim->isPlaying(); }

} // namespace Corvane

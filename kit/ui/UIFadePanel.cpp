/*
 * Runs a fader's sequences on this component and copies the fader's colour to the image each
 * frame, so the sequences never touch the image themselves. showImage makes the image visible and
 * lets it catch the pointer; once the fader reports completion, Update undoes both. FadeIn holds
 * until the fader's fadeOut flag is set and FadeBlink holds for a given time, while the fade-outs
 * go straight down from the image's current alpha.
 */
#include "kit/ui/UIFadePanel.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Image.h"

namespace Corvane {

CORNER_REGISTER(UIFadePanel) {
    t.Field("FadeImage", &UIFadePanel::FadeImage);
    t.Field("FadeSpeed", &UIFadePanel::FadeSpeed);
    t.Field("startFadeOut", &UIFadePanel::startFadeOut);
    t.Field("isFading", &UIFadePanel::isFading);
    t.Method("FadeIn", &UIFadePanel::FadeIn);
    t.Method("FadeOut", &UIFadePanel::FadeOut);
    t.Method("FadeBlink", &UIFadePanel::FadeBlink);
}

engine::Color UIFadePanel::imageColor() const {
    return FadeImage ? FadeImage->color : engine::Color(0, 0, 0, 1);
}

void UIFadePanel::showImage() {
    if (FadeImage) {
        FadeImage->gameObject().SetActive(true);
        FadeImage->raycastTarget = true;
    }
}

void UIFadePanel::Awake() {
    if (!FadeImage) return;
    FadeImage->gameObject().SetActive(true);
    // The fader starts from the image's own colour, clear, so the frame copy below keeps a black
    // panel black (the fader's default colour is a clear white).
    const engine::Color c = FadeImage->color;
    fader.SetColor(engine::Color(c.r, c.g, c.b, 0));
}

void UIFadePanel::Start() {
    if (!startFadeOut) return;
    showImage();
    StartSequence(fader.StartFadeOut(imageColor(), FadeSpeed));
}

void UIFadePanel::FadeIn() {
    isFading = true;
    showImage();
    // With Bool the hold time of 3 plays no part; the panel stays up until fader.fadeOut becomes
    // true.
    StartSequence(fader.StartFadeIO(imageColor(), FadeSpeed, 1, 2.5f, 3, FadeOutAfter::Bool));
}

void UIFadePanel::FadeOut() {
    isFading = true;
    showImage();
    StartSequence(fader.StartFadeOut(imageColor(), FadeSpeed));
}

void UIFadePanel::FadeOutAndDestroy(engine::GameObject* DestroyOBJ) {
    StartSequence(fader.StartFadeOut(imageColor(), FadeSpeed));
    engine::Ref<engine::GameObject> target = DestroyOBJ;
    // The panel and the target are passed as parameters, not captured, because parameters are kept
    // in the coroutine's frame while the captures of this temporary lambda would be gone when it
    // resumes.
    StartSequence([](UIFadePanel* self, engine::Ref<engine::GameObject> obj) -> engine::Sequence {
        co_await engine::WaitUntil([self] { return self->fader.fadeCompleted; });
        if (obj) engine::Destroy(obj.get());
    }(this, target));
}

void UIFadePanel::FadeBlink(float time) {
    showImage();
    StartSequence(fader.StartFadeIO(imageColor(), FadeSpeed, 1, 2.5f, time, FadeOutAfter::Time));
}

void UIFadePanel::Update() {
    if (!FadeImage) return;
    if (fader.fadeCompleted) {
        FadeImage->raycastTarget = false;
        FadeImage->gameObject().SetActive(false);
    }
    // The copy also runs in the frame that hides the image, which leaves the image clear.
    FadeImage->color = fader.GetFadeColor();
}

void UIFadePanel::FixedUpdate() { isFading = fader.fadeCompleted; }

} // namespace Corvane

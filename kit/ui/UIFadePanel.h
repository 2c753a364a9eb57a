#pragma once
// UIFadePanel: a full-screen image that fades in, out or blinks through a UIFader (the black panel
// around scene changes). Put it on a parent of the image: the image's object is deactivated when a
// fade completes.
//
// `isFading` follows the fader's fadeCompleted each physics step: it reads true once a fade has
// completed and false while one runs or holds. The game manager's scene switch waits on it as it
// stands.
#include "kit/ui/UIFader.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Image;
}

namespace Corvane {

class UIFadePanel : public engine::Behaviour {
    CORNER_COMPONENT(UIFadePanel, engine::Behaviour)
public:
    UIFader fader;
    engine::Ref<engine::Image> FadeImage;
    float FadeSpeed = 1;
    bool startFadeOut = false;
    bool isFading = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void FadeIn();
    void FadeOut();
    void FadeOutAndDestroy(engine::GameObject* DestroyOBJ);
    void FadeBlink(float time);

private:
    engine::Color imageColor() const;
    void showImage();
};

} // namespace Corvane

#pragma once
// FadePanelControl: the loading screen's fade image, faded by its two animation clips.
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Animation;
class Image;
} // namespace engine

namespace Corvane {

class FadePanelControl : public engine::Behaviour {
    CORNER_COMPONENT(FadePanelControl, engine::Behaviour)
public:
    engine::Ref<engine::Image> fadePanel;
    std::string FadeIn = "FadeIn";
    std::string FadeOut = "FadeOut";
    float speed = 1;
    engine::Ref<engine::Animation> anim;

    void Awake() override;
    void FadeInPanel();
    void FadeOutPanel();
    bool isFading() const;

private:
    void play(const std::string& clip);
};

} // namespace Corvane

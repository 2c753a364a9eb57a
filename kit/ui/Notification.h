#pragma once
// Notification: one pushed notice (a new or completed objective, a pick-up line). SetMessage
// writes its text, fades it in, holds it and fades it out through a UIFade that removes the
// notice when done, while its graphic glides from where it was placed to FadeTo.
#include <string>

#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Image;
class Sprite;
} // namespace engine

namespace Corvane {

class Notification : public engine::Behaviour {
    CORNER_COMPONENT(Notification, engine::Behaviour)
public:
    std::string id;
    engine::Ref<engine::GameObject> Graphic;
    engine::Ref<engine::Image> IconSprite;
    engine::Vector3 FadeTo{};
    float FadeSmooth = 10;
    float FadeInSpeed = 2;
    float FadeOutSpeed = 5;
    engine::Vector3 currPos{}, velocity{};
    bool start = false;

    void SetMessage(const std::string& message, float time, engine::Sprite* icon, bool upper);
    void ResetGraphicColor();
    void Update() override;
};

// Upper case of the plain letters (the kit's texts are ASCII; mark-up tags keep working since
// the rich-text reader ignores case in tag names).
std::string ToUpperText(std::string text);

} // namespace Corvane

#pragma once
// TabButton: a tab of a group; colours for normal, hover, pressed and held (selected), on its
// image and on its first child's text. Clicking holds this tab and releases the others.
#include <vector>

#include "platform/core/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Corvane {

class TabButton : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerEnterHandler,
                  public engine::IPointerExitHandler,
                  public engine::IPointerClickHandler {
    CORNER_COMPONENT(TabButton, engine::Behaviour)
public:
    std::vector<engine::Ref<TabButton>> tabButtons;
    bool holdColor = false;
    engine::Color NormalColor = engine::Color::white(), HoverColor = engine::Color::white(),
                  PressedColor = engine::Color::white(), HoldColor = engine::Color::white();
    engine::Color TextNormalColor = engine::Color::white(),
                  TextHoverColor = engine::Color::white(),
                  TextPressedColor = engine::Color::white(),
                  TextHoldColor = engine::Color::white();
    engine::Ref<engine::Image> btnImg;
    engine::Ref<engine::Text> btnTxt;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
    void OnPointerClick(engine::PointerEventData&) override;
    void Unhold();

private:
    void paint(engine::Color image, engine::Color text);
};

} // namespace Corvane

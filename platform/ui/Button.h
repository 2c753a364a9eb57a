#pragma once
// A push button: a left click (press and release over it) while interactable raises onClick.
#include "platform/object/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    CORNER_COMPONENT(Button, Selectable)
public:
    SceneEvent onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (keyboard submit, tests): the same checks as a pointer click.
    void Press();
};

} // namespace engine

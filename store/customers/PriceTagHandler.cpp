#include "store/customers/PriceTagHandler.h"

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Button.h"

namespace store {

CORNER_REGISTER(PriceTagHandler) {}

void PriceTagHandler::Start() {
    if (button) button->SetActive(false);
    if (slider) slider->gameObject().SetActive(false);
    if (button) {
        if (auto* ui = button->GetComponent<engine::Button>())
            ui->onClick.AddListener([this] { OnButtonClicked(); }, this);
    }
}

void PriceTagHandler::Update() {
    if (!button) return;
    bool onTag = false;
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::RaycastHit hit;
        // The default mask leaves out "Ignore Raycast", where the shelves' trigger volumes lie,
        // so the volume in front of a shelf does not hide the shelf's own tag.
        if (engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                     raycastDistance) &&
            hit.collider)
            onTag = hit.collider->CompareTag(params().tag);
    }
    if (button->activeSelf() != onTag) button->SetActive(onTag);
}

void PriceTagHandler::OnButtonClicked() {
    if (slider) slider->gameObject().SetActive(true);
    if (button) button->SetActive(false);
}

} // namespace store

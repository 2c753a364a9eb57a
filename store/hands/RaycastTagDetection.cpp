/*
 * Switches between a walking view and a counter view by turning groups of objects on and off.
 * Start connects the counter button to OnCounterButtonClick, and Update decides each frame from
 * the main camera's ray whether that button shows. The two click handlers are mirror images: each
 * turns its own view's objects off before it turns the other's on. Every object reference is
 * tested before use, so a scene may leave some unset.
 */
#include "store/hands/RaycastTagDetection.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(RaycastTagDetection) {
    using R = RaycastTagDetection;
    t.Field("distance", &R::distance);
    t.Field("counterButton", &R::counterButton);
    t.Field("Player", &R::Player);
    t.Field("CounterCamera", &R::CounterCamera);
    t.Field("panel", &R::panel);
    t.Field("Cf2", &R::Cf2);
    t.Field("counterButtonComponent", &R::counterButtonComponent);
    t.Method("OnCounterButtonClick", &R::OnCounterButtonClick);
    t.Method("OnBackButtonClick", &R::OnBackButtonClick);
}

void RaycastTagDetection::Start() {
    if (!counterButton) return;
    // Looked up once from counterButton, replacing any value the registered field held; without a
    // Button component there is no listener, but Update still shows and hides the object.
    counterButtonComponent = counterButton->GetComponent<engine::Button>();
    if (counterButtonComponent)
        counterButtonComponent->onClick.AddListener([this] { OnCounterButtonClick(); }, this);
}

void RaycastTagDetection::Update() {
    if (!counterButton) return;
    // Starts as false, so a missing camera, a ray that hits nothing within distance and a hit with
    // another tag all hide the button.
    bool onCounter = false;
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::RaycastHit hit;
        const engine::Transform& eye = camera->transform();
        if (engine::Physics::Raycast(eye.position(), eye.forward(), hit, distance) && hit.collider)
            onCounter = hit.collider->CompareTag("Counter");
    }
    // Written every frame, so a SetActive made elsewhere on the button lasts only until this line
    // runs again.
    counterButton->SetActive(onCounter);
}

// The walking view goes first, so the two views' cameras and listeners never overlap.
void RaycastTagDetection::OnCounterButtonClick() {
    if (Player) Player->SetActive(false);
    if (counterButton) counterButton->SetActive(false);
    if (Cf2) Cf2->SetActive(false);
    if (panel) panel->SetActive(true);
    if (CounterCamera) CounterCamera->SetActive(true);
}

// Back to walking: the counter view's objects swap back. The counter button follows the look
// ray again from the next frame.
void RaycastTagDetection::OnBackButtonClick() {
    if (panel) panel->SetActive(false);
    if (CounterCamera) CounterCamera->SetActive(false);
    if (Player) Player->SetActive(true);
    if (Cf2) Cf2->SetActive(true);
}

} // namespace store

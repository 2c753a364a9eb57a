/*
 * Keeps the two signs, the button and the door in step. Start puts the signs in the closed state
 * and ties the button to SwitchCubes, while Update shows that button only when the main camera's
 * ray meets a sign. SwitchCubes swaps the signs, starts RotateDoorTo as a sequence that runs on
 * over later frames, and has isOpen worked out again from the open sign.
 */
#include "store/customers/CubeSwitcher.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Log;

CORNER_REGISTER(CubeSwitcher) {
    t.Field("raycastDistance", &CubeSwitcher::raycastDistance);
    t.Field("openCube", &CubeSwitcher::openCube);
    t.Field("closeCube", &CubeSwitcher::closeCube);
    t.Field("switchButton", &CubeSwitcher::switchButton);
    t.Field("shopDoor", &CubeSwitcher::shopDoor);
    t.Field("isOpen", &CubeSwitcher::isOpen);
    t.Method("SwitchCubes", &CubeSwitcher::SwitchCubes);
    t.Method("UpdateIsOpen", &CubeSwitcher::UpdateIsOpen);
}

// The signs are set before UpdateIsOpen reads them, so isOpen starts false even if the scene left
// the open sign active. The door is not turned here.
void CubeSwitcher::Start() {
    if (closeCube) closeCube->SetActive(true);
    if (openCube) openCube->SetActive(false);
    if (switchButton) switchButton->onClick.AddListener([this] { SwitchCubes(); }, this);
    UpdateIsOpen();
}

void CubeSwitcher::Update() {
    if (!switchButton) return;
    engine::Camera* camera = engine::Camera::main();
    bool onSign = false;
    if (camera) {
        engine::RaycastHit hit;
        const engine::Transform& eye = camera->transform();
        // Every layer, but not the trigger volumes: the customers' and the shelves' volumes are
        // invisible and stood between the player and the sign from most of the shop.
        if (engine::Physics::Raycast(eye.position(), eye.forward(), hit, raycastDistance,
                                     engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Ignore) &&
            hit.collider)
            onSign = hit.collider->CompareTag("Open") || hit.collider->CompareTag("Close");
    }
    // With no main camera, or nothing hit within raycastDistance, onSign is still false and the
    // button is hidden.
    switchButton->gameObject().SetActive(onSign);
}

void CubeSwitcher::SwitchCubes() {
    Log::Info("SwitchCubes triggered.");
    engine::Quaternion target;
    // The open sign is tested first, so if both signs are active the shop closes.
    if (openCube && openCube->activeSelf()) {
        openCube->SetActive(false);
        if (closeCube) closeCube->SetActive(true);
        Log::Info("Rotating door to closed (0,0,0)");
        target = engine::Quaternion::Euler(0, 0, 0);
    } else if (closeCube && closeCube->activeSelf()) {
        if (openCube) openCube->SetActive(true);
        closeCube->SetActive(false);
        Log::Info("Rotating door to open (0,-92,0)");
        target = engine::Quaternion::Euler(0, -92, 0);
    } else {
        // With neither sign active there is no state to toggle, so the door stays where it is.
        UpdateIsOpen();
        return;
    }
    // The swing takes DoorSwingSeconds, but isOpen follows the signs and changes at once.
    StartSequence(RotateDoorTo(target));
    UpdateIsOpen();
}

void CubeSwitcher::UpdateIsOpen() { isOpen = openCube && openCube->activeSelf(); }

std::string CubeSwitcher::GetActiveCubeStatus() const {
    if (openCube && openCube->activeSelf()) return "Open Cube";
    if (closeCube && closeCube->activeSelf()) return "Close Cube";
    return "No Cube Active";
}

// Swings that overlap all write the rotation; each lasts the same time, so the one started last
// ends last and leaves the door at its own target.
engine::Sequence CubeSwitcher::RotateDoorTo(engine::Quaternion targetRotation) {
    if (!shopDoor) {
        Log::Warning(gameObject().name() + ": CubeSwitcher: no shop door to swing");
        co_return;
    }
    engine::Ref<engine::GameObject> door = shopDoor;
    // Starting from the door's present rotation lets a swing begun halfway through another carry
    // on without a jump.
    const engine::Quaternion start = door->transform().localRotation();
    float elapsed = 0;
    while (elapsed < DoorSwingSeconds) {
        // The door may be destroyed between frames, so it is checked again after each wait.
        if (!door) co_return;
        // Opening from 0 to -92 degrees, 1.25 s in gives a fraction of 0.25 and a door at about
        // -23 degrees.
        door->transform().SetLocalRotation(
            engine::Quaternion::Slerp(start, targetRotation, elapsed / DoorSwingSeconds));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (!door) co_return;
    // The loop ends before a fraction of 1 is written, so the exact target is set here.
    door->transform().SetLocalRotation(targetRotation);
    Log::Info("Door rotation complete. Current rotation: " +
              engine::ToString(door->transform().localEulerAngles()));
}

} // namespace store

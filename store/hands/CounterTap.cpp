/*
 * Splits tap handling in two: ForEachTap polls the input and passes on screen positions, and
 * TapHits tests one position against an object. The click handlers chain them from Update.
 */
#include "store/hands/CounterTap.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace store {

void ForEachTap(const std::function<void(engine::Vector2)>& handle) {
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::Vector3 m = engine::Input::mousePosition();
        handle(engine::Vector2(m.x, m.y));
    }
    // Read independently of the mouse, so handle can run twice in one frame and must tolerate a
    // repeat.
    if (engine::Input::touchCount() > 0) {
        engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) handle(touch.position);
    }
}

bool TapHits(engine::Vector2 screen, const engine::GameObject& target) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0)),
                                  hit))
        return false;
    // Compares the object itself, so a collider on a child of target does not count.
    return hit.collider && &hit.collider->gameObject() == &target;
}

} // namespace store

/*
 * Each update casts a ray from the main camera through the mouse position, at most rayDistance
 * long, and switches the music button's object on when it meets the music box or off when it meets
 * nothing.
 */
#include "store/flow/MusicBoxRaycast.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(MusicBoxRaycast) {
    t.Field("musicButton", &MusicBoxRaycast::musicButton);
    t.Field("musicBox", &MusicBoxRaycast::musicBox);
    t.Field("rayDistance", &MusicBoxRaycast::rayDistance);
}

// Something else in the way (a wall before the box) leaves the button as it is.
void MusicBoxRaycast::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !musicButton) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                 rayDistance)) {
        // Only a collider on the musicBox object itself counts; a hit on a child's collider is
        // something else.
        if (musicBox && hit.collider && &hit.collider->gameObject() == musicBox.get())
            musicButton->gameObject().SetActive(true);
    } else {
        musicButton->gameObject().SetActive(false);
    }
}

} // namespace store

#pragma once
// First-person pointer capture for a play scene: while no panel of the scene is open the mouse
// pointer is captured (locked, hidden) and the crosshair shows; any open panel frees the pointer
// so it can reach the panel, and closing it captures the pointer again. A held `freeKey` frees it
// too, to reach a HUD button. The capture goes through Cursor, the same calls game code makes;
// the component only writes when its own answer changes, so other lock calls keep their effect.
//
// Capture needs a real mouse: the window turns it on with SetAvailable (not on touch screens,
// not in headless runs), so a run without one only shows and hides the crosshair.
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/object/Component.h"

namespace engine {

class PointerCapture final : public Behaviour {
    CORNER_COMPONENT(PointerCapture, Behaviour)
public:
    std::vector<Ref<GameObject>> panels; // any one active frees the pointer
    Ref<GameObject> crosshair;           // shown while no panel is open
    KeyCode freeKey = KeyCode::LeftAlt;

    static void SetAvailable(bool available);
    static bool available();

    // True while one of the panels is open.
    bool anyPanelOpen() const;
    bool captured() const { return captured_; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Capture(bool capture);
    bool captured_ = false;
};

} // namespace engine

/*
 * LateUpdate works out once a frame whether the pointer should be locked and hands the answer to
 * Capture, which compares it with captured_ and writes to Cursor only on a change. OnEnable seeds
 * captured_, and OnDisable ends a capture this component holds.
 */
#include "platform/input/PointerCapture.h"

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace engine {
namespace {
// Shared by all instances; until SetAvailable(true) is called, LateUpdate only ever asks for a
// free pointer.
bool g_available = false;
}

CORNER_REGISTER(PointerCapture) {
    t.Field("panels", &PointerCapture::panels);
    t.Field("crosshair", &PointerCapture::crosshair);
    t.Field("freeKey", &PointerCapture::freeKey);
}

void PointerCapture::SetAvailable(bool available) { g_available = available; }
bool PointerCapture::available() { return g_available; }

bool PointerCapture::anyPanelOpen() const {
    for (const auto& p : panels)
        if (p && p->activeInHierarchy()) return true;
    return false;
}

// Starting from the real lock state lets the first LateUpdate release a lock that is not wanted.
void PointerCapture::OnEnable() { captured_ = Cursor::lockState() == CursorLockMode::Locked; }

// After every Update, so a panel opened or closed this frame counts at once.
void PointerCapture::LateUpdate() {
    const bool open = anyPanelOpen();
    // Equal flags mean the crosshair is in the wrong state.
    if (crosshair && crosshair->activeSelf() == open) crosshair->SetActive(!open);
    const bool freed = freeKey != KeyCode::None && Input::GetKey(freeKey);
    Capture(g_available && !open && !freed);
}

void PointerCapture::OnDisable() { Capture(false); }

void PointerCapture::Capture(bool capture) {
    if (capture == captured_) return;
    captured_ = capture;
    Cursor::SetLockState(capture ? CursorLockMode::Locked : CursorLockMode::None);
    Cursor::SetVisible(!capture);
}

} // namespace engine

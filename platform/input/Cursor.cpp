/*
 * Keeps the wanted lock mode and visibility in two file-local variables. The setters only store a
 * value, and Reset restores None and visible, the same values the variables start with.
 */
#include "platform/input/Cursor.h"

#include "platform/object/Reflect.h"

namespace engine {
namespace {
CursorLockMode g_lock = CursorLockMode::None;
bool g_visible = true;
} // namespace

CORNER_ENUM(CursorLockMode, {"None", CursorLockMode::None}, {"Locked", CursorLockMode::Locked},
            {"Confined", CursorLockMode::Confined});

CursorLockMode Cursor::lockState() { return g_lock; }
void Cursor::SetLockState(CursorLockMode mode) { g_lock = mode; }
bool Cursor::visible() { return g_visible; }
void Cursor::SetVisible(bool visible) { g_visible = visible; }
void Cursor::Reset() {
    g_lock = CursorLockMode::None;
    g_visible = true;
}

} // namespace engine

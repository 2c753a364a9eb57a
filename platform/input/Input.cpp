#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/loop/Time.h"

namespace engine {
namespace {

struct Event {
    enum Kind { Down, Up, Press } kind;
    KeyCode key;
};

struct AxisState {
    float smoothed = 0;
    float raw = 0;
    float delta = 0;        // this frame's added motion
    float pendingDelta = 0; // queued for the next frame
    bool hasOverride = false;
    float override = 0;
};

struct State {
    std::array<bool, kKeyCodeLimit> held{};
    std::array<bool, kKeyCodeLimit> down{};
    std::array<bool, kKeyCodeLimit> up{};
    std::vector<Event> queue;
    std::vector<KeyCode> releaseNext;
    std::map<std::string, AxisState, std::less<>> axes;
    Vector3 mouse{};
    Vector2 pendingMouse{};
    bool mouseQueued = false;
    Vector2 scroll{}, pendingScroll{};
    bool anyDown = false;
};

State& st() {
    static State s = [] {
        State x;
        for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
            x.axes[a] = AxisState{};
        return x;
    }();
    return s;
}

int idx(KeyCode k) {
    int i = static_cast<int>(k);
    return (i >= 0 && i < kKeyCodeLimit) ? i : 0;
}

std::optional<KeyCode> byName(std::string_view name) {
    if (auto k = KeyCodeFromName(name)) return k;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return KeyCodeFromName(std::string(1, char(name[0] - 32)));
    if (name == "space") return KeyCode::Space;
    if (name == "escape") return KeyCode::Escape;
    if (name == "return" || name == "enter") return KeyCode::Return;
    Log::Warning("Input Key named: " + std::string(name) + " is unknown");
    return std::nullopt;
}

AxisState* axis(std::string_view name) {
    auto& a = st().axes;
    auto it = a.find(name);
    if (it == a.end()) {
        Log::Warning("Input Axis " + std::string(name) + " is not setup.");
        return nullptr;
    }
    return &it->second;
}

float keyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    auto& s = st();
    float v = 0;
    if (s.held[idx(pos1)] || s.held[idx(pos2)]) v += 1;
    if (s.held[idx(neg1)] || s.held[idx(neg2)]) v -= 1;
    return v;
}

bool button(std::string_view name, const std::array<bool, kKeyCodeLimit>& table, bool& known) {
    known = true;
    if (name == "Fire1") return table[idx(KeyCode::Mouse0)] || table[idx(KeyCode::LeftControl)];
    if (name == "Fire2") return table[idx(KeyCode::Mouse1)] || table[idx(KeyCode::LeftAlt)];
    if (name == "Fire3") return table[idx(KeyCode::Mouse2)] || table[idx(KeyCode::LeftShift)];
    if (name == "Jump") return table[idx(KeyCode::Space)];
    if (name == "Submit") return table[idx(KeyCode::Return)];
    if (name == "Cancel") return table[idx(KeyCode::Escape)];
    known = false;
    return false;
}

} // namespace

bool Input::GetKey(KeyCode key) { return st().held[idx(key)]; }
bool Input::GetKeyDown(KeyCode key) { return st().down[idx(key)]; }
bool Input::GetKeyUp(KeyCode key) { return st().up[idx(key)]; }
bool Input::GetKey(std::string_view name) {
    auto k = byName(name);
    return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
    auto k = byName(name);
    return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
    auto k = byName(name);
    return k && GetKeyUp(*k);
}
bool Input::anyKey() {
    for (bool h : st().held)
        if (h) return true;
    return false;
}
bool Input::anyKeyDown() { return st().anyDown; }

float Input::GetAxis(std::string_view name) {
    AxisState* a = axis(name);
    if (!a) return 0;
    if (a->hasOverride) return a->override;
    return a->smoothed + a->delta;
}

float Input::GetAxisRaw(std::string_view name) {
    AxisState* a = axis(name);
    if (!a) return 0;
    if (a->hasOverride) return a->override;
    return a->raw + a->delta;
}

bool Input::GetButton(std::string_view name) {
    bool known;
    bool v = button(name, st().held, known);
    if (!known) Log::Warning("Input Button " + std::string(name) + " is not setup.");
    return v;
}
bool Input::GetButtonDown(std::string_view name) {
    bool known;
    bool v = button(name, st().down, known);
    if (!known) Log::Warning("Input Button " + std::string(name) + " is not setup.");
    return v;
}
bool Input::GetButtonUp(std::string_view name) {
    bool known;
    bool v = button(name, st().up, known);
    if (!known) Log::Warning("Input Button " + std::string(name) + " is not setup.");
    return v;
}

Vector3 Input::mousePosition() { return st().mouse; }
Vector2 Input::mouseScrollDelta() { return st().scroll; }
bool Input::GetMouseButton(int b) { return b >= 0 && b <= 6 && GetKey(static_cast<KeyCode>(323 + b)); }
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b <= 6 && GetKeyDown(static_cast<KeyCode>(323 + b));
}
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b <= 6 && GetKeyUp(static_cast<KeyCode>(323 + b)); }

void Input::QueueKeyDown(KeyCode key) { st().queue.push_back({Event::Down, key}); }
void Input::QueueKeyUp(KeyCode key) { st().queue.push_back({Event::Up, key}); }
void Input::QueueKeyPress(KeyCode key) { st().queue.push_back({Event::Press, key}); }

void Input::SetAxisOverride(std::string_view name, float value) {
    AxisState* a = axis(name);
    if (!a) return;
    a->hasOverride = !std::isnan(value);
    a->override = a->hasOverride ? value : 0;
}

void Input::ClearAxisOverrides() {
    for (auto& [n, a] : st().axes) a.hasOverride = false;
}

void Input::AddAxisDelta(std::string_view name, float delta) {
    if (AxisState* a = axis(name)) a->pendingDelta += delta;
}

void Input::QueueMousePosition(Vector2 position) {
    st().pendingMouse = position;
    st().mouseQueued = true;
}

void Input::QueueScroll(Vector2 delta) { st().pendingScroll = st().pendingScroll + delta; }

bool Input::IsKnownAxis(std::string_view name) { return st().axes.count(std::string(name)) != 0; }

void Input::Reset() {
    auto& s = st();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.queue.clear();
    s.releaseNext.clear();
    for (auto& [n, a] : s.axes) a = AxisState{};
    s.mouse = Vector3{};
    s.mouseQueued = false;
    s.scroll = s.pendingScroll = Vector2{};
    s.anyDown = false;
}

void Input::BeginFrame(float dt) {
    auto& s = st();
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    for (KeyCode k : s.releaseNext) {
        if (s.held[idx(k)]) s.up[idx(k)] = true;
        s.held[idx(k)] = false;
    }
    s.releaseNext.clear();
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (auto& e : queue) {
        int i = idx(e.key);
        if (e.kind == Event::Up) {
            if (s.held[i]) s.up[i] = true;
            s.held[i] = false;
            continue;
        }
        if (!s.held[i]) {
            s.down[i] = true;
            s.anyDown = true;
        }
        s.held[i] = true;
        if (e.kind == Event::Press) s.releaseNext.push_back(e.key);
    }
    if (s.mouseQueued) {
        s.mouse = Vector3(s.pendingMouse.x, s.pendingMouse.y, 0);
        s.mouseQueued = false;
    }
    s.scroll = s.pendingScroll;
    s.pendingScroll = Vector2{};

    // Key axes move towards their raw value at 3 units a second and snap through zero, as the
    // mainstream default input map does.
    auto keyed = [&](std::string_view name, float raw) {
        AxisState& a = s.axes.find(name)->second;
        a.raw = raw;
        const float speed = 3.0f * dt;
        if (raw == 0) {
            a.smoothed = std::abs(a.smoothed) <= speed ? 0 : a.smoothed - std::copysign(speed, a.smoothed);
        } else {
            if (a.smoothed * raw < 0) a.smoothed = 0; // snap
            a.smoothed = std::clamp(a.smoothed + raw * speed, -1.0f, 1.0f);
        }
    };
    keyed("Horizontal", keyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow));
    keyed("Vertical", keyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow));
    for (auto& [n, a] : s.axes) {
        a.delta = a.pendingDelta;
        a.pendingDelta = 0;
    }
    s.axes.find(std::string_view("Mouse ScrollWheel"))->second.delta += s.scroll.y * 0.1f;
}

InputSystem& InputSystem::Get() {
    static InputSystem s;
    return s;
}

void InputSystem::BeginFrame() { Input::BeginFrame(Time::unscaledDeltaTime()); }

} // namespace engine

/*
 * Collects input between frames and turns it into one picture per frame. The Queue calls only add
 * to pending fields of a single State reached through st(); BeginFrame, driven by InputSystem,
 * turns those into the held, down, up, axis and touch values that the Get calls read.
 * SetKeyHeldNow, SetHeldAxis and AddAxisDeltaNow skip the queue and change the current values
 * directly. Axis and button names form a fixed set, and reading an unknown one logs a warning.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"

namespace engine {
namespace {

constexpr float kMousePixelsToAxis = 0.1f;
constexpr double kTapInterval = 0.5;  // seconds between taps that count as one multi-tap
constexpr float kTapDistance = 40.0f; // pixels

struct Event {
    enum Kind { Down, Up, Press } kind;
    KeyCode key;
};

struct TouchEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger;
    Vector2 position;
};

// Keys alone drive smoothed and raw, so on the mouse axes both stay 0 and GetAxis equals
// GetAxisRaw. held carries over from frame to frame, while delta is overwritten at each
// BeginFrame.
struct AxisState {
    float smoothed = 0;
    float raw = 0;
    float delta = 0;        // this frame's added motion
    float pendingDelta = 0; // queued for the next frame
    float held = 0;         // on-screen controls
    bool hasOverride = false;
    float override = 0;
};

struct LastTap {
    Vector2 position;
    // Far in the past, so the first touch of a run can't count as a second tap.
    double time = -1e9;
    int count = 0;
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
    bool mousePresent = false; // any mouse event has arrived this run
    Vector2 scroll{}, pendingScroll{};
    Vector2 pendingMotion{};
    bool anyDown = false;
    std::vector<Touch> touches;
    std::vector<TouchEvent> touchQueue;
    LastTap lastTap;
    bool touchSupported = false;
    std::string text, pendingText;
    double clock = 0; // unscaled seconds, for tap counting
};

// The five axes are made here and none are added later, which is why BeginFrame may use
// find(...)->second without checking for end().
State makeState() {
    State x;
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        x.axes[a] = AxisState{};
    return x;
}

State& st() {
    static State s = makeState();
    return s;
}


// Codes outside 0..kKeyCodeLimit-1 share slot 0 with code 0. BeginFrame and SetKeyHeldNow skip
// that slot when they set keys, so a query with an invalid code reads false.
int idx(KeyCode k) {
    int i = static_cast<int>(k);
    return (i >= 0 && i < kKeyCodeLimit) ? i : 0;
}

std::optional<KeyCode> byName(std::string_view name) {
    if (auto k = KeyCodeFromName(name)) return k;
    // Letter keys are named by capitals, so 'e' (101) minus 32 becomes 'E' (69) and is looked up
    // again.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return KeyCodeFromName(std::string(1, char(name[0] - 32)));
    if (name == "space") return KeyCode::Space;
    if (name == "escape") return KeyCode::Escape;
    if (name == "return" || name == "enter") return KeyCode::Return;
    Log::Warning("Input Key named: " + std::string(name) + " is unknown");
    return std::nullopt;
}

// Returns a pointer into the shared state, so callers can change the axis through it. Null means
// an unknown name, already warned about.
AxisState* axis(std::string_view name) {
    auto& a = st().axes;
    auto it = a.find(name);
    if (it == a.end()) {
        Log::Warning("Input Axis " + std::string(name) + " is not setup.");
        return nullptr;
    }
    return &it->second;
}

bool isStickAxis(std::string_view name) { return name == "Horizontal" || name == "Vertical"; }

// Opposite keys held together cancel out, while two keys of one side still count once: D,
// RightArrow and A give 1 - 1 = 0.
float keyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    auto& s = st();
    float v = 0;
    if (s.held[idx(pos1)] || s.held[idx(pos2)]) v += 1;
    if (s.held[idx(neg1)] || s.held[idx(neg2)]) v -= 1;
    return v;
}

// The table passed in decides the question: held, down or up. known is reported apart from the
// result so that a button at rest can be told from an unknown name.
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

bool buttonState(std::string_view name, const std::array<bool, kKeyCodeLimit>& table) {
    bool known;
    bool v = button(name, table, known);
    if (!known) Log::Warning("Input Button " + std::string(name) + " is not setup.");
    return v;
}

// Relies on Mouse0 to Mouse6 having consecutive codes: b = 2 gives Mouse2. out is left unset on
// failure, so callers test the result before they read it.
bool mouseKey(int b, KeyCode& out) {
    if (b < 0 || b > 6) {
        Log::Warning("Input mouse button " + std::to_string(b) + " is out of range (0-6)");
        return false;
    }
    out = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b);
    return true;
}

float combined(std::string_view name, const AxisState& a, float keyed) {
    // An override replaces everything else, delta included, and is not clamped.
    if (a.hasOverride) return a.override;
    float v = keyed + a.held;
    // Limits the keyed and held part only, as delta comes in afterwards: on Horizontal, keys at 1
    // plus held 0.5 give 1, and a delta of 0.2 then makes 1.2.
    if (isStickAxis(name)) v = std::clamp(v, -1.0f, 1.0f);
    return v + a.delta;
}

Touch* findTouch(int finger) {
    for (auto& t : st().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void applyTouches() {
    auto& s = st();
    // Finished touches go before new events are applied, so a touch that ended last frame could be
    // read for that whole frame.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
    // The batch is taken out first because deferred events are pushed back into touchQueue while
    // the loop runs. The clear() matters as a moved-from vector has no guaranteed content.
    auto events = std::move(s.touchQueue);
    s.touchQueue.clear();
    // A finger that touched down this frame keeps its Began phase for the whole frame; its later
    // events wait for the next frame so a quick tap is still seen as a press and a release.
    std::set<int> began, deferred;
    for (auto& e : events) {
        // Once one event of a finger waits, its later ones must wait too, or they would overtake
        // it. For Down, Move, Up in one batch, the Move is taken at once and the Up waits: Began
        // this frame, Ended the next.
        if (deferred.count(e.finger)) {
            s.touchQueue.push_back(e);
            continue;
        }
        Touch* t = findTouch(e.finger);
        if (e.kind == TouchEvent::Down) {
            if (t) {
                // A second down for a live finger: the platform lost the up. Restart the touch.
                *t = Touch{};
            } else {
                s.touches.push_back(Touch{});
                t = &s.touches.back();
            }
            t->fingerId = e.finger;
            t->position = e.position;
            t->phase = TouchPhase::Began;
            // Measured from the last lift to this touch-down. A lift at clock 2.0 with tapCount 1,
            // then a touch 0.4 s later and 10 pixels away, gives 2; after 0.6 s the count restarts
            // at 1.
            const bool again = s.clock - s.lastTap.time <= kTapInterval &&
                               Vector2::Distance(s.lastTap.position, e.position) <= kTapDistance;
            t->tapCount = again ? s.lastTap.count + 1 : 1;
            began.insert(e.finger);
            continue;
        }
        if (!t) {
            Log::Warning("Input touch event for finger " + std::to_string(e.finger) +
                         " that is not down; ignored");
            continue;
        }
        if (e.kind == TouchEvent::Move && began.count(e.finger)) {
            t->position = e.position; // still Began: no motion reported for the first frame
            continue;
        }
        if (began.count(e.finger)) {
            deferred.insert(e.finger);
            s.touchQueue.push_back(e);
            continue;
        }
        // A cancel carries only the default position from QueueTouchCancel, so the last known one
        // is kept. Moves in one batch add up: x going 10, 14, 19 gives a delta of 9.
        if (e.kind != TouchEvent::Cancel) {
            t->deltaPosition = t->deltaPosition + (e.position - t->position);
            t->position = e.position;
        }
        if (e.kind == TouchEvent::Move) t->phase = TouchPhase::Moved;
        if (e.kind == TouchEvent::Up) {
            t->phase = TouchPhase::Ended;
            // Only a lift is remembered, so a cancelled touch takes no part in tap counting.
            s.lastTap = {t->position, s.clock, t->tapCount};
        }
        if (e.kind == TouchEvent::Cancel) t->phase = TouchPhase::Canceled;
    }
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
    return a ? combined(name, *a, a->smoothed) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    AxisState* a = axis(name);
    return a ? combined(name, *a, a->raw) : 0.0f;
}

bool Input::GetButton(std::string_view name) { return buttonState(name, st().held); }
bool Input::GetButtonDown(std::string_view name) { return buttonState(name, st().down); }
bool Input::GetButtonUp(std::string_view name) { return buttonState(name, st().up); }

bool Input::mousePresent() { return st().mousePresent; }
// Locked on a 1920 by 1080 screen this gives (960, 540, 0). While the screen has no size yet, the
// last applied position is used even when locked.
Vector3 Input::mousePosition() {
    // A captured pointer sits under the crosshair, so rays cast through the pointer go through
    // the middle of the view.
    if (Cursor::lockState() == CursorLockMode::Locked && Screen::width() > 0 && Screen::height() > 0)
        return Vector3(static_cast<float>(Screen::width()) * 0.5f,
                       static_cast<float>(Screen::height()) * 0.5f, 0);
    return st().mouse;
}
Vector2 Input::mouseScrollDelta() { return st().scroll; }
bool Input::GetMouseButton(int b) {
    KeyCode k;
    return mouseKey(b, k) && GetKey(k);
}
bool Input::GetMouseButtonDown(int b) {
    KeyCode k;
    return mouseKey(b, k) && GetKeyDown(k);
}
bool Input::GetMouseButtonUp(int b) {
    KeyCode k;
    return mouseKey(b, k) && GetKeyUp(k);
}

int Input::touchCount() { return static_cast<int>(st().touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Warning("Input.GetTouch(" + std::to_string(index) + "): index out of bounds (" +
                     std::to_string(touchCount()) + " touches)");
        return Touch{};
    }
    return st().touches[static_cast<size_t>(index)];
}
bool Input::touchSupported() { return st().touchSupported; }
void Input::SetTouchSupported(bool supported) { st().touchSupported = supported; }
// The reference points into the live state, so its text changes at the next BeginFrame; copy it to
// keep it.
const std::string& Input::inputString() { return st().text; }

void Input::QueueKeyDown(KeyCode key) {
    st().queue.push_back({Event::Down, key});
}
void Input::QueueKeyUp(KeyCode key) {
    st().queue.push_back({Event::Up, key});
}
void Input::QueueKeyPress(KeyCode key) {
    st().queue.push_back({Event::Press, key});
}
void Input::QueueMouseButtonDown(int b) {
    KeyCode k;
    if (mouseKey(b, k)) QueueKeyDown(k);
}
void Input::QueueMouseButtonUp(int b) {
    KeyCode k;
    if (mouseKey(b, k)) QueueKeyUp(k);
}

// Only the last position queued before a frame counts, unlike motion and scroll, which add up.
void Input::QueueMousePosition(Vector2 position) {
    st().pendingMouse = position;
    st().mouseQueued = true;
}

void Input::QueueMouseMotion(Vector2 delta) {
    st().pendingMotion = st().pendingMotion + delta;
}

void Input::QueueScroll(Vector2 delta) {
    st().pendingScroll = st().pendingScroll + delta;
}

void Input::QueueTouchDown(int fingerId, Vector2 position) {
    st().touchQueue.push_back({TouchEvent::Down, fingerId, position});
}
void Input::QueueTouchMove(int fingerId, Vector2 position) {
    st().touchQueue.push_back({TouchEvent::Move, fingerId, position});
}
void Input::QueueTouchUp(int fingerId, Vector2 position) {
    st().touchQueue.push_back({TouchEvent::Up, fingerId, position});
}
void Input::QueueTouchCancel(int fingerId) {
    st().touchQueue.push_back({TouchEvent::Cancel, fingerId, {}});
}
void Input::QueueText(std::string_view text) {
    st().pendingText += text;
}

void Input::SetAxisOverride(std::string_view name, float value) {
    AxisState* a = axis(name);
    if (!a) return;
    a->hasOverride = !std::isnan(value);
    a->override = a->hasOverride ? value : 0;
}

void Input::ClearAxisOverrides() {
    for (auto& [n, a] : st().axes)
        a.hasOverride = false;
}

void Input::AddAxisDelta(std::string_view name, float delta) {
    // A NaN would turn the axis sum for that frame into NaN, so it is dropped before the name is
    // even looked up.
    if (std::isnan(delta)) return;
    if (AxisState* a = axis(name)) a->pendingDelta += delta;
}

void Input::SetHeldAxis(std::string_view name, float value) {
    if (AxisState* a = axis(name)) a->held = std::isnan(value) ? 0.0f : value;
}

void Input::AddAxisDeltaNow(std::string_view name, float delta) {
    if (std::isnan(delta)) return;
    if (AxisState* a = axis(name)) a->delta += delta;
}

void Input::SetKeyHeldNow(KeyCode key, bool held) {
    auto& s = st();
    int i = idx(key);
    // Without a change nothing happens, so an on-screen button can call this every frame while
    // pressed and still give one down edge. That edge stays set until the next BeginFrame.
    if (i == 0 || s.held[i] == held) return;
    s.held[i] = held;
    if (held) {
        s.down[i] = true;
        s.anyDown = true;
    } else {
        s.up[i] = true;
    }
}

bool Input::IsKnownAxis(std::string_view name) { return st().axes.count(std::string(name)) != 0; }
bool Input::IsKnownButton(std::string_view name) {
    bool known;
    // Uses button rather than buttonState to avoid the warning; the choice of table has no effect
    // on known.
    button(name, st().held, known);
    return known;
}

void Input::Reset() {
    auto touchSupported = st().touchSupported;
    st() = makeState();
    st().touchSupported = touchSupported; // a property of the device, not of a run
    Cursor::Reset();
}

void Input::BeginFrame(float dt) {
    auto& s = st();
    s.clock += dt;
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    // Releases owed from Press events come before the new queue, so a key pressed again in this
    // batch shows both up and down.
    for (KeyCode k : s.releaseNext) {
        if (s.held[idx(k)]) s.up[idx(k)] = true;
        s.held[idx(k)] = false;
    }
    s.releaseNext.clear();
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (auto& e : queue) {
        int i = idx(e.key);
        if (i == 0) continue;
        if (e.kind == Event::Up) {
            // A down and an up in the same batch leave held false but set both edges, so a fast
            // key tap still shows in GetKeyDown.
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
        if (e.key >= KeyCode::Mouse0 && e.key <= KeyCode::Mouse6) s.mousePresent = true;
    }
    if (s.mouseQueued || s.pendingScroll.sqrMagnitude() > 0 || s.pendingMotion.sqrMagnitude() > 0)
        s.mousePresent = true;
    if (s.mouseQueued) {
        s.mouse = Vector3(s.pendingMouse.x, s.pendingMouse.y, 0);
        s.mouseQueued = false;
    }
    s.scroll = s.pendingScroll;
    s.pendingScroll = Vector2{};
    s.text = std::move(s.pendingText);
    s.pendingText.clear();
    applyTouches();

    // Key axes move towards their raw value at 3 units a second and snap through zero, as the
    // mainstream default input map does.
    auto keyed = [&](std::string_view name, float raw) {
        AxisState& a = s.axes.find(name)->second;
        a.raw = raw;
        const float speed = 3.0f * dt;
        // With dt = 0.02 the step is 0.06: after release, 0.5 falls to 0.44, and 0.05 goes
        // straight to 0 instead of swinging past it.
        if (raw == 0) {
            a.smoothed =
                std::abs(a.smoothed) <= speed ? 0 : a.smoothed - std::copysign(speed, a.smoothed);
        } else {
            // Going from 0.8 to a raw value of -1 drops to 0 and then reaches -0.06 in the same
            // frame.
            if (a.smoothed * raw < 0) a.smoothed = 0; // snap
            a.smoothed = std::clamp(a.smoothed + raw * speed, -1.0f, 1.0f);
        }
    };
    keyed("Horizontal", keyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow));
    keyed("Vertical", keyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow));
    for (auto& [n, a] : s.axes) {
        // Assigns rather than adds, which ends last frame's motion. It must therefore run before
        // the mouse and wheel amounts are added below.
        a.delta = a.pendingDelta;
        a.pendingDelta = 0;
    }
    // The mouse turns the view only while the pointer is captured: a free pointer is reaching
    // for a panel or a button, and must not drag the camera away from it.
    if (Cursor::lockState() == CursorLockMode::Locked) {
        s.axes.find(std::string_view("Mouse X"))->second.delta +=
            s.pendingMotion.x * kMousePixelsToAxis;
        s.axes.find(std::string_view("Mouse Y"))->second.delta +=
            s.pendingMotion.y * kMousePixelsToAxis;
    }
    // Cleared in either lock state; otherwise motion made with a free pointer would pile up and
    // jerk the view once it is captured.
    s.pendingMotion = Vector2{};
    s.axes.find(std::string_view("Mouse ScrollWheel"))->second.delta += s.scroll.y * 0.1f;
}

InputSystem& InputSystem::Get() {
    static InputSystem s;
    return s;
}

// Unscaled time keeps key smoothing and tap timing independent of the game's time scale.
void InputSystem::BeginFrame() { Input::BeginFrame(Time::unscaledDeltaTime()); }

} // namespace engine

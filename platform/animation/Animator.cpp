/*
 * Runs a compiled AnimatorController as a state machine on a game object. Calls that take a
 * parameter, state or layer turn it into an index against the bound controller, then read or write
 * this animator's own parameter values and layer states, which lie in the same order as the
 * controller's lists. Advance does the work of an update: it moves each layer's time, gathers the
 * events crossed, starts or finishes blends, works out root motion, and only then sends messages.
 * Bound must come before any index is used, because it rebuilds both lists when the controller
 * field has changed.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(AnimatorUpdateMode, {"Normal", AnimatorUpdateMode::Normal},
            {"UnscaledTime", AnimatorUpdateMode::UnscaledTime});

CORNER_REGISTER(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Field("updateMode", &Animator::updateMode);
    t.Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    // "Play" is tied to the one-string PlayState, since a member pointer to Play carries no
    // default arguments and would need the layer and time as well.
    t.Method("Play", &Animator::PlayState);
}

namespace {

using PT = AnimatorControllerParameterType;
using State = AnimatorController::State;
using Transition = AnimatorController::Transition;

const char* typeName(PT t) {
    switch (t) {
    case PT::Float:
        return "Float";
    case PT::Int:
        return "Int";
    case PT::Bool:
        return "Bool";
    case PT::Trigger:
        return "Trigger";
    }
    return "?";
}

// Events of one state can fire this many loops in a single update at most (a huge frame time or a
// tiny state length would otherwise flood the object with messages).
constexpr int kMaxLoopsPerUpdate = 16;

// Asks each component's type info by name, so a handler counts only if FindMethod knows it; a C++
// method that reflection has not been told about is not found.
bool hasReceiver(const GameObject& go, std::string_view method) {
    for (auto& c : go.components())
        if (c->GetType().FindMethod(method)) return true;
    return false;
}

} // namespace

// The whole message text is the key: the same mistake repeated every frame logs once, while the
// same call with another parameter name logs again. Rebinding does not clear the list.
void Animator::Warn(const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::Warning("Animator on '" + name() + "': " + what);
}

// Binding is lazy: nearly every public call comes through here, so a controller assigned at any
// time is picked up on the next use. Const getters may trigger it as well, which is why the bound
// data is mutable. A change of controller discards all parameter values and layer states.
bool Animator::Bound() const {
    const AnimatorController* c = controller.get();
    // The Ref notices a controller freed under us even if a new one takes its address.
    if (c != boundRef_.get() || bound_ != boundRef_.get()) BindTo(c);
    return bound_ != nullptr;
}

// Rebuilds the runtime data from the controller's defaults. params_[i] must match parameters()[i]
// and layers_[i] must match layers()[i], because compiled conditions and states refer to them by
// index. Without a controller both lists stay empty.
void Animator::BindTo(const AnimatorController* c) const {
    bound_ = c;
    boundRef_ = Ref<AnimatorController>(const_cast<AnimatorController*>(c));
    params_.clear();
    layers_.clear();
    if (!c) return;
    for (auto& p : c->parameters()) {
        Param v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // Only a Bool takes its default; a Trigger starts unset whatever the data says, otherwise
        // it could fire a transition on the first update.
        v.b = p.type == PT::Bool && p.defaultBool;
        params_.push_back(v);
    }
    for (auto& l : c->layers()) {
        LayerState s;
        s.state = l.defaultState;
        s.weight = l.defaultWeight;
        layers_.push_back(s);
    }
}

// Calls BindTo directly instead of Bound, because the values have to be reset even when the
// controller is still the same one. Look-at data is left as it was.
void Animator::Rebind() {
    deltaPosition_ = velocity_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    BindTo(controller.get());
}

// Returns the index shared by params_ and the controller's parameters, or -1 after a warning.
// Since it calls Bound, params_ may have been rebuilt on return, so callers index it only
// afterwards.
int Animator::FindParam(const std::string& name, PT type) const {
    if (!Bound()) {
        Warn("no controller is set");
        return -1;
    }
    const int i = bound_->FindParameter(name);
    if (i < 0) {
        Warn("parameter '" + name + "' does not exist");
        return -1;
    }
    const PT actual = bound_->parameters()[i].type;
    // A trigger reads like a bool.
    if (actual != type && !(type == PT::Bool && actual == PT::Trigger)) {
        Warn("parameter '" + name + "' is a " + typeName(actual) + ", not a " + typeName(type));
        return -1;
    }
    return i;
}

void Animator::SetBool(const std::string& name, bool value) {
    const int i = FindParam(name, PT::Bool);
    // FindParam lets a Trigger through when asked for a Bool, which suits reading; writing has to
    // tell the two apart again here.
    if (i >= 0 && bound_->parameters()[i].type == PT::Bool)
        params_[i].b = value;
    else if (i >= 0)
        Warn("parameter '" + name + "' is a Trigger; use SetTrigger");
}

bool Animator::GetBool(const std::string& name) const {
    const int i = FindParam(name, PT::Bool);
    return i >= 0 && params_[i].b;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = FindParam(name, PT::Int); i >= 0) params_[i].i = value;
}

int Animator::GetInteger(const std::string& name) const {
    const int i = FindParam(name, PT::Int);
    return i >= 0 ? params_[i].i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    // Stops NaN and infinity before they are stored: with a NaN in the parameter every Greater and
    // Less condition on it would be false, and a speed taken from it would spoil the state's time.
    if (!std::isfinite(value)) {
        Warn("SetFloat('" + name + "') was given " + ToString(value));
        return;
    }
    if (int i = FindParam(name, PT::Float); i >= 0) params_[i].f = value;
}

void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
        Warn("SetFloat('" + name + "') was given a value or time that is not a number");
        return;
    }
    const int i = FindParam(name, PT::Float);
    if (i < 0) return;
    // The spring's velocity is kept in the parameter between calls, so each call makes one step of
    // deltaTime and the caller has to repeat it every frame to reach the target. The floor of 1e-4
    // keeps a dampTime of 0 or less from reaching SmoothDamp.
    Param& p = params_[i];
    p.f = Mathf::SmoothDamp(p.f, value, p.velocity, std::max(dampTime, 1e-4f), Mathf::Infinity,
                            deltaTime);
}

float Animator::GetFloat(const std::string& name) const {
    const int i = FindParam(name, PT::Float);
    return i >= 0 ? params_[i].f : 0.0f;
}

// The flag stays set until a transition that tests it fires or ResetTrigger clears it, so setting
// it twice before that still counts once.
void Animator::SetTrigger(const std::string& name) {
    if (int i = FindParam(name, PT::Trigger); i >= 0) params_[i].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = FindParam(name, PT::Trigger); i >= 0) params_[i].b = false;
}

// Asks without a warning, for callers that do not know whether the controller has the parameter.
bool Animator::HasParameter(const std::string& name) const {
    return Bound() && bound_->FindParameter(name) >= 0;
}

int Animator::parameterCount() const {
    return Bound() ? static_cast<int>(bound_->parameters().size()) : 0;
}

// Gives back the layer unchanged, or -1 after a warning when there is no controller or the index
// is out of range. The call name serves only to make the warning point at the public method that
// was used.
int Animator::ResolveLayer(int layer, const char* call) const {
    if (!Bound()) {
        Warn("no controller is set");
        return -1;
    }
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Warn(std::string(call) + ": layer " + std::to_string(layer) + " does not exist");
        return -1;
    }
    return layer;
}

// State speed times its optional Float parameter times the animator's speed. For example 2 * 0.5 *
// 1.5 = 1.5. The result may be 0 or negative, so callers that need a duration take the absolute
// value and test for 0.
float Animator::EffectiveSpeed(const State& s) const {
    const float multiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f;
    return s.speed * multiplier * speed;
}

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    const State& s = bound_->layers()[layer].states[state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.fullPath = s.fullPath;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.tagHash = s.tagHash;
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f;
    const float stateSpeed = std::fabs(info.speed * info.speedMultiplier);
    // A state of length 2 with speed 2 and multiplier 2 reports 0.5 seconds. At speed 0 the plain
    // length is given, which avoids dividing by 0. The animator's own speed is not part of this
    // figure.
    info.length = stateSpeed > 0 ? s.length / stateSpeed : s.length;
    info.normalizedTime = static_cast<float>(time);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (ResolveLayer(layer, "GetCurrentAnimatorStateInfo") < 0) return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (ResolveLayer(layer, "GetNextAnimatorStateInfo") < 0) return {};
    const LayerState& l = layers_[layer];
    return l.next >= 0 ? Info(layer, l.next, l.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return ResolveLayer(layer, "IsInTransition") >= 0 && layers_[layer].next >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (ResolveLayer(layer, "GetAnimatorTransitionInfo") < 0) return {};
    const LayerState& l = layers_[layer];
    if (l.next < 0) return {};
    AnimatorTransitionInfo info;
    info.duration = static_cast<float>(l.duration);
    info.normalizedTime =
        l.duration > 0 ? static_cast<float>(std::min(1.0, l.elapsed / l.duration)) : 1.0f;
    info.anyState = l.anyState;
    return info;
}

// The layer is both input and output: -1 searches the layers in order and is replaced by the first
// one that has the state, so callers must use the layer as it stands after the call. On failure a
// warning has been given and neither value may be used.
bool Animator::FindStateAnywhere(const std::string& stateName, int& layer, int& state,
                                 const char* call) const {
    if (!Bound()) {
        Warn("no controller is set");
        return false;
    }
    if (layer == -1) {
        for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
            if ((state = bound_->FindState(i, stateName)) >= 0) return layer = i, true;
        Warn(std::string(call) + ": state '" + stateName + "' does not exist");
        return false;
    }
    if (ResolveLayer(layer, call) < 0) return false;
    state = bound_->FindState(layer, stateName);
    if (state < 0)
        Warn(std::string(call) + ": state '" + stateName + "' does not exist in layer '" +
             bound_->layers()[layer].name + "'");
    return state >= 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    int state = -1;
    if (!FindStateAnywhere(stateName, layer, state, "Play")) return;
    if (std::isnan(normalizedTime)) {
        Warn("Play('" + stateName + "'): normalizedTime is NaN");
        return;
    }
    LayerState& l = layers_[layer];
    // Dropping the next state ends a running blend at once; its target is forgotten, not finished.
    l.next = -1;
    // Negative infinity is the default argument and means "no time given". Play("Walk") during
    // Walk at 2.5 leaves it at 2.5, while during Idle it starts Walk at 0. Any other value is set
    // even when the state is already playing.
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    if (!(keep && l.state == state)) l.time = keep ? 0.0 : normalizedTime;
    l.state = state;
    l.entered = true;
}

// Common end of CrossFade, CrossFadeInFixedTime and Fire. The duration is in seconds, the offset
// in normalized time of the new state.
void Animator::StartBlend(int layerIndex, int state, double duration, double offset,
                          bool anyState) {
    LayerState& l = layers_[layerIndex];
    if (l.next >= 0) { // a new blend interrupts the running one, which counts as done
        l.state = l.next;
        l.time = l.nextTime;
        l.next = -1;
    }
    // With no duration there is nothing to blend, and storing one would make Advance divide by 0,
    // so the state is switched at once. The entered flag lets an event placed exactly at the
    // offset fire on the next update.
    if (duration <= 0) {
        l.state = state;
        l.time = offset;
        l.entered = true;
        return;
    }
    l.next = state;
    l.nextTime = offset;
    l.nextEntered = true;
    l.elapsed = 0;
    l.duration = duration;
    l.anyState = anyState;
}

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                         int layer, float normalizedTimeOffset) {
    int state = -1;
    if (!FindStateAnywhere(stateName, layer, state, "CrossFade")) return;
    if (!std::isfinite(normalizedTransitionDuration) || !std::isfinite(normalizedTimeOffset)) {
        Warn("CrossFade('" + stateName + "'): duration or offset is not a number");
        return;
    }
    // Turns a fraction of the current state into seconds. With length 2, state speed 2 and
    // animator speed 1 the state lasts 1 second, so a fraction of 0.25 becomes 0.25 seconds. A
    // state standing still falls back to its plain length.
    const State& cur = bound_->layers()[layer].states[layers_[layer].state];
    const float s = std::fabs(EffectiveSpeed(cur));
    const double seconds = normalizedTransitionDuration * (s > 0 ? cur.length / s : cur.length);
    StartBlend(layer, state, seconds, normalizedTimeOffset, false);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration,
                                    int layer, float normalizedTimeOffset) {
    int state = -1;
    if (!FindStateAnywhere(stateName, layer, state, "CrossFadeInFixedTime")) return;
    if (!std::isfinite(fixedTransitionDuration) || !std::isfinite(normalizedTimeOffset)) {
        Warn("CrossFadeInFixedTime('" + stateName + "'): duration or offset is not a number");
        return;
    }
    // The duration is already in seconds, so the current state's length and speed play no part.
    StartBlend(layer, state, fixedTransitionDuration, normalizedTimeOffset, false);
}

int Animator::layerCount() const { return Bound() ? static_cast<int>(layers_.size()) : 0; }

std::string Animator::GetLayerName(int layer) const {
    if (ResolveLayer(layer, "GetLayerName") < 0) return {};
    return bound_->layers()[layer].name;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
    if (!Bound()) {
        Warn("no controller is set");
        return -1;
    }
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
        if (bound_->layers()[i].name == layerName) return i;
    Warn("layer '" + layerName + "' does not exist");
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (ResolveLayer(layer, "GetLayerWeight") < 0) return 0.0f;
    return layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (ResolveLayer(layer, "SetLayerWeight") < 0) return;
    // Infinities need no test of their own, as the clamp below turns them into 0 or 1; a NaN has
    // no such limit.
    if (std::isnan(weight)) {
        Warn("SetLayerWeight(" + std::to_string(layer) + ") was given NaN");
        return;
    }
    if (layer == 0) return; // the base layer always plays at full weight
    layers_[layer].weight = Mathf::Clamp01(weight);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // All five values are tested before the first one is stored, so a rejected call leaves the
    // earlier weights whole.
    for (float w : {weight, bodyWeight, headWeight, eyesWeight, clampWeight})
        if (std::isnan(w)) return Warn("SetLookAtWeight was given NaN");
    lookAt_.weight = Mathf::Clamp01(weight);
    lookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
    lookAt_.headWeight = Mathf::Clamp01(headWeight);
    lookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
    lookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

void Animator::SetLookAtPosition(const Vector3& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return Warn("SetLookAtPosition was given a point that is not finite");
    lookAt_.position = position;
}

// Writes the absolute pose worked out by the last Advance instead of adding a step, so calling it
// twice in one update moves the object only once.
void Animator::ApplyBuiltinRootMotion() {
    transform().SetPositionAndRotation(rootPosition_, rootRotation_);
}

// All conditions must hold, and an empty list holds at once; Compile demands an exit time for such
// a transition. Compile has also matched modes to types, so If and IfNot see only a Bool or
// Trigger, and the comparisons only a number.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const auto& c : t.conditions) {
        const Param& p = params_[c.parameter];
        const bool isInt = bound_->parameters()[c.parameter].type == PT::Int;
        const float value = isInt ? static_cast<float>(p.i) : p.f;
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            holds = p.b;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !p.b;
            break;
        case AnimatorConditionMode::Greater:
            holds = value > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = value < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = value == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = value != c.threshold;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Fire(int layerIndex, const Transition& t) {
    // The triggers this transition tested are used up by it.
    for (const auto& c : t.conditions)
        if (bound_->parameters()[c.parameter].type == PT::Trigger) params_[c.parameter].b = false;
    double seconds = t.duration;
    if (!t.hasFixedDuration) {
        const State& cur = bound_->layers()[layerIndex].states[layers_[layerIndex].state];
        const float s = std::fabs(EffectiveSpeed(cur));
        // A duration of 0.25 on a state of length 2 at speed 1 gives 0.5 seconds.
        seconds *= s > 0 ? cur.length / s : cur.length;
    }
    StartBlend(layerIndex, t.to, seconds, t.offset, t.from < 0);
}

// Gathers the events between two normalized times. The range leaves out its low end and includes
// its high end, so an event on the border of two updates fires once: 0.4 to 0.5 takes an event at
// 0.5, and 0.5 to 0.6 does not. The inclusive flag adds the low end for a state that was just
// entered, otherwise an event at 0 would be missed.
void Animator::Collect(const State& s, double from, double to, bool inclusive,
                       std::vector<PendingEvent>& out) const {
    if (s.events.empty()) return;
    // A negative speed makes the new time the smaller one, so the two are put in order first.
    double lo = std::min(from, to), hi = std::max(from, to);
    auto crosses = [&](double x) { return (x > lo || (inclusive && x == lo)) && x <= hi; };
    if (!s.loop) {
        // Event times lie in 0..1 and are not repeated here, so once a state that does not loop
        // has run past 1 it sends nothing more.
        for (auto& e : s.events)
            if (crosses(e.time)) out.push_back({e.functionName, e.parameter});
        return;
    }
    // Event times are shifted by each whole loop the range touches. From 0.9 to 1.2 the loops are
    // 0 and 1, and an event at 0.1 is found as 1.1. Loops beyond the cap are dropped for good,
    // since the state's time has already moved past them.
    const double first = std::floor(lo);
    const double last = std::min(std::floor(hi), first + kMaxLoopsPerUpdate);
    for (double k = first; k <= last; ++k)
        for (auto& e : s.events)
            if (crosses(k + e.time)) out.push_back({e.functionName, e.parameter});
}

void Animator::Advance(float deltaTime) {
    // A step of 0 is allowed: time stands still, but transitions are still tested and messages
    // still sent.
    if (!Bound() || !std::isfinite(deltaTime) || deltaTime < 0) return;
    const double dt = deltaTime;
    const auto& layers = bound_->layers();
    // Events wait here until every layer has been updated, so receivers see the finished state of
    // the animator and cannot change a layer in the middle of the loop.
    std::vector<PendingEvent> events;
    float forward = 0, turn = 0;

    for (std::size_t li = 0; li < layers.size(); ++li) {
        const auto& layer = layers[li];
        LayerState& l = layers_[li];
        const State& cur = layer.states[l.state];
        const float curSpeed = EffectiveSpeed(cur);
        const double before = l.time;
        // Time is counted in plays of the state: 0.1 seconds of a state of length 2 at speed 1
        // adds 0.05. Compile refuses lengths of 0 or less, which this division relies on.
        l.time += dt * curSpeed / cur.length;
        Collect(cur, before, l.time, l.entered, events);
        l.entered = false;
        float rootForward = cur.rootMotionSpeed * curSpeed,
              rootTurn = cur.rootMotionTurn * curSpeed;

        // During a blend both states advance and send their events, but no transition is tested. A
        // trigger set meanwhile therefore stays set until the blend is over.
        if (l.next >= 0) {
            const State& next = layer.states[l.next];
            const float nextSpeed = EffectiveSpeed(next);
            const double nextBefore = l.nextTime;
            l.nextTime += dt * nextSpeed / next.length;
            Collect(next, nextBefore, l.nextTime, l.nextEntered, events);
            l.nextEntered = false;
            l.elapsed += dt * std::fabs(speed);
            // The share of the next state grows evenly with elapsed time. At 0.1 of 0.4 seconds w
            // is 0.25, so root speeds of 2 and 4 blend to 2.5.
            const float w = static_cast<float>(std::min(1.0, l.elapsed / l.duration));
            rootForward += (next.rootMotionSpeed * nextSpeed - rootForward) * w;
            rootTurn += (next.rootMotionTurn * nextSpeed - rootTurn) * w;
            // The next state takes over with the time it has already reached. Its starting events
            // were collected above, and the entered flag is already false, so they are not sent
            // again.
            if (l.elapsed >= l.duration) {
                l.state = l.next;
                l.time = l.nextTime;
                l.next = -1;
            }
        } else {
            const Transition* fire = nullptr;
            // The first match in file order wins. Without the test for the same state, a Bool that
            // stays true would restart its target over and over.
            for (const auto& t : layer.anyState) {
                if (!t.canTransitionToSelf && t.to == l.state) continue;
                if (ConditionsHold(t)) {
                    fire = &t;
                    break;
                }
            }
            for (std::size_t i = 0; !fire && i < cur.transitions.size(); ++i) {
                const Transition& t = cur.transitions[i];
                bool exitReached = true;
                if (t.hasExitTime) {
                    // With exitTime 0.9 and a step from 1.85 to 1.95, k is 1 and the mark is 1.9,
                    // which lies inside the step, so the exit is reached. If the conditions fail
                    // at that moment, the next chance comes one loop later. A negative k means the
                    // first exit point is still ahead.
                    if (t.exitTime < 1 && cur.loop) {
                        // Checked once a loop, as the time passes the exit point.
                        const double k = std::floor(l.time - t.exitTime);
                        const double mark = t.exitTime + k;
                        exitReached = k >= 0 && before < mark && mark <= l.time;
                    } else {
                        // For a state that does not loop, or an exit time of 1 or more, the exit
                        // stays open once passed: an exitTime of 2 on a loop holds from the end of
                        // the second play onward.
                        exitReached = l.time >= t.exitTime;
                    }
                }
                if (exitReached && ConditionsHold(t)) fire = &t;
            }
            // Fired only after the search, as it changes the layer's state. The new state gets its
            // first step of time on the next update.
            if (fire) Fire(static_cast<int>(li), *fire);
        }
        // Only the base layer moves the object; other layers' root motion is worked out and
        // dropped.
        if (li == 0) {
            forward = rootForward;
            turn = rootTurn;
        }
    }

    Transform& tr = transform();
    // The step goes along the object's own forward axis as it stood before this update's turn. A
    // forward speed of 3 over 0.02 seconds moves it 0.06.
    deltaPosition_ = tr.rotation() * Vector3(0, 0, static_cast<float>(forward * dt));
    deltaRotation_ = Quaternion::Euler(0, static_cast<float>(turn * dt), 0);
    velocity_ = dt > 0 ? deltaPosition_ / static_cast<float>(dt) : Vector3::zero();
    rootPosition_ = tr.position() + deltaPosition_;
    rootRotation_ = tr.rotation() * deltaRotation_;

    // Messages last: a receiver may play states, disable this animator or destroy the object.
    Ref<Animator> self(this);
    for (auto& e : events) {
        if (!self || !isActiveAndEnabled()) return;
        gameObject().SendMessage(e.function,
                                 e.parameter.empty() ? Variant() : Variant(e.parameter));
    }
    // The loop tests before each message, so the effect of the last one has to be tested here.
    if (!self || !isActiveAndEnabled()) return;
    // A handler takes over root motion completely, even with applyRootMotion on; it can call
    // ApplyBuiltinRootMotion to get the usual movement.
    if (hasReceiver(gameObject(), "OnAnimatorMove"))
        gameObject().SendMessage("OnAnimatorMove");
    else if (applyRootMotion)
        ApplyBuiltinRootMotion();
    for (std::size_t li = 0; li < layers.size() && self && bound_ == controller.get(); ++li)
        if (layers[li].iKPass) gameObject().SendMessage("OnAnimatorIK", static_cast<int>(li));
}

// The flag is set only by OnDisable, so the first enable keeps parameters and states that were set
// before it.
void Animator::OnEnable() {
    AnimationSystem::Get().Register(this);
    if (needsRebind_ && !keepAnimatorStateOnDisable) Rebind();
    needsRebind_ = false;
}

// Nothing is reset yet: while disabled, the animator still answers with its last state, and the
// reset waits for the next OnEnable.
void Animator::OnDisable() {
    AnimationSystem::Get().Unregister(this);
    needsRebind_ = true;
}

} // namespace engine

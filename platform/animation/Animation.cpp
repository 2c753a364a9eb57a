/*
 * Plays named clips on an object, blends those that run at once and sends their events.
 * EnsureBuilt turns asset clips, inline clips and clips added from code into one list of states,
 * and the public calls go through it before they touch a state. Play, CrossFade and Stop only
 * change a state's time, weight and flags. Advance does the frame's work: it moves times and
 * fades, collects the events passed, lets ApplyPose write the blended values, retires finished
 * clips and sends the events last.
 */
#include "platform/animation/Animation.h"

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

// Reflection finds members by the quoted strings, which can differ from the C++ names: "Play"
// reaches PlayClip and "Stop" reaches StopAll.
CORNER_REGISTER(Animation) {
    t.Field("clip", &Animation::clip);
    t.Field("clips", &Animation::clips);
    t.Field("animations", &Animation::animations);
    t.Field("wrapMode", &Animation::wrapMode);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Method("Play", &Animation::PlayClip);
    t.Method("CrossFade", &Animation::CrossFadeClip);
    t.Method("Stop", &Animation::StopAll);
}

namespace {
// Loops of one clip whose events may fire in a single update at most.
constexpr int kMaxLoopsPerUpdate = 16;

// Names and sizes of the inline clips: enough to see that code replaced or added some.
std::uint64_t fingerprint(const std::vector<AnimationClipData>& clips) {
    // Each value is xored in and then multiplied, so order matters as well as content. Only names
    // and counts go in: changing a key's value in place leaves the result as it was and causes no
    // rebuild.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const auto& c : clips) {
        for (unsigned char ch : c.name)
            mix(ch);
        mix(c.curves.size());
        for (const auto& curve : c.curves)
            mix(curve.keys.size());
        mix(c.events.size());
    }
    return h;
}
} // namespace

// Logs each distinct text once per component. Bind can fail for the same curve every frame, and
// this keeps that from flooding the log.
void Animation::Warn(const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::Warning("Animation on '" + name() + "': " + what);
}

// Called at the start of nearly every operation, so it first compares the sources with those of
// the last build. A rebuild creates new state objects and destroys the old ones, so a pointer from
// GetState or Find must not be kept across a change of clips.
void Animation::EnsureBuilt() const {
    std::vector<const AnimationClip*> assetClips;
    for (auto& c : clips)
        assetClips.push_back(c.get());
    const std::uint64_t inlineClips = fingerprint(animations);
    if (built_ && assetClips == builtClips_ && inlineClips == builtInline_ &&
        added_.size() == builtAdded_)
        return;
    // Rebuilt from the fields; a clip that keeps its name keeps its playback state.
    std::vector<std::unique_ptr<AnimationState>> old = std::move(states_);
    states_.clear();
    // The compiled inline clips go away here. From now on only the names and playback values of
    // the old states are read, not their clips.
    owned_.clear();
    auto addState = [&](const std::string& stateName, AnimationClip* c) {
        // The first clip with a name wins. Sources are added in the order asset, inline, added, so
        // an asset clip hides a later one of the same name.
        for (auto& s : states_)
            if (s->name_ == stateName) {
                Warn("two clips are named '" + stateName + "'; the first is kept");
                return;
            }
        auto s = std::make_unique<AnimationState>();
        s->name_ = stateName;
        s->clip_ = c;
        s->wrapMode = c->wrapMode();
        // One empty binding per curve; Bind fills them on first use, so a rebuild also looks up
        // all targets again.
        s->bindings.resize(c->curves().size());
        for (auto& o : old)
            if (o->name_ == stateName) {
                s->speed = o->speed;
                s->time = o->time;
                s->weight = o->weight;
                s->enabled = o->enabled;
                s->wrapMode = o->wrapMode;
                s->targetWeight = o->targetWeight;
                s->fadeSpeed = o->fadeSpeed;
            }
        states_.push_back(std::move(s));
    };
    // Empty slots are skipped here but still take part in the comparison above, so filling one
    // later triggers a rebuild.
    for (auto& c : clips)
        if (c) addState(c->name(), c.get());
    for (auto& data : animations) {
        std::string error;
        auto compiled = AnimationClip::Compile(data, error);
        // One bad inline clip is reported and left out; the rest still load.
        if (!compiled) {
            Warn("inline " + error);
            continue;
        }
        // The state holds a plain pointer while owned_ keeps the clip alive, so the pointer is
        // taken before the move.
        AnimationClip* raw = compiled.get();
        owned_.push_back(std::move(compiled));
        addState(raw->name(), raw);
    }
    for (auto& [addedName, c] : added_)
        if (c) addState(addedName, c.get());
    builtClips_ = std::move(assetClips);
    builtInline_ = inlineClips;
    builtAdded_ = added_.size();
    built_ = true;
}

// Returns null after a warning that names the calling operation. The pointer is good until the
// next rebuild.
AnimationState* Animation::Find(const std::string& clipName, const char* call) const {
    EnsureBuilt();
    for (auto& s : states_)
        if (s->name_ == clipName) return s.get();
    Warn(std::string(call) + ": clip '" + clipName + "' does not exist");
    return nullptr;
}

AnimationState* Animation::GetState(const std::string& clipName) {
    return Find(clipName, "GetState");
}

bool Animation::Play() {
    if (clip.empty()) {
        Warn("Play: no default clip is set");
        return false;
    }
    return Play(clip);
}

bool Animation::Play(const std::string& clipName) {
    AnimationState* target = Find(clipName, "Play");
    if (!target) return false;
    // Other running clips stop at once, without a fade.
    for (auto& s : states_)
        if (s.get() != target && s->enabled) {
            s->enabled = false;
            s->time = 0;
            s->weight = 0;
        }
    // A clip that is already running keeps its time: Play does not restart it, but brings it to
    // full weight and ends its fade. The entered flag lets an event at exactly time 0 fire on the
    // first update.
    if (!target->enabled) {
        target->time = 0;
        target->entered = true;
    }
    target->enabled = true;
    target->weight = target->targetWeight = 1;
    target->fadeSpeed = 0;
    return true;
}

void Animation::CrossFade(const std::string& clipName, float fadeLength) {
    AnimationState* target = Find(clipName, "CrossFade");
    if (!target) return;
    // Comes before the test against 0 because NaN fails every comparison and would slip past it.
    if (!std::isfinite(fadeLength))
        return Warn("CrossFade('" + clipName + "'): fade length is not a number");
    if (fadeLength <= 0) {
        Play(clipName);
        return;
    }
    // Weight change per second: a fade of 0.25 s gives 4, which takes a weight from 1 to 0 in 0.25
    // s. A clip already at 0.5 gets there in half that time.
    const float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        // Only the goal is set here; Advance lowers the weight and disables the state once it
        // reaches 0.
        s->targetWeight = 0;
        s->fadeSpeed = rate;
    }
    // A target that is still running, perhaps fading out, keeps its time and weight and rises from
    // there, which avoids a jump.
    if (!target->enabled) {
        target->time = 0;
        target->weight = 0;
        target->entered = true;
        target->enabled = true;
    }
    target->targetWeight = 1;
    target->fadeSpeed = rate;
}

// The object stays in its last pose. The fade fields are left alone, since Play and CrossFade set
// both when they start a clip.
void Animation::Stop() {
    EnsureBuilt();
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
    }
}

void Animation::Stop(const std::string& clipName) {
    if (AnimationState* s = Find(clipName, "Stop")) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
    }
}

void Animation::Rewind() {
    EnsureBuilt();
    for (auto& s : states_) {
        s->time = 0;
        // Makes events at time 0 fire again on the next update. The pose does not change until
        // Advance or Sample runs.
        s->entered = true;
    }
}

void Animation::Rewind(const std::string& clipName) {
    if (AnimationState* s = Find(clipName, "Rewind")) {
        s->time = 0;
        s->entered = true;
    }
}

bool Animation::isPlaying() const {
    EnsureBuilt();
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled; });
}

bool Animation::IsPlaying(const std::string& clipName) const {
    // An unknown name gives a warning and false.
    AnimationState* s = Find(clipName, "IsPlaying");
    return s && s->enabled;
}

void Animation::AddClip(AnimationClip* newClip, const std::string& newName) {
    if (!newClip || newName.empty()) return Warn("AddClip needs a clip and a name");
    // Only recorded here. The next EnsureBuilt sees that the list has grown and rebuilds the
    // states.
    added_.emplace_back(newName, newClip);
}

int Animation::GetClipCount() const {
    EnsureBuilt();
    return static_cast<int>(states_.size());
}

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    // The state's own mode comes first, then the component's, then Once, so the result is not
    // Default.
    WrapMode mode = s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode;
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

// State time runs on without wrapping, and this folds it into the clip. For length 2 and time 2.5,
// Loop gives 0.5, PingPong gives 1.5 and the other modes give 2.
float Animation::SampleTime(const AnimationState& s, WrapMode mode) const {
    const float length = s.length();
    switch (mode) {
    case WrapMode::Loop:
        return Mathf::Repeat(s.time, length);
    case WrapMode::PingPong:
        return Mathf::PingPong(s.time, length);
    default:
        return Mathf::Clamp(s.time, 0.0f, length);
    }
}

// Takes unfolded times, so that an update crossing the end of a loop is seen as one unbroken span.
void Animation::CollectEvents(AnimationState& s, WrapMode mode, float from, float to,
                              std::vector<const AnimationEventData*>& out) const {
    const auto& events = s.clip()->events();
    if (events.empty()) return;
    const double length = s.length();
    // Backward play makes "to" smaller than "from", so the two are sorted first.
    double lo = std::min(from, to), hi = std::max(from, to);
    const bool inclusive = s.entered;
    // The start is left out and the end included, so an event landing exactly on a frame's time
    // fires once and not again in the next frame. A state just entered includes its start, or
    // events at time 0 would be missed.
    auto crosses = [&](double x) { return (x > lo || (inclusive && x == lo)) && x <= hi; };
    if (mode != WrapMode::Loop && mode != WrapMode::PingPong) {
        // For length 2, a step from 1.9 to 2.1 is cut to 1.9..2 and fires an event at 2. The next
        // step is cut to 2..2 and returns below.
        lo = std::clamp(lo, 0.0, length);
        hi = std::clamp(hi, 0.0, length);
        if (lo == hi && !inclusive) return; // resting at an end
        for (auto& e : events)
            if (crosses(e.time)) out.push_back(&e);
        return;
    }
    // Passes are numbered from 0. With length 2, a step from 3.9 to 4.1 covers passes 1 and 2, and
    // a looping event at 0.05 fires at 2 * 2 + 0.05 = 4.05.
    const double first = std::floor(lo / length);
    // Limits the work after a very long step; events on passes beyond the limit are not sent.
    const double last = std::min(std::floor(hi / length), first + kMaxLoopsPerUpdate);
    for (double k = first; k <= last; ++k)
        for (auto& e : events) {
            // Ping-pong plays every second pass backwards; an event at a turning point belongs
            // to the pass that reaches it, not also to the one that leaves it.
            const bool backwards = mode == WrapMode::PingPong && std::fmod(k, 2.0) != 0.0;
            // With length 2, an event at 2 falls on time 2 in both pass 0 and pass 1, and pass 1
            // skips it. An event at 0 falls on 4 in passes 1 and 2, and pass 2 skips it.
            if (mode == WrapMode::PingPong &&
                ((backwards && e.time >= length) || (!backwards && k > 0 && e.time <= 0)))
                continue;
            // On a backward pass the event's place is mirrored: length 2, event at 0.5, pass 1
            // gives 2 + 1.5 = 3.5.
            if (crosses(k * length + (backwards ? length - e.time : e.time))) out.push_back(&e);
        }
}

// Finds what a curve drives and caches it in the state's binding; false means the curve is skipped
// for this frame.
bool Animation::Bind(AnimationState& s, std::size_t index) {
    AnimationState::Binding& b = s.bindings[index];
    const AnimationClip::Curve& curve = s.clip()->curves()[index];
    // A cached target that is gone gives false and is not searched for again until the states are
    // rebuilt.
    if (b.resolved) {
        if (curve.target == AnimationClip::Target::Field) return b.component && b.field;
        return static_cast<bool>(b.transform);
    }
    Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
    if (!target) {
        // Looked for again next frame: the part may be created later.
        Warn("clip '" + s.name() + "' animates '" + curve.path + "', which is not below it");
        return false;
    }
    // Set before the field check, so a missing component or field is final for this build, unlike
    // a missing transform.
    b.resolved = true;
    b.transform = target;
    if (curve.target != AnimationClip::Target::Field) return true;
    Component* c = target->gameObject().GetComponent(curve.component);
    const FieldInfo* f = c ? c->GetType().FindField(curve.field) : nullptr;
    // String stands in for "no field" because it is not a number kind and so fails the test below.
    const FieldKind kind = f ? f->shape->kind : FieldKind::String;
    if (!c || !f || (kind != FieldKind::Float && kind != FieldKind::Int && kind != FieldKind::Bool)) {
        Warn("clip '" + s.name() + "' animates '" + curve.property +
             "', which is not a number field of a component there");
        return false;
    }
    b.component = c;
    b.field = f;
    return true;
}

// Works in two passes: first it gathers the weighted values of all clips per target, then it
// writes each target once. Writing clip by clip would blend later clips with the results of
// earlier ones.
void Animation::ApplyPose(const std::vector<Sampled>& sampled) {
    using Target = AnimationClip::Target;
    enum class Slot { Position, Rotation, Scale, Field };
    struct Accum {
        Transform* transform;
        Slot slot;
        Component* component;
        const FieldInfo* field;
        Vector3 sum;
        Quaternion rotation;
        float fieldSum = 0;
        float total = 0;
    };
    std::vector<Accum> acc;
    for (const Sampled& sm : sampled) {
        AnimationState& s = *sm.state;
        if (s.weight <= 0) continue;
        const auto& curves = s.clip()->curves();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (!Bind(s, i)) continue;
            const auto& curve = curves[i];
            const auto& b = s.bindings[i];
            float v[4];
            AnimationClip::Evaluate(curve, sm.time, v);
            const Slot slot = curve.target == Target::LocalPosition ? Slot::Position
                              : curve.target == Target::LocalScale  ? Slot::Scale
                              : curve.target == Target::Field       ? Slot::Field
                                                                    : Slot::Rotation;
            Transform* t = b.transform.get();
            Component* c = b.component.get();
            // Clips share an entry when they drive the same property. Component and field are part
            // of the key, so two fields on one object stay apart.
            auto it = std::find_if(acc.begin(), acc.end(), [&](const Accum& a) {
                return a.transform == t && a.slot == slot && a.component == c && a.field == b.field;
            });
            if (it == acc.end()) {
                acc.push_back({t, slot, c, b.field, Vector3::zero(), Quaternion::identity(), 0, 0});
                it = acc.end() - 1;
            }
            const float w = s.weight;
            if (slot == Slot::Rotation) {
                Quaternion q = curve.target == Target::LocalRotation
                                   ? Quaternion(v[0], v[1], v[2], v[3])
                                   : Quaternion::Euler(v[0], v[1], v[2]);
                // Rotations cannot be summed, so they are averaged step by step. With weights 0.5,
                // 0.25 and 0.25 the slerp factors are 0.25 / 0.75 = 1/3 and then 0.25 / 1 = 0.25,
                // which leaves the first clip its half.
                if (it->total == 0)
                    it->rotation = q;
                else
                    it->rotation = Quaternion::Slerp(it->rotation, q, w / (it->total + w));
            } else if (slot == Slot::Field) {
                it->fieldSum += w * v[0];
            } else {
                it->sum += Vector3(v[0], v[1], v[2]) * w;
            }
            it->total += w;
        }
    }
    for (const Accum& a : acc) {
        if (a.total <= 0) continue;
        // Under full weight the clips blend with the pose the object already has.
        const float blend = std::min(1.0f, a.total);
        switch (a.slot) {
        case Slot::Position:
            // Dividing by the total gives the clips' average. With x 10 at weight 0.2 and x 20 at
            // 0.3, the sum 8 / 0.5 gives 16, and a blend of 0.5 from a current x of 0 sets 8.
            a.transform->SetLocalPosition(
                Vector3::Lerp(a.transform->localPosition(), a.sum / a.total, blend));
            break;
        case Slot::Scale:
            a.transform->SetLocalScale(
                Vector3::Lerp(a.transform->localScale(), a.sum / a.total, blend));
            break;
        case Slot::Rotation:
            a.transform->SetLocalRotation(
                blend < 1 ? Quaternion::Slerp(a.transform->localRotation(), a.rotation, blend)
                          : a.rotation);
            break;
        case Slot::Field: {
            // Fields take the clips' average outright and, unlike transforms, are not blended with
            // their present value at low weight.
            const float value = a.fieldSum / a.total;
            const FieldKind kind = a.field->shape->kind;
            // A bool turns true from 0.5 up. An int is rounded to the nearest, halves away from
            // zero, so 2.5 becomes 3.
            const FieldValue typed = kind == FieldKind::Bool  ? FieldValue(value >= 0.5f)
                                     : kind == FieldKind::Int ? FieldValue(static_cast<int64_t>(std::lround(value)))
                                                              : FieldValue(static_cast<double>(value));
            std::string error;
            if (!a.field->Set(a.component, typed, error))
                Warn("cannot set '" + a.field->name + "': " + error);
            break;
        }
        }
    }
}

// Writes the pose for the current times without moving them, sending events or ending clips.
void Animation::Sample() {
    EnsureBuilt();
    std::vector<Sampled> sampled;
    for (auto& s : states_)
        if (s->enabled) sampled.push_back({s.get(), SampleTime(*s, EffectiveWrap(*s))});
    ApplyPose(sampled);
}

void Animation::Advance(float deltaTime) {
    EnsureBuilt();
    // A negative or non-finite step is ignored whole, since adding NaN would spoil the time of
    // every running clip.
    if (!std::isfinite(deltaTime) || deltaTime < 0) return;
    std::vector<Sampled> sampled;
    std::vector<const AnimationEventData*> events;
    std::vector<AnimationState*> ended;
    for (auto& ptr : states_) {
        AnimationState& s = *ptr;
        if (!s.enabled || !s.clip()) continue;
        const WrapMode mode = EffectiveWrap(s);
        const float before = s.time;
        // A non-finite speed holds the clip where it is.
        if (std::isfinite(s.speed)) s.time += deltaTime * s.speed;
        if (s.fadeSpeed > 0) {
            s.weight = Mathf::MoveTowards(s.weight, s.targetWeight, s.fadeSpeed * deltaTime);
            // The fade ends when the weight meets its goal; a fadeSpeed of 0 leaves the weight
            // alone from then on.
            if (s.weight == s.targetWeight) s.fadeSpeed = 0;
        }
        // Must run before entered is cleared, because that flag decides whether the start of the
        // span counts.
        CollectEvents(s, mode, before, s.time, events);
        s.entered = false;
        sampled.push_back({&s, SampleTime(s, mode)});
        // A clip with negative speed ends at 0 instead of at its length.
        const bool atEnd = s.speed >= 0 ? s.time >= s.length() : s.time <= 0;
        // Only Once ends by time. In the other modes a clip goes on until it has faded to 0 with 0
        // as its goal.
        if ((mode == WrapMode::Once && atEnd) || (s.weight <= 0 && s.targetWeight <= 0))
            ended.push_back(&s);
    }
    // Must come before the reset below: ApplyPose reads the weights, and a finished clip set to 0
    // would lose its last pose.
    ApplyPose(sampled);
    // A clip that played once rests on its last pose and stops, rewound.
    for (AnimationState* s : ended) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeSpeed = 0;
    }
    // Names and parameters are copied because the event pointers lead into clip data, which a
    // called function may replace.
    std::vector<std::pair<std::string, std::string>> calls;
    for (auto* e : events)
        calls.emplace_back(e->functionName, e->parameter);
    // A called function may destroy or disable this component, so both are checked before each
    // call and the remaining events are dropped.
    Ref<Animation> self(this);
    for (auto& [function, parameter] : calls) {
        if (!self || !isActiveAndEnabled()) return;
        // An empty parameter is sent as an empty Variant, not as an empty string.
        gameObject().SendMessage(function, parameter.empty() ? Variant() : Variant(parameter));
    }
}

void Animation::Start() {
    // If other code has already started a clip, the default one does not replace it.
    if (playAutomatically && !clip.empty() && !isPlaying()) Play();
}

// Registration follows the enabled state, so AnimationSystem does not keep a pointer to a disabled
// component.
void Animation::OnEnable() { AnimationSystem::Get().Register(this); }
void Animation::OnDisable() { AnimationSystem::Get().Unregister(this); }

} // namespace engine

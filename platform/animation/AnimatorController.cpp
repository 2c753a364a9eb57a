/*
 * Turns animator controller files into checked, index-based tables that animators run from. The
 * asset loader registered at the end calls LoadFile, which reads the file into plain data records
 * through their Reflect functions and hands them to Compile. Compile replaces names with indices
 * and refuses bad data with a message that says where it is, so the per-frame code can use
 * indices, lengths and condition types without testing them again. The lookups by name and the
 * string hash serve both Compile and the animators.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/scene/DataFile.h"
#include "platform/core/Format.h"
#include "platform/scene/Assets.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(AnimatorControllerParameterType, {"Float", AnimatorControllerParameterType::Float},
            {"Int", AnimatorControllerParameterType::Int},
            {"Bool", AnimatorControllerParameterType::Bool},
            {"Trigger", AnimatorControllerParameterType::Trigger});
CORNER_ENUM(AnimatorConditionMode, {"If", AnimatorConditionMode::If},
            {"IfNot", AnimatorConditionMode::IfNot}, {"Greater", AnimatorConditionMode::Greater},
            {"Less", AnimatorConditionMode::Less}, {"Equals", AnimatorConditionMode::Equals},
            {"NotEqual", AnimatorConditionMode::NotEqual});
CORNER_ENUM(AnimatorLayerBlendingMode, {"Override", AnimatorLayerBlendingMode::Override},
            {"Additive", AnimatorLayerBlendingMode::Additive});

// Each quoted name is the key that stands for the field in the data, so changing one here cuts off
// files written with the old key. The same goes for the records below.
void AnimatorParameterData::Reflect(RecordBuilder<AnimatorParameterData>& b) {
    b.Field("name", &AnimatorParameterData::name).Field("type", &AnimatorParameterData::type);
    b.Field("defaultFloat", &AnimatorParameterData::defaultFloat);
    b.Field("defaultInt", &AnimatorParameterData::defaultInt);
    b.Field("defaultBool", &AnimatorParameterData::defaultBool);
}

void AnimatorConditionData::Reflect(RecordBuilder<AnimatorConditionData>& b) {
    b.Field("parameter", &AnimatorConditionData::parameter);
    b.Field("mode", &AnimatorConditionData::mode);
    b.Field("threshold", &AnimatorConditionData::threshold);
}

// The states are given by name and stay text until Compile looks them up; "from" may also be the
// kAnyState name instead of a state.
void AnimatorTransitionData::Reflect(RecordBuilder<AnimatorTransitionData>& b) {
    b.Field("from", &AnimatorTransitionData::from).Field("to", &AnimatorTransitionData::to);
    b.Field("conditions", &AnimatorTransitionData::conditions);
    b.Field("hasExitTime", &AnimatorTransitionData::hasExitTime);
    b.Field("exitTime", &AnimatorTransitionData::exitTime);
    b.Field("duration", &AnimatorTransitionData::duration);
    b.Field("hasFixedDuration", &AnimatorTransitionData::hasFixedDuration);
    b.Field("offset", &AnimatorTransitionData::offset);
    b.Field("canTransitionToSelf", &AnimatorTransitionData::canTransitionToSelf);
}

void AnimatorEventData::Reflect(RecordBuilder<AnimatorEventData>& b) {
    b.Field("time", &AnimatorEventData::time);
    b.Field("functionName", &AnimatorEventData::functionName);
    b.Field("parameter", &AnimatorEventData::parameter);
}

// Some fields may be left empty: Compile then uses the state's name as the clip and treats the
// speed parameter as not set.
void AnimatorStateData::Reflect(RecordBuilder<AnimatorStateData>& b) {
    b.Field("name", &AnimatorStateData::name).Field("tag", &AnimatorStateData::tag);
    b.Field("clip", &AnimatorStateData::clip).Field("length", &AnimatorStateData::length);
    b.Field("speed", &AnimatorStateData::speed);
    b.Field("speedParameter", &AnimatorStateData::speedParameter);
    b.Field("loop", &AnimatorStateData::loop);
    b.Field("rootMotionSpeed", &AnimatorStateData::rootMotionSpeed);
    b.Field("rootMotionTurn", &AnimatorStateData::rootMotionTurn);
    b.Field("events", &AnimatorStateData::events);
}

void AnimatorLayerData::Reflect(RecordBuilder<AnimatorLayerData>& b) {
    b.Field("name", &AnimatorLayerData::name);
    b.Field("defaultWeight", &AnimatorLayerData::defaultWeight);
    b.Field("defaultState", &AnimatorLayerData::defaultState);
    b.Field("blendingMode", &AnimatorLayerData::blendingMode);
    b.Field("iKPass", &AnimatorLayerData::iKPass);
    b.Field("states", &AnimatorLayerData::states);
    b.Field("transitions", &AnimatorLayerData::transitions);
}

void AnimatorControllerData::Reflect(RecordBuilder<AnimatorControllerData>& b) {
    b.Field("parameters", &AnimatorControllerData::parameters);
    b.Field("layers", &AnimatorControllerData::layers);
}

int AnimatorStringToHash(std::string_view name) {
    // FNV-1a: stable across runs and machines, which the ids in saved data rely on.
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned, since a signed char would give other hashes for text outside
    // ASCII on some platforms. The multiplication is meant to wrap, which is well defined only for
    // unsigned numbers. The result may be negative as an int: "a" hashes to 0xE40C292C, so a hash
    // below 0 is not an error.
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// Built on the first call and shared from then on, so it can be used during static initialization
// without depending on the order of files.
const TypeInfo& AnimatorController::StaticType() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = "AnimatorController";
        t.cppType = &typeid(AnimatorController);
        return t;
    }();
    return info;
}

// The index is also the position of the value in each animator's own parameter list. Compile calls
// this on the list while it is still growing, to find duplicates and to resolve names.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Takes the short name or the full path, so "Walk" and "Base Layer.Walk" find the same state. A
// layer out of range gives -1 just like an unknown name.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name || states[i].fullPath == name) return static_cast<int>(i);
    return -1;
}

namespace {

const char* typeName(AnimatorControllerParameterType t) {
    switch (t) {
    case AnimatorControllerParameterType::Float:
        return "Float";
    case AnimatorControllerParameterType::Int:
        return "Int";
    case AnimatorControllerParameterType::Bool:
        return "Bool";
    case AnimatorControllerParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}

bool finite(float v) { return std::isfinite(v); }

} // namespace

// Checks and converts in a fixed order: parameters first, then for each layer its states, then its
// transitions, because each step looks up names from the ones before. The first problem stops it:
// the comma form sets the error text and returns null, and the half-built controller is freed with
// its unique_ptr. On success the error text is not touched.
std::unique_ptr<AnimatorController>
AnimatorController::Compile(AnimatorControllerData data, std::string name, std::string& error) {
    using PT = AnimatorControllerParameterType;
    using CM = AnimatorConditionMode;
    auto c = std::unique_ptr<AnimatorController>(new AnimatorController());
    c->name_ = std::move(name);
    for (std::size_t i = 0; i < data.parameters.size(); ++i) {
        const auto& p = data.parameters[i];
        if (p.name.empty())
            return error = "parameter " + std::to_string(i) + " has no name", nullptr;
        // FindParameter returns the first match, so a second parameter of the same name could
        // never be reached by name.
        if (c->FindParameter(p.name) >= 0)
            return error = "parameter '" + p.name + "' is declared twice", nullptr;
        if (!finite(p.defaultFloat))
            return error = "parameter '" + p.name + "': defaultFloat is not a number", nullptr;
        c->parameters_.push_back(p);
    }
    if (data.layers.empty()) return error = "a controller needs at least one layer", nullptr;

    for (std::size_t li = 0; li < data.layers.size(); ++li) {
        AnimatorLayerData& ld = data.layers[li];
        Layer layer;
        // An unnamed layer gets a name from its position, for example "Layer 2" for index 2. The
        // name is more than a label: it begins the full path of its states and so goes into their
        // full path hash.
        layer.name =
            ld.name.empty() ? (li == 0 ? "Base Layer" : "Layer " + std::to_string(li)) : ld.name;
        const std::string where = "layer '" + layer.name + "'";
        // Tested before the clamp, because std::clamp hands a NaN back unchanged.
        if (!finite(ld.defaultWeight))
            return error = where + ": defaultWeight is not a number", nullptr;
        // The base layer always plays at full weight.
        layer.defaultWeight = li == 0 ? 1.0f : std::clamp(ld.defaultWeight, 0.0f, 1.0f);
        layer.blendingMode = ld.blendingMode;
        layer.iKPass = ld.iKPass;
        if (ld.states.empty()) return error = where + " has no states", nullptr;
        for (auto& sd : ld.states) {
            if (sd.name.empty()) return error = where + ": a state has no name", nullptr;
            for (auto& other : layer.states)
                if (other.name == sd.name)
                    return error = where + ": state '" + sd.name + "' is declared twice", nullptr;
            const std::string at = where + ", state '" + sd.name + "'";
            // The animator divides by the length on every update, so 0 must not get through. A NaN
            // fails the first test.
            if (!finite(sd.length) || sd.length <= 0)
                return error = at + ": length " + ToString(sd.length) + " must be above 0", nullptr;
            // Speed only has to be finite: 0 holds the state still and a negative value runs it
            // backwards.
            if (!finite(sd.speed)) return error = at + ": speed is not a number", nullptr;
            if (!finite(sd.rootMotionSpeed) || !finite(sd.rootMotionTurn))
                return error = at + ": root motion is not a number", nullptr;
            State s;
            s.name = sd.name;
            s.fullPath = layer.name + "." + sd.name;
            s.tag = sd.tag;
            s.clip = sd.clip.empty() ? sd.name : sd.clip;
            s.shortNameHash = AnimatorStringToHash(s.name);
            s.fullPathHash = AnimatorStringToHash(s.fullPath);
            s.tagHash = AnimatorStringToHash(s.tag);
            s.length = sd.length;
            s.speed = sd.speed;
            s.loop = sd.loop;
            s.rootMotionSpeed = sd.rootMotionSpeed;
            s.rootMotionTurn = sd.rootMotionTurn;
            // Stored as an index so that no name is looked up per frame. Only a Float will do,
            // because the animator reads the float value of the parameter; an Int would always
            // count as its untouched float default.
            if (!sd.speedParameter.empty()) {
                s.speedParameter = c->FindParameter(sd.speedParameter);
                if (s.speedParameter < 0 || c->parameters_[s.speedParameter].type != PT::Float)
                    return error = at + ": speedParameter '" + sd.speedParameter +
                                   "' is not a Float parameter",
                           nullptr;
            }
            for (auto& e : sd.events) {
                if (e.functionName.empty())
                    return error = at + ": an event has no functionName", nullptr;
                // Event times are places within one play. The animator adds the loop number
                // itself, so an event at 0.5 is met at 0.5, 1.5 and 2.5 of a looping state.
                if (!finite(e.time) || e.time < 0 || e.time > 1)
                    return error = at + ": event '" + e.functionName + "' at " + ToString(e.time) +
                                   " must lie in normalized time 0..1",
                           nullptr;
                s.events.push_back(e);
            }
            // The animator sends events in list order, so within a loop they must lie in order of
            // time. The stable sort keeps events with the same time in the order of the file.
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const AnimatorEventData& a, const AnimatorEventData& b) {
                                 return a.time < b.time;
                             });
            layer.states.push_back(std::move(s));
        }
        // Used only once all states of the layer are in the list, so a transition may name a state
        // declared further down than another. It matches short names only and stays within this
        // layer.
        auto stateIndex = [&](const std::string& n) {
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == n) return static_cast<int>(i);
            return -1;
        };
        // With no default named, the first state is used; an unknown name gives -1 and is refused
        // below.
        layer.defaultState = ld.defaultState.empty() ? 0 : stateIndex(ld.defaultState);
        if (layer.defaultState < 0)
            return error = where + ": defaultState '" + ld.defaultState + "' is not a state",
                   nullptr;

        for (auto& td : ld.transitions) {
            const std::string at = where + ", transition '" + td.from + "' -> '" + td.to + "'";
            Transition t;
            // The value -1 has two sources here, Any State and a failed lookup, so the next test
            // compares the text again to tell them apart. After it, a negative index means Any
            // State.
            t.from = td.from == kAnyState ? -1 : stateIndex(td.from);
            if (t.from < 0 && td.from != kAnyState)
                return error = at + ": '" + td.from + "' is not a state", nullptr;
            t.to = stateIndex(td.to);
            if (t.to < 0) return error = at + ": '" + td.to + "' is not a state", nullptr;
            // The animator tests only the conditions of these transitions, so an exit time on them
            // would have no effect.
            if (t.from < 0 && td.hasExitTime)
                return error = at + ": transitions from Any State have no exit time", nullptr;
            // An empty condition list counts as holding, so without an exit time such a transition
            // would fire on the first update that tests it.
            if (!td.hasExitTime && td.conditions.empty())
                return error = at + ": needs conditions or an exit time", nullptr;
            // The offset only has to be finite, while the exit time and duration may not be
            // negative. A duration of 0 is valid and switches without a blend.
            if (!finite(td.exitTime) || td.exitTime < 0 || !finite(td.duration) ||
                td.duration < 0 || !finite(td.offset))
                return error = at + ": exitTime and duration must be 0 or more", nullptr;
            for (auto& cd : td.conditions) {
                Condition cond;
                cond.parameter = c->FindParameter(cd.parameter);
                if (cond.parameter < 0)
                    return error = at + ": parameter '" + cd.parameter + "' does not exist",
                           nullptr;
                if (!finite(cd.threshold))
                    return error = at + ": threshold is not a number", nullptr;
                const PT type = c->parameters_[cond.parameter].type;
                // The mode decides which stored value the animator reads, so it has to suit the
                // type: If and IfNot read the flag, the others a number. A Float with Equals is
                // refused, as is a Trigger with Greater. Nothing checks this again at run time.
                const bool ok = (cd.mode == CM::If || cd.mode == CM::IfNot)
                                    ? (type == PT::Bool || type == PT::Trigger)
                                : (cd.mode == CM::Greater || cd.mode == CM::Less)
                                    ? (type == PT::Float || type == PT::Int)
                                    : type == PT::Int;
                if (!ok)
                    return error = at + ": condition on '" + cd.parameter + "' (" + typeName(type) +
                                   ") cannot use this mode (If/IfNot: Bool or Trigger; "
                                   "Greater/Less: Float or Int; Equals/NotEqual: Int)",
                           nullptr;
                cond.mode = cd.mode;
                cond.threshold = cd.threshold;
                t.conditions.push_back(cond);
            }
            t.hasExitTime = td.hasExitTime;
            t.exitTime = td.exitTime;
            t.duration = td.duration;
            t.hasFixedDuration = td.hasFixedDuration;
            t.offset = td.offset;
            t.canTransitionToSelf = td.canTransitionToSelf;
            // Any State transitions go into a list of the layer, the others into the state they
            // leave. File order is kept within each list and matters, because the animator takes
            // the first transition that holds.
            if (t.from < 0)
                layer.anyState.push_back(std::move(t));
            else
                layer.states[t.from].transitions.push_back(std::move(t));
        }
        // Tested on the final name, since a default can clash with a written one: a first layer
        // called "Layer 1" collides with an unnamed second layer.
        for (auto& other : c->layers_)
            if (other.name == layer.name)
                return error = "layer '" + layer.name + "' is declared twice", nullptr;
        c->layers_.push_back(std::move(layer));
    }
    return c;
}

std::unique_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                 std::string& error) {
    AnimatorControllerData data;
    if (!ReadDataFile(path, data, error)) return nullptr;
    // The controller's name is the file name up to its first dot, so "Zombie.controller.json"
    // becomes "Zombie".
    std::string file = std::filesystem::path(path).filename().string();
    auto controller = Compile(std::move(data), file.substr(0, file.find('.')), error);
    // Compile does not know the file, so the path is put in front of its message here. An error
    // from ReadDataFile is passed on as it came.
    if (!controller) error = path + ": " + error;
    return controller;
}

namespace {
// "asset:animation/Zombie.controller.json" in scene files.
[[maybe_unused]] const bool controllerLoaderRegistered = [] {
    // Runs during static initialization; the constant exists only so that its initializer makes
    // this call. The loader is stored under the controller's type and returns it as a plain
    // Object, or null with the error text set when loading fails.
    Assets::RegisterLoader(
        typeid(AnimatorController), [](const std::string& path, std::string& error) {
            return std::unique_ptr<Object>(AnimatorController::LoadFile(path, error));
        });
    return true;
}();
} // namespace

} // namespace engine

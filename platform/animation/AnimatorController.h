#pragma once
// AnimatorController: the state machine an Animator runs, as data (assets/animation/
// NAME.controller.json). Parameters (float, int, bool, trigger); layers with a weight and a default
// state; states with a clip name and length, speed, loop flag, root-motion speed and events at
// normalized times; transitions on parameter conditions, with exit time, duration and offset,
// from a state or from "Any State". The records are the file format; Compile checks them.
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/TypeInfo.h"

namespace engine {

template <class S> class RecordBuilder;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7
};
enum class AnimatorLayerBlendingMode { Override = 0, Additive = 1 };

struct AnimatorParameterData {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    static void Reflect(RecordBuilder<AnimatorParameterData>& b);
};

struct AnimatorConditionData {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    static void Reflect(RecordBuilder<AnimatorConditionData>& b);
};

struct AnimatorTransitionData {
    std::string from; // a state of the layer, or "Any State"
    std::string to;
    std::vector<AnimatorConditionData> conditions;
    bool hasExitTime = false;
    float exitTime = 1;     // normalized time of the source state
    float duration = 0.25f; // seconds (or a fraction of the source state without fixed duration)
    bool hasFixedDuration = true;
    float offset = 0;                // normalized start time in the destination
    bool canTransitionToSelf = true; // "Any State" transitions only
    static void Reflect(RecordBuilder<AnimatorTransitionData>& b);
};

struct AnimatorEventData {
    float time = 0; // normalized time of the state, 0..1 (each loop of a looping state)
    std::string functionName;
    std::string parameter;
    static void Reflect(RecordBuilder<AnimatorEventData>& b);
};

struct AnimatorStateData {
    std::string name;
    std::string tag;
    std::string clip; // the clip's name (the engine has no skinned clips; it keeps the time)
    float length = 1; // seconds of the clip at speed 1
    float speed = 1;
    std::string speedParameter; // a float parameter multiplying the speed, optional
    bool loop = false;
    float rootMotionSpeed = 0; // metres a second forward at speed 1
    float rootMotionTurn = 0;  // degrees a second about up at speed 1
    std::vector<AnimatorEventData> events;
    static void Reflect(RecordBuilder<AnimatorStateData>& b);
};

struct AnimatorLayerData {
    std::string name;
    float defaultWeight = 1;
    std::string defaultState; // "" : the first state
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    bool iKPass = false;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
    static void Reflect(RecordBuilder<AnimatorLayerData>& b);
};

struct AnimatorControllerData {
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorLayerData> layers;
    static void Reflect(RecordBuilder<AnimatorControllerData>& b);
};

class AnimatorController final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::string& name() const override { return name_; }

    static constexpr const char* kAnyState = "Any State";

    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1; // -1: Any State
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        bool hasFixedDuration = true;
        float offset = 0;
        bool canTransitionToSelf = true;
    };
    struct State {
        std::string name, fullPath, tag, clip;
        int shortNameHash = 0, fullPathHash = 0, tagHash = 0;
        float length = 1, speed = 1;
        int speedParameter = -1;
        bool loop = false;
        float rootMotionSpeed = 0, rootMotionTurn = 0;
        std::vector<AnimatorEventData> events; // sorted by time
        std::vector<Transition> transitions;   // from this state, in order
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1;
        int defaultState = 0;
        AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
        bool iKPass = false;
        std::vector<State> states;
        std::vector<Transition> anyState; // checked before the current state's own
    };

    static std::unique_ptr<AnimatorController> Compile(AnimatorControllerData data,
                                                       std::string name, std::string& error);
    // Reads assets/animation/NAME.controller.json; null with an error naming the file.
    static std::unique_ptr<AnimatorController> LoadFile(const std::string& path,
                                                        std::string& error);

    const std::vector<AnimatorParameterData>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const; // short name or "Layer.State"

private:
    AnimatorController() = default;
    std::string name_;
    std::vector<AnimatorParameterData> parameters_;
    std::vector<Layer> layers_;
};

// A stable 32-bit hash of a name, for state and parameter ids.
int AnimatorStringToHash(std::string_view name);

} // namespace engine

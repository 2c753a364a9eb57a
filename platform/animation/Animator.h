#pragma once
// Animator: runs an AnimatorController on its object. Game code sets parameters by name; each
// frame (the animation step, scaled time) every layer advances its state's normalized time, takes
// the first transition whose conditions hold (Any State first; a trigger is consumed by the
// transition it fires), blends into the next state over the transition's duration, and sends
// the state's events as messages to the object. The engine has no skinned meshes: what an Animator
// produces is state, time, root motion and look-at data that game code reads.
// Unknown parameters, states and layers are a warning naming them (once per animator) and the
// call does nothing.
#include <limits>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

struct AnimatorStateInfo {
    std::string name;     // short name ("Walk")
    std::string fullPath; // "Base Layer.Walk"
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    float length = 0;         // seconds the state lasts at its own speed
    float normalizedTime = 0; // 0..1 over the first play, 2.5 halfway through the third loop
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return n == name || n == fullPath; }
    bool IsTag(std::string_view t) const { return AnimatorStringToHash(t) == tagHash; }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0; // progress of the blend, 0..1
    float duration = 0;       // seconds
    bool anyState = false;
};

struct AnimatorLookAt {
    Vector3 position;
    float weight = 0, bodyWeight = 0, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
};

class Animator : public Behaviour {
    CORNER_COMPONENT(Animator, Behaviour)
public:
    // Scene-set.
    Ref<AnimatorController> controller;
    float speed = 1.0f;
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Parameters.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // Eases toward `value` with a critically damped spring of `dampTime` seconds.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;
    int parameterCount() const;

    // States.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const; // empty outside a transition
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    // Switches at once. layer -1: the first layer with that state. The default normalizedTime
    // starts another state from 0 and leaves the current one where it is.
    void Play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Blends into the state; the duration is a fraction of the current state's length.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration,
                              int layer = -1, float normalizedTimeOffset = 0.0f);

    // Layers.
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& name) const; // -1 when there is none (no warning)
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight); // 0..1; the base layer stays at 1

    // Root motion of the base layer in the last update: forward speed and turn of the states,
    // blended through transitions, scaled by their speed. Applied to the transform when
    // applyRootMotion is on and no component on the object handles "OnAnimatorMove".
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }
    Vector3 velocity() const { return velocity_; }
    Vector3 rootPosition() const { return rootPosition_; }
    Quaternion rootRotation() const { return rootRotation_; }
    void ApplyBuiltinRootMotion();

    // Look-at targets (data for whoever poses the head; "OnAnimatorIK" is sent for IK layers).
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    void SetLookAtPosition(const Vector3& position);
    const AnimatorLookAt& lookAt() const { return lookAt_; }

    // Back to the controller's default states and parameter values.
    void Rebind();
    // One update by `deltaTime` seconds (the animation system calls it each frame).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    // Scene-event friendly forms.
    void PlayState(const std::string& stateName) { Play(stateName); }

private:
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;
    };
    struct LayerState {
        int state = 0;
        double time = 0;     // normalized
        bool entered = true; // the next advance includes its start time for events
        int next = -1;
        double nextTime = 0;
        bool nextEntered = true;
        double elapsed = 0, duration = 0;
        bool anyState = false;
        float weight = 1;
    };
    struct PendingEvent {
        std::string function, parameter;
    };

    // Binds to the controller (again when the field was changed); false without one.
    bool Bound() const;
    void BindTo(const AnimatorController* controller) const;
    int FindParam(const std::string& name, AnimatorControllerParameterType type) const;
    void Warn(const std::string& what) const;
    int ResolveLayer(int layer, const char* call) const;
    float EffectiveSpeed(const AnimatorController::State& s) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void Fire(int layerIndex, const AnimatorController::Transition& t);
    void StartBlend(int layerIndex, int state, double duration, double offset, bool anyState);
    void Collect(const AnimatorController::State& s, double from, double to, bool inclusive,
                 std::vector<PendingEvent>& out) const;
    AnimatorStateInfo Info(int layer, int state, double time) const;
    bool FindStateAnywhere(const std::string& name, int& layer, int& state, const char* call) const;

    mutable const AnimatorController* bound_ = nullptr;
    mutable Ref<AnimatorController> boundRef_;
    mutable std::vector<Param> params_;
    mutable std::vector<LayerState> layers_;
    mutable std::vector<std::string> warned_;
    bool needsRebind_ = false;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    Vector3 velocity_;
    Vector3 rootPosition_;
    Quaternion rootRotation_;
    AnimatorLookAt lookAt_;
};

} // namespace engine

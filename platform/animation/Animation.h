#pragma once
// Animation: the clip player for doors, drawers, levers, camera bob and arms. It holds named clips
// (asset files in "clips", inline records in "animations"), plays them by name with their wrap
// mode and speed, cross-fades between them, writes the sampled local position, rotation and scale
// (and number fields) every frame in the animation step, and calls the clips' events by name
// (SendMessage on the object). Unknown clip names are a warning naming them, and nothing happens.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/object/Component.h"

namespace engine {

class Transform;
struct FieldInfo;

// The playback state of one clip on one Animation: animation["Open"].speed = -1 and the like.
class AnimationState {
public:
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_.get(); }
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    // time / length; keeps growing over loops, like `time`.
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Default;
    float time = 0.0f; // seconds since the start; past the end for Loop, PingPong, ClampForever
    float weight = 0.0f;
    bool enabled = false; // playing

private:
    friend class Animation;
    std::string name_;
    Ref<AnimationClip> clip_;
    float targetWeight = 0, fadeSpeed = 0;
    bool entered = false; // the next advance includes the start time for events
    // Per curve: what it writes to, found on first use.
    struct Binding {
        bool resolved = false;
        Ref<Transform> transform;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };
    std::vector<Binding> bindings;
};

class Animation : public Behaviour {
    CORNER_COMPONENT(Animation, Behaviour)
public:
    // Scene-set.
    std::string clip; // the default clip's name
    std::vector<Ref<AnimationClip>> clips;
    std::vector<AnimationClipData> animations;
    WrapMode wrapMode = WrapMode::Default;
    bool playAutomatically = true;

    bool Play(); // the default clip
    // Stops the others; a clip that is already playing goes on from where it is.
    bool Play(const std::string& name);
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    void AddClip(AnimationClip* clip, const std::string& newName);
    int GetClipCount() const;
    // Writes the pose of the playing clips at their current time, without advancing.
    void Sample();

    // One update by `deltaTime` seconds (the animation system calls it each frame).
    void Advance(float deltaTime);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Scene-event friendly forms.
    void PlayClip(const std::string& name) { Play(name); }
    void CrossFadeClip(const std::string& name) { CrossFade(name); }
    void StopAll() { Stop(); }

private:
    struct Sampled {
        AnimationState* state;
        float time;
    };
    void EnsureBuilt() const;
    AnimationState* Find(const std::string& name, const char* call) const;
    WrapMode EffectiveWrap(const AnimationState& s) const;
    float SampleTime(const AnimationState& s, WrapMode mode) const;
    void CollectEvents(AnimationState& s, WrapMode mode, float from, float to,
                       std::vector<const AnimationEventData*>& out) const;
    void ApplyPose(const std::vector<Sampled>& sampled);
    bool Bind(AnimationState& s, std::size_t curve);
    void Warn(const std::string& what) const;

    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable std::vector<std::unique_ptr<AnimationClip>> owned_;
    // What the states were built from, to rebuild when code changes the clip lists.
    mutable std::vector<const AnimationClip*> builtClips_;
    mutable std::uint64_t builtInline_ = 0;
    mutable std::size_t builtAdded_ = 0;
    mutable bool built_ = false;
    mutable std::vector<std::string> warned_;
    std::vector<std::pair<std::string, Ref<AnimationClip>>> added_;
};

} // namespace engine

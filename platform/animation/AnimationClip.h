#pragma once
// AnimationClip: keyframed curves for the legacy clip player (Animation). A clip animates the
// local position, rotation (Euler degrees or a quaternion) and scale of its object or of objects
// below it (by path), plus a few number fields of components, and calls methods by name at set
// times (clip events). Clips are data: a file assets/animation/NAME.anim.json, or inline in an
// Animation's "animations" field; both use the records below.
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/TypeInfo.h"

namespace engine {

template <class S> class RecordBuilder;
struct FieldInfo;

// How a clip behaves at its end. Default defers to the Animation's own wrapMode (and to Once
// when that is Default too). Clamp is another name for Once.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class CurveInterpolation { Linear, Constant, Smooth };

struct AnimationKeyframe {
    float time = 0;
    std::vector<float> value;
    static void Reflect(RecordBuilder<AnimationKeyframe>& b);
};

struct AnimationCurveData {
    std::string path;     // "" is the animated object itself; "Hinge/Door" a descendant
    std::string property; // localPosition, localEulerAngles, localRotation, localScale, Type.field
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<AnimationKeyframe> keys;
    static void Reflect(RecordBuilder<AnimationCurveData>& b);
};

struct AnimationEventData {
    float time = 0; // seconds into the clip
    std::string functionName;
    std::string parameter; // passed as text (converted to the method's argument); "" for none
    static void Reflect(RecordBuilder<AnimationEventData>& b);
};

struct AnimationClipData {
    std::string name;
    float length = 0; // 0: the time of the last key
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationCurveData> curves;
    std::vector<AnimationEventData> events;
    static void Reflect(RecordBuilder<AnimationClipData>& b);
};

class AnimationClip final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::string& name() const override { return name_; }

    enum class Target { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale, Field };
    struct Curve {
        std::string path;
        Target target = Target::LocalPosition;
        std::string component, field; // Target::Field: "Type.field"
        std::string property;         // as written, for messages
        int width = 3;
        CurveInterpolation interpolation = CurveInterpolation::Linear;
        std::vector<float> times;
        std::vector<float> values; // width per key
    };

    // Checks and compiles clip data; null with an error naming the problem.
    static std::unique_ptr<AnimationClip> Compile(AnimationClipData data, std::string& error);
    // Reads assets/animation/NAME.anim.json; the clip is named after the file unless it says.
    static std::unique_ptr<AnimationClip> LoadFile(const std::string& path, std::string& error);

    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<AnimationEventData>& events() const { return events_; }

    // The curve's value at `time` (clamped to its keys) into out[0..width).
    static void Evaluate(const Curve& curve, float time, float* out);

private:
    AnimationClip() = default;
    std::string name_;
    float length_ = 0;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<Curve> curves_;
    std::vector<AnimationEventData> events_;
};

} // namespace engine

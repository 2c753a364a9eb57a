/*
 * Turns authored clip records into checked, ready-to-sample clips and samples their curves.
 * LoadFile reads a data file into AnimationClipData and hands it to Compile, which validates every
 * curve and event and flattens the keys into plain float arrays. A clip is returned only if all
 * checks pass; otherwise the result is null and the error names the spot. Evaluate relies on those
 * checks and does not repeat them. A loader registered at static initialisation lets the asset
 * system reach LoadFile by path.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/scene/DataFile.h"
#include "platform/core/Format.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Assets.h"
#include "platform/object/Reflect.h"

namespace engine {

// Once and Clamp share the value 1, so after loading nothing can tell which of the two names was
// written.
CORNER_ENUM(WrapMode, {"Default", WrapMode::Default}, {"Once", WrapMode::Once},
            {"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong},
            {"ClampForever", WrapMode::ClampForever});
CORNER_ENUM(CurveInterpolation, {"Linear", CurveInterpolation::Linear},
            {"Constant", CurveInterpolation::Constant}, {"Smooth", CurveInterpolation::Smooth});

void AnimationKeyframe::Reflect(RecordBuilder<AnimationKeyframe>& b) {
    b.Field("time", &AnimationKeyframe::time).Field("value", &AnimationKeyframe::value);
}

void AnimationCurveData::Reflect(RecordBuilder<AnimationCurveData>& b) {
    b.Field("path", &AnimationCurveData::path).Field("property", &AnimationCurveData::property);
    b.Field("interpolation", &AnimationCurveData::interpolation);
    b.Field("keys", &AnimationCurveData::keys);
}

void AnimationEventData::Reflect(RecordBuilder<AnimationEventData>& b) {
    b.Field("time", &AnimationEventData::time);
    b.Field("functionName", &AnimationEventData::functionName);
    b.Field("parameter", &AnimationEventData::parameter);
}

void AnimationClipData::Reflect(RecordBuilder<AnimationClipData>& b) {
    b.Field("name", &AnimationClipData::name).Field("length", &AnimationClipData::length);
    b.Field("wrapMode", &AnimationClipData::wrapMode).Field("curves", &AnimationClipData::curves);
    b.Field("events", &AnimationClipData::events);
}

const TypeInfo& AnimationClip::StaticType() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = "AnimationClip";
        t.cppType = &typeid(AnimationClip);
        return t;
    }();
    return info;
}

// Takes the data by value so that the events can be moved out at the end. The first problem found
// ends the work, and the half-built clip is freed with its unique_ptr.
std::unique_ptr<AnimationClip> AnimationClip::Compile(AnimationClipData data, std::string& error) {
    auto clip = std::unique_ptr<AnimationClip>(new AnimationClip());
    clip->name_ = data.name;
    clip->wrapMode_ = data.wrapMode;
    const std::string label = "clip '" + data.name + "'";
    float lastKey = 0;
    for (std::size_t i = 0; i < data.curves.size(); ++i) {
        const AnimationCurveData& cd = data.curves[i];
        const std::string where =
            label + ", curve " + std::to_string(i) + " ('" + cd.property + "')";
        Curve c;
        c.path = cd.path;
        c.property = cd.property;
        c.interpolation = cd.interpolation;
        if (cd.property == "localPosition")
            c.target = Target::LocalPosition;
        else if (cd.property == "localEulerAngles")
            c.target = Target::LocalEulerAngles;
        else if (cd.property == "localRotation")
            c.target = Target::LocalRotation, c.width = 4;
        else if (cd.property == "localScale")
            c.target = Target::LocalScale;
        else if (auto dot = cd.property.find('.');
                 dot != std::string::npos && dot > 0 && dot + 1 < cd.property.size()) {
            // The name splits at the first dot: "Light.range" gives component "Light" and field
            // "range". A dot at either end falls through to the error below. Whether such a
            // component or field exists is not checked here.
            c.target = Target::Field;
            c.component = cd.property.substr(0, dot);
            c.field = cd.property.substr(dot + 1);
            c.width = 1;
        } else {
            error = where + ": unknown property (localPosition, localEulerAngles, localRotation, "
                            "localScale or Type.field)";
            return nullptr;
        }
        // Evaluate reads the first and last key unconditionally, so a curve must have at least
        // one.
        if (cd.keys.empty()) return error = where + ": no keys", nullptr;
        for (std::size_t k = 0; k < cd.keys.size(); ++k) {
            const AnimationKeyframe& key = cd.keys[k];
            const std::string at = where + ", key " + std::to_string(k);
            if (!std::isfinite(key.time) || key.time < 0)
                return error = at + ": time " + ToString(key.time) + " is not a time", nullptr;
            // Strictly increasing times keep the binary search in Evaluate valid and its division
            // by the gap between keys nonzero. Two keys at the same time are therefore an error.
            if (!c.times.empty() && key.time <= c.times.back())
                return error = at + ": keys must be in increasing time", nullptr;
            if (static_cast<int>(key.value.size()) != c.width)
                return error = at + ": needs " + std::to_string(c.width) + " values, has " +
                               std::to_string(key.value.size()),
                       nullptr;
            for (float v : key.value)
                if (!std::isfinite(v)) return error = at + ": value is not a number", nullptr;
            c.times.push_back(key.time);
            // Values lie end to end, so key k starts at k * width. This holds only because each
            // key was just checked to have exactly width values.
            c.values.insert(c.values.end(), key.value.begin(), key.value.end());
        }
        // Rotation keys are normalised once here, so hand-written quaternions need not have exact
        // unit length and sampling need not repeat the work.
        if (c.target == Target::LocalRotation)
            for (std::size_t k = 0; k < c.times.size(); ++k) {
                float* q = &c.values[4 * k];
                Quaternion n = Quaternion(q[0], q[1], q[2], q[3]).normalized();
                q[0] = n.x, q[1] = n.y, q[2] = n.z, q[3] = n.w;
            }
        lastKey = std::max(lastKey, c.times.back());
        clip->curves_.push_back(std::move(c));
    }
    if (!std::isfinite(data.length) || data.length < 0)
        return error = label + ": length " + ToString(data.length) + " is not a length", nullptr;
    // A given length wins even when it is shorter than the last key. With length 0 and last keys
    // at 1 s and 1.5 s on two curves, the clip lasts 1.5 s.
    clip->length_ = data.length > 0 ? data.length : lastKey;
    // Catches a clip with no curves and no length, or one whose only keys are at time 0.
    if (clip->length_ <= 0)
        return error = label + ": has no length (give \"length\" or keys after time 0)", nullptr;
    // Events are checked after the length is settled, because their range depends on it. Both ends
    // count as inside, so an event exactly at the end is accepted.
    for (auto& e : data.events) {
        if (e.functionName.empty())
            return error = label + ": an event has no functionName", nullptr;
        if (!std::isfinite(e.time) || e.time < 0 || e.time > clip->length_)
            return error = label + ": event '" + e.functionName + "' at " + ToString(e.time) +
                           " s lies outside the clip (0 to " + ToString(clip->length_) + " s)",
                   nullptr;
    }
    clip->events_ = std::move(data.events);
    // The stable sort keeps events at the same time in the order they were written.
    std::stable_sort(
        clip->events_.begin(), clip->events_.end(),
        [](const AnimationEventData& a, const AnimationEventData& b) { return a.time < b.time; });
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& path,
                                                       std::string& error) {
    AnimationClipData data;
    if (!ReadDataFile(path, data, error)) return nullptr;
    if (data.name.empty()) {
        // "Door.anim.json" is the clip "Door".
        std::string file = std::filesystem::path(path).filename().string();
        // Cuts at the first dot, so both parts of ".anim.json" go. A name written in the data
        // takes precedence.
        data.name = file.substr(0, file.find('.'));
    }
    auto clip = Compile(std::move(data), error);
    // Compile knows only the clip name, so the path is added here; errors from ReadDataFile
    // already carry it.
    if (!clip) error = path + ": " + error;
    return clip;
}

// Writes c.width floats to out, which the caller must make large enough: 4 for a rotation, 1 for a
// field, otherwise 3.
void AnimationClip::Evaluate(const Curve& c, float time, float* out) {
    const std::size_t n = c.times.size();
    const int w = c.width;
    auto key = [&](std::size_t k) { return &c.values[k * w]; };
    if (n == 1 || time <= c.times.front()) return (void)std::copy_n(key(0), w, out);
    if (time >= c.times.back()) return (void)std::copy_n(key(n - 1), w, out);
    // Finds the first key later than time. The two clamps above guarantee that it exists and has a
    // key before it. A time exactly on a key makes that key lo, so a Constant curve switches to
    // its new value right at the key.
    const std::size_t hi = std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin();
    const std::size_t lo = hi - 1;
    const float t0 = c.times[lo], t1 = c.times[hi];
    const float u = (time - t0) / (t1 - t0);
    if (c.interpolation == CurveInterpolation::Constant) return (void)std::copy_n(key(lo), w, out);
    if (c.target == Target::LocalRotation) {
        const float* a = key(lo);
        const float* b = key(hi);
        // Smooth rotations ease within each pair of keys instead of using tangents: u = 0.25
        // becomes 0.15625, so the turn starts and stops gently at every key.
        const float s = c.interpolation == CurveInterpolation::Smooth ? u * u * (3 - 2 * u) : u;
        Quaternion q = Quaternion::SlerpUnclamped(Quaternion(a[0], a[1], a[2], a[3]),
                                                  Quaternion(b[0], b[1], b[2], b[3]), s);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    if (c.interpolation == CurveInterpolation::Linear) {
        for (int i = 0; i < w; ++i)
            out[i] = key(lo)[i] + (key(hi)[i] - key(lo)[i]) * u;
        return;
    }
    // Smooth: cubic Hermite with Catmull-Rom tangents, flat at the first and last key.
    const float dt = t1 - t0;
    // Hermite weights: h00 and h01 blend the two values and sum to 1, while h10 and h11 blend the
    // slopes. Slopes are per second, so they are multiplied by dt below to fit the 0 to 1 range of
    // u.
    const float h00 = (1 + 2 * u) * (1 - u) * (1 - u), h10 = u * (1 - u) * (1 - u);
    const float h01 = u * u * (3 - 2 * u), h11 = u * u * (u - 1);
    for (int i = 0; i < w; ++i) {
        auto tangent = [&](std::size_t k) {
            if (k == 0 || k == n - 1) return 0.0f;
            // Slope between the neighbours on both sides: with keys 0, 2, 6 at 0, 1, 3 s, the
            // middle key gets (6 - 0) / (3 - 0) = 2 per second.
            return (key(k + 1)[i] - key(k - 1)[i]) / (c.times[k + 1] - c.times[k - 1]);
        };
        out[i] =
            h00 * key(lo)[i] + h10 * dt * tangent(lo) + h01 * key(hi)[i] + h11 * dt * tangent(hi);
    }
}

namespace {
// "asset:animation/DoorOpen.anim.json" in scene files.
[[maybe_unused]] const bool clipLoaderRegistered = [] {
    Assets::RegisterLoader(typeid(AnimationClip), [](const std::string& path, std::string& error) {
        return std::unique_ptr<Object>(AnimationClip::LoadFile(path, error));
    });
    return true;
}();
} // namespace

} // namespace engine

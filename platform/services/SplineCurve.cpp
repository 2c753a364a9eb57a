#include "platform/services/SplineCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Arc-length samples: at least this many per segment, and at most this far apart, so that the
// speed error between two samples stays below a percent even where the points are unevenly
// spaced.
constexpr int kMinSamplesPerSegment = 16;
constexpr int kMaxSamplesPerSegment = 2048;
constexpr float kSampleSpacing = 0.02f;
} // namespace

void SplineCurve::Build(const std::vector<Vector3>& points, bool closed) {
    points_.clear();
    for (const Vector3& p : points)
        if (points_.empty() || (p - points_.back()).sqrMagnitude() > 1e-10f) points_.push_back(p);
    if (closed && points_.size() > 2 && (points_.front() - points_.back()).sqrMagnitude() <= 1e-10f)
        points_.pop_back(); // a closed list that repeats its first point at the end
    closed_ = closed && points_.size() > 2;
    table_.clear();
    length_ = 0;
    if (points_.size() < 2) return;

    const int segments = static_cast<int>(points_.size()) - (closed_ ? 0 : 1);
    table_.push_back({0, 0, 0});
    Vector3 previous = points_[0];
    float total = 0;
    for (int s = 0; s < segments; ++s) {
        float chord = (Control(s + 1) - Control(s)).magnitude();
        int samples = std::clamp(static_cast<int>(std::ceil(chord / kSampleSpacing)),
                                 kMinSamplesPerSegment, kMaxSamplesPerSegment);
        for (int k = 1; k <= samples; ++k) {
            float u = static_cast<float>(k) / samples;
            Vector3 p = Evaluate(s, u);
            total += (p - previous).magnitude();
            previous = p;
            table_.push_back({total, s, u});
        }
    }
    length_ = total;
}

Vector3 SplineCurve::Control(int index) const {
    const int n = static_cast<int>(points_.size());
    if (closed_) return points_[((index % n) + n) % n];
    // Past the ends, mirror the neighbour so the curve leaves each end along its first chord.
    if (index < 0) return points_[0] * 2.0f - points_[1];
    if (index >= n) return points_[n - 1] * 2.0f - points_[n - 2];
    return points_[index];
}

Vector3 SplineCurve::Evaluate(int segment, float u) const {
    // Barry and Goldman's pyramid with knots spaced by the square root of the chord lengths.
    Vector3 p0 = Control(segment - 1), p1 = Control(segment), p2 = Control(segment + 1),
            p3 = Control(segment + 2);
    auto knot = [](float t, const Vector3& a, const Vector3& b) {
        return t + std::max(std::sqrt((b - a).magnitude()), 1e-4f);
    };
    float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    float t = t1 + (t2 - t1) * u;
    auto mix = [](const Vector3& a, const Vector3& b, float ta, float tb, float tt) {
        return a * ((tb - tt) / (tb - ta)) + b * ((tt - ta) / (tb - ta));
    };
    Vector3 a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
    Vector3 b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}

Vector3 SplineCurve::PointAt(float distance) const {
    if (points_.empty()) return Vector3::zero();
    if (!valid()) return points_[0];
    if (closed_) {
        distance = std::fmod(distance, length_);
        if (distance < 0) distance += length_;
    }
    distance = std::clamp(distance, 0.0f, length_);
    auto it = std::lower_bound(table_.begin(), table_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == table_.begin()) return points_[0];
    if (it == table_.end()) --it;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    float f = span > 0 ? (distance - lo.distance) / span : 0;
    // Both samples lie on hi's segment, except at a segment start where lo ended the previous one.
    float uLo = lo.segment == hi.segment ? lo.u : 0.0f;
    return Evaluate(hi.segment, uLo + (hi.u - uLo) * f);
}

Vector3 SplineCurve::TangentAt(float distance) const {
    if (!valid()) return Vector3::zero();
    float h = std::min(0.01f, length_ * 0.001f);
    float a = distance - h, b = distance + h;
    if (!closed_) {
        a = std::max(a, 0.0f);
        b = std::min(b, length_);
    }
    return (PointAt(b) - PointAt(a)).normalized();
}

} // namespace engine

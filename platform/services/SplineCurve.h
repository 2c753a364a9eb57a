#pragma once
// A centripetal Catmull-Rom curve through a list of points, parameterised by arc length so a
// walker can move along it at a constant speed. Centripetal knots keep the curve from looping or
// overshooting where points are unevenly spaced.
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

class SplineCurve {
public:
    // Repeated neighbouring points are dropped. Open curves end at the first and last points;
    // closed ones join the last point back to the first.
    void Build(const std::vector<Vector3>& points, bool closed);

    // False with fewer than two distinct points.
    bool valid() const { return length_ > 0; }
    bool closed() const { return closed_; }
    float length() const { return length_; }

    // The point `distance` along the curve (clamped to the ends; wrapped for closed curves).
    Vector3 PointAt(float distance) const;
    // The unit direction of travel there, towards larger distances.
    Vector3 TangentAt(float distance) const;

private:
    Vector3 Evaluate(int segment, float u) const;
    Vector3 Control(int index) const;

    struct Sample {
        float distance;
        int segment;
        float u;
    };
    std::vector<Vector3> points_;
    std::vector<Sample> table_; // arc length at evenly spaced parameters, rising
    bool closed_ = false;
    float length_ = 0;
};

} // namespace engine

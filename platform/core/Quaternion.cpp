/*
 * Makes, converts, blends and applies rotations held as quaternions. LookRotation builds a basis
 * for FromBasis, or falls back on FromToRotation, which uses AngleAxis for half turns. q and -q
 * are the same rotation, so comparing and blending look at the sign of the dot product. Much of
 * the trigonometry runs in double and is narrowed at the end, and Normalize turns unusable lengths
 * into identity.
 */
#include "platform/core/Quaternion.h"

#include "platform/core/Log.h"

namespace engine {
namespace {

// Kept in double because the float constants in Mathf would limit the precision of the angles
// below.
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Rotation with the given orthonormal basis as its columns.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& fwd) {
    double m00 = right.x, m10 = right.y, m20 = right.z;
    double m01 = up.x, m11 = up.y, m21 = up.z;
    double m02 = fwd.x, m12 = fwd.y, m22 = fwd.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Pick the largest diagonal term to divide by, for accuracy.
    if (trace > 0.0) {
        // For a rotation the trace is 4w² - 1, so s is 4|w| and the off-diagonal differences
        // divided by it give x, y and z. Identity has trace 3, so s = 4 and qw = 1.
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // w may be near 0 here, so x is taken from the diagonal instead. A half turn about X has
        // diagonal 1, -1, -1: s = 4, qx = 1 and qw = 0. The next two branches do the same for y
        // and z.
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy),
                                            static_cast<float>(qz), static_cast<float>(qw)));
}

// Degrees wrapped into [0, 360) as a float: a tiny negative angle must not round to 360.
float Wrap360(double degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
    // An angle like -1e-9 rounds to 360 as a float, which the last line turns into 0.
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    auto f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

} // namespace

// Applied to a vector, the turn about Z comes first, then X, then Y; eulerAngles reads the angles
// back in the same order. Each angle is halved: x = 90 alone gives qx = qw = 0.7071.
Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ expanded, in double so large sums of angles keep their precision.
    double qw = cy * cx * cz + sy * sx * sz;
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
            static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    // Dividing by the length lets a quaternion that isn't unit length be read too; a zero or
    // non-finite one gives zero angles.
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (!(n > 0.0) || !std::isfinite(n)) return Vector3::zero();
    qx /= n, qy /= n, qz /= n, qw /= n;
    // Elements of R = Ry * Rx * Rz that the angles are read from:
    // m12 = -sin(pitch); (m02, m22) = cos(pitch) (sin, cos)(yaw);
    // (m10, m11) = cos(pitch) (sin, cos)(roll).
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    // cosPitch is never negative, so pitch stays within -90 to 90 before wrapping. The angles may
    // therefore differ from those given to Euler: (120, 0, 0) reads back as about (60, 180, 180),
    // the same rotation.
    double pitch = std::atan2(-m12, cosPitch);
    double yaw, roll;
    if (cosPitch > 1e-9) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis. Put it all in yaw; with roll = 0,
        // m00 = cos(yaw) and m20 = -sin(yaw).
        roll = 0.0;
        // At pitch 90, for example, yaw 30 with roll 10 is the same rotation as yaw 20 with roll
        // 0.
        yaw = std::atan2(-m20, m00);
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    double len =
        std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (!(len > 1e-12)) return identity();
    double half = angleDegrees * kDeg2Rad * 0.5;
    // Dividing by the length here means the axis needn't be normalised: 90 degrees about (0, 2, 0)
    // gives y = 0.7071. An axis too short to have a direction gives identity.
    double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s),
            static_cast<float>(axis.z * s), static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Rounding could push w just past 1, and then acos and the square root would both give NaN.
    double cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // Ranges from 0 to 360 and isn't reduced to the shorter turn: w = -0.5 gives 240.
    angleDegrees = static_cast<float>(2.0 * std::acos(cw) * kRad2Deg);
    double s = std::sqrt(1.0 - cw * cw);
    // Near 0 or 360 degrees the axis is undefined and dividing by s would blow up, so +X stands
    // in.
    if (s < 1e-6) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                   static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 fwd = forward.normalized();
    if (fwd.sqrMagnitude() == 0.0f) {
        Log::Warning("Look rotation viewing vector is zero");
        return identity();
    }
    // The order gives +X for up +Y and forward +Z. up is rebuilt from right and fwd below, so
    // upwards needn't be perpendicular to forward.
    Vector3 right = Vector3::Cross(upwards, fwd);
    // upwards parallel to forward leaves no usable right vector, so only the direction of +Z is
    // honoured and the roll is whatever FromToRotation gives.
    if (right.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), fwd);
    right.Normalize();
    Vector3 up = Vector3::Cross(fwd, right);
    return FromBasis(right, up, fwd);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // `from` lies along X, so its cross product with X vanishes; Y is then sure to work.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + cosine are the wanted quaternion times twice the cosine of the
    // half angle, so normalising is enough. +X to +Y gives (0, 0, 1, 1), then (0, 0, 0.7071,
    // 0.7071). Opposite vectors would make all four terms 0, hence the earlier branch.
    return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // Dividing the conjugate by the squared length, not the length, gives the true inverse for
    // quaternions that aren't unit length as well.
    float n = Dot(q, q);
    if (!(n > 0.0f)) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value picks the shorter turn, so the result is 0 to 180 degrees. Angles under
    // about 0.16 degrees are reported as 0. Both inputs should be unit length, as nothing here
    // normalises them.
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (dot > 1.0f - 1e-6f) return 0.0f;
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion na = Normalize(a), b = Normalize(bIn);
    double cosTheta = Dot(na, b);
    if (cosTheta < 0.0) {
        // Negating b keeps its rotation but puts it on the same side as a, so the blend takes the
        // shorter arc.
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosTheta = -cosTheta;
    }
    double wa, wb;
    if (cosTheta > 0.9995) {
        // Nearly the same: the arc is a line, and sin(theta) would divide by almost zero.
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(cosTheta);
        double s = std::sin(theta);
        // The weights keep the turning speed constant. With theta 90 degrees and t = 0.5 both are
        // 0.7071. A t outside 0 to 1 carries on past the ends.
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize(Quaternion(
        static_cast<float>(wa * na.x + wb * b.x), static_cast<float>(wa * na.y + wb * b.y),
        static_cast<float>(wa * na.z + wb * b.z), static_cast<float>(wa * na.w + wb * b.w)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Flips b's weight for the shorter way, as SlerpUnclamped does. This blend is straight and
    // then normalised, so it follows the same arc but not at an even speed.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    return Normalize(Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                                wa * a.w + wb * b.w));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero, and makes repeated calls end exactly on `to`.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit turns away from `to`.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    // Written as a negated test so that NaN also ends in identity, as do zero and overflowing
    // lengths.
    if (!(mag > Mathf::Epsilon) || !std::isfinite(mag)) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

// Expects a unit q. For 90 degrees about Y and v = (0, 0, 1), t is (1.414, 0, 0); w t adds (1, 0,
// 0) and u x t adds (0, 0, -1), giving (1, 0, 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = v + w t + u x t, with u the vector part and t = 2 (u x v).
    Vector3 u(q.x, q.y, q.z);
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// Compares rotations, not components: q equals -q, and turns under about 0.16 degrees apart count
// as equal. Zero quaternions have dot 0, so they don't even equal themselves.
bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

} // namespace engine

/*
 * Provides the value types that positions, rotations, colours and rectangles are computed with,
 * all defined inline and passed mostly by value. The vector types convert implicitly into one
 * another, filling missing components with 0 and dropping surplus ones. Rotations are built from
 * degrees, combined by multiplication and applied to points by multiplication, and those formulas
 * expect unit quaternions. Float colours are the form for arithmetic and are not clamped until
 * they become 8-bit colours. Degenerate input such as a zero vector or zero quaternion is met with
 * a fixed result when normalising, not a division by zero.
 */
#pragma once
// The engine's small maths types: vectors, quaternions (Euler angles in degrees, applied z, then x,
// then y), float and 8-bit colours and rectangles. Equality of vectors and quaternions is
// approximate, as game code written for the engine expects (a == b when they differ by rounding).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace lv::engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.f;
  static constexpr float Rad2Deg = 180.f / PI;
  // The smallest positive float (a subnormal), far below rounding error at ordinary magnitudes, so
  // it is no use as a general tolerance.
  static constexpr float Epsilon = 1.401298e-45f;

  // A NaN fails both comparisons and comes back unchanged.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // True when a and b differ by no more than float rounding at their magnitude.
  static bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: near 1000 it is about 0.001, so 1000 and
    // 1000.0005 match. The Epsilon term keeps 0 and 0 equal, because the comparison is strict and
    // the relative part is then 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
  }
  // t wrapped into [0, length).
  static float Repeat(float t, float length) {
    // Floor rounds towards minus infinity, so negative values wrap upwards: for length 3, t = -1
    // gives -1 + 3 = 2 and t = 7 gives 7 - 6 = 1. The clamp catches results that rounding pushes
    // just outside the range. The length must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
  }
  // Round half to even, as the engine rounds floats to whole numbers.
  static float Round(float v) { return std::nearbyint(v); }
};

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  // Indexes are not checked: whatever is not 0 reads y.
  float operator[](int i) const { return i == 0 ? x : y; }
  float& operator[](int i) { return i == 0 ? x : y; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    const float m = magnitude();
    // Vectors no longer than 1e-5 become zero, as their direction would be mostly rounding noise.
    // Callers must therefore expect a result of length 0 as well as length 1.
    return m > 1e-5f ? Vector2{x / m, y / m} : zero();
  }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Approximate: true when the squared distance is below 1e-10.
  friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
  friend std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // These two conversions let 2D and 3D values mix without casts. Going to Vector2 and back loses
  // z, which returns as 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
  constexpr operator Vector2() const { return {x, y}; }    // NOLINT

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
  }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters: swapping the arguments negates the result. Here right() crossed with up()
  // gives forward().
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
  }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
    const float m = d.magnitude();
    // Stopping at the target prevents overshoot: from 0 towards x = 10, a step of 3 gives 3 and a
    // step of 12 gives 10. The zero test matters when maxDelta is negative, since the division by
    // m below would otherwise be 0 / 0. A negative step moves away from the target.
    if (m <= maxDelta || m == 0) return target;
    return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta,
            current.z + d.z / m * maxDelta};
  }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  // Approximate: true when the squared distance is below 1e-10.
  friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
  friend std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
  // w becomes 0, not 1, and the conversion back drops w without dividing by it.
  constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0) {}  // NOLINT
  constexpr operator Vector3() const { return {x, y, z}; }         // NOLINT

  static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 one() { return {1, 1, 1, 1}; }

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
  friend bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
  friend std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
  }
};

// A rotation as a unit quaternion; the default is the identity. A quaternion and its negation
// describe the same rotation, which is why comparisons here use the absolute value of the dot
// product.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // Rotation by the Euler angles in degrees: about z, then about x, then about y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = AngleAxisRad(xDeg * Mathf::Deg2Rad, {1, 0, 0});
    const Quaternion qy = AngleAxisRad(yDeg * Mathf::Deg2Rad, {0, 1, 0});
    const Quaternion qz = AngleAxisRad(zDeg * Mathf::Deg2Rad, {0, 0, 1});
    // The rightmost factor acts first, which gives the order z, x, y; reordering the product
    // changes the rotation. Euler(0, 90, 0) turns forward() into right().
    return qy * qx * qz;
  }
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float angleDeg, Vector3 axis) {
    return AngleAxisRad(angleDeg * Mathf::Deg2Rad, axis);
  }

  // The Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) gives this
  // rotation. At the poles (x = +-90) the z angle is 0.
  Vector3 eulerAngles() const {
    // The matrix formulas below hold only for unit length. The names r12, r00 and so on are row
    // and column of the equivalent rotation matrix.
    const Quaternion q = Normalize(*this);
    // With the order z, x, y this element equals minus the sine of the x angle, so x can be read
    // from it alone.
    const float r12 = 2 * (q.y * q.z - q.x * q.w);
    // Rounding can push the value slightly past 1, where asin would return NaN.
    const float sx = Mathf::Clamp(-r12, -1.f, 1.f);
    float ex, ey, ez;
    // Close to the poles the cosine of x is almost 0, so the elements used in the other branch
    // vanish and their angles would be noise. There y and z turn about the same axis, so the whole
    // turn is given to y: Euler(90, 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sx) > 0.9999995f) {
      ex = std::asin(sx);
      ez = 0;
      const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
      const float r20 = 2 * (q.x * q.z - q.y * q.w);
      ey = std::atan2(-r20, r00);
    } else {
      ex = std::asin(sx);
      const float r02 = 2 * (q.x * q.z + q.y * q.w);
      const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
      const float r10 = 2 * (q.x * q.y + q.z * q.w);
      const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
      // Both arguments of each atan2 carry the same factor, the cosine of x. It is positive here
      // because asin keeps x between -90 and 90, so it cancels without changing the quadrant.
      ey = std::atan2(r02, r22);
      ez = std::atan2(r10, r11);
    }
    // The angles may differ from those the rotation was built with: Euler(100, 0, 0) reads back as
    // about (80, 180, 180), the same rotation. Since x comes from asin, after wrapping it lies in
    // 0 to 90 or 270 to 360.
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
  }

  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Inverse(Quaternion q) {
    // Dividing by the squared length makes this a true inverse for quaternions that are not unit
    // length too; a zero quaternion yields the identity.
    const float n = Dot(q, q);
    if (n <= 0) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  static Quaternion Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
  }
  Quaternion normalized() const { return Normalize(*this); }
  // The angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, and the minimum keeps acos inside its
    // domain after rounding.
    const float d = std::min(std::fabs(Dot(a, b)), 1.f);
    // The dot product is the cosine of half the angle, hence the factor 2. Rotations closer than
    // about 0.16 degrees read as 0, the same threshold operator== uses.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Mathf::Rad2Deg;
  }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating one end keeps its rotation but makes the blend take the shorter way. From the
    // identity to 270 degrees about y the dot is about -0.71, so the path goes through -45 at the
    // middle instead of 135.
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    // For nearly equal rotations the sine of theta approaches 0 and the divisions below would lose
    // precision. A straight blend is close enough there, but shortens the quaternion slightly, so
    // it is normalised again.
    if (d > 0.9995f) {
      return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t});
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    // The weights are 1 and 0 at t = 0, 0 and 1 at t = 1, and equal at the middle. With unit
    // inputs the result has unit length, so it is not normalised here.
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }

  // a * b applies b first and then a, and is not commutative. Long chains of products drift from
  // unit length through rounding; normalized() restores it.
  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Rotates the point.
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    // Gives the same result as q * v * inverse(q) with two cross products, but only for a unit
    // quaternion.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * q.w + Vector3::Cross(u, t);
  }
  // Approximate: true when both describe the same rotation up to rounding.
  friend bool operator==(Quaternion a, Quaternion b) { return std::fabs(Dot(a, b)) > 1.f - 1e-6f; }
  friend std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
  }

 private:
  static Quaternion AngleAxisRad(float rad, Vector3 axis) {
    // The caller's axis may have any length above the normalising threshold; without this step its
    // length would scale the vector part and spoil the unit length.
    const Vector3 n = axis.normalized();
    // Half the angle is used because the quaternion acts on a point from both sides, each side
    // contributing half the turn.
    const float s = std::sin(rad * 0.5f);
    return {n.x * s, n.y * s, n.z * s, std::cos(rad * 0.5f)};
  }
  static float WrapDegrees(float d) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 in the next step.
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    // A tiny negative angle such as -1e-8 plus 360 rounds to exactly 360 in float; this brings it
    // to 0 and keeps the upper bound excluded.
    if (d >= 360.f) d -= 360.f;
    return d;
  }
};

// Declared ahead because Color has a constructor taking it, while Color32 in turn needs the
// complete Color.
struct Color32;

// A colour with float channels, nominally in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(Color32 c);  // NOLINT: implicit like the engine's

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  // Sums and differences act on alpha too and are not clamped: white plus white has channels of 2,
  // and white minus white has alpha 0.
  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  // Approximate, like the vectors.
  friend bool operator==(Color x, Color y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
  }
  friend std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  }
};

// A colour with 8-bit channels. From a float colour each channel is clamped to [0, 1], scaled by
// 255 and rounded half to even.
struct Color32 {
  // Alpha starts at 0, so a default Color32 is fully transparent, whereas a default Color is
  // opaque black.
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  Color32(Color c)  // NOLINT: implicit like the engine's
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  // Exact, unlike the comparison of float colours, as bytes carry no rounding noise.
  friend constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend std::ostream& operator<<(std::ostream& os, Color32 c) {
    // The casts print numbers; a uint8_t would be streamed as a character.
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
  }

 private:
  static std::uint8_t ToByte(float v) {
    // Clamping has to come before the cast, since converting an out-of-range float to a byte is
    // undefined. A channel of 0.5 gives 127.5, which rounds to the even 128.
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.f));
  }
};

// Defined down here because it reads the members of Color32, which must be complete by now. A byte
// of 51 becomes 0.2, and converting back gives the same byte.
constexpr Color::Color(Color32 c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {0, 0, 0, 0}; }
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    // Edges passed in the wrong order give a negative size, which the edge accessors put right
    // when read.
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  // Returns the stored corner as it is; with a negative size this is not the minimum corner, so
  // use min() for that.
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  // The edge accessors sort the two ends, so a negative size works: x = 10 with width -4 spans 6
  // to 10.
  constexpr float xMin() const { return std::min(x, x + width); }
  constexpr float yMin() const { return std::min(y, y + height); }
  constexpr float xMax() const { return std::max(x, x + width); }
  constexpr float yMax() const { return std::max(y, y + height); }

  // Minimum edges included, maximum edges excluded.
  bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  bool Overlaps(const Rect& o) const {
    // Strict comparisons mean that rectangles sharing only an edge do not overlap: 0 to 10 and 10
    // to 20 are apart. A rectangle of zero size strictly inside another does count as overlapping,
    // although it contains no point itself.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  friend bool operator==(const Rect& a, const Rect& b) {
    // Exact and on the stored fields, unlike the vectors: (0, 0, 10, 10) and (10, 10, -10, -10)
    // cover the same area but compare unequal.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
  }
};

}  // namespace lv::engine

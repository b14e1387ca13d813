/*
 * Small value types for 2D and 3D geometry, colours and affine transforms, with the scalar helpers
 * that go with them. All of it works on floats by value and holds no shared state. Rect stores a
 * corner and a size and treats its edges as half-open or strict, while Bounds stores a centre and
 * half sizes and counts its edges as inside, so the two give different answers for touching
 * shapes. Mat3 combines translation, rotation and scale for Vec2 points.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Skips the square root; enough for comparing lengths, as long as the other side is squared too.
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // Lengths up to 1e-5 give the zero vector, which avoids dividing by zero or by noise; {3, 4}
    // gives {0.6, 0.8}.
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // The z component of the 3D cross product: {1, 0} with {0, 1} gives 1, and swapping the two
  // gives -1, so the sign tells the turning direction.
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is not clamped: from 2 to 6, t = 0.5 gives 4 and t = 1.5 runs on to 8.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is wanted and gets z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Multiplies channel by channel, as for a tint: white leaves the other colour unchanged, and
  // alpha is multiplied too.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle: position of the minimum corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  // The minimum edges are inside and the maximum edges outside, so a point on the border of two
  // adjoining rectangles belongs to one of them: {0, 0, 2, 2} holds (0, 0) but not (2, 1).
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons: {0, 0, 2, 2} and {2, 0, 2, 2} share an edge but do not overlap.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
  // The corners are not reordered; an mx below mn gives a negative width or height.
  static constexpr Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
};

// Axis-aligned box by centre and extents, as renderers and colliders report their world bounds.
struct Bounds {
  Vec3 center;
  Vec3 extents;
  constexpr Bounds() = default;
  // Takes the full size but stores half of it: a size of {2, 4, 0} becomes extents {1, 2, 0}.
  constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  constexpr Vec3 size() const { return extents * 2.0f; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  void SetMinMax(Vec3 mn, Vec3 mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  // Grows from the current box, and a default Bounds is already a point at the origin.
  // Encapsulating (5, 5, 0) into one gives a box from the origin to that point, so start from a
  // first real point when the origin should not count.
  void Encapsulate(Vec3 p) {
    Vec3 mn = min(), mx = max();
    SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
              {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
  }
  constexpr bool Contains(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    // Both ends are inside, unlike Rect::Contains, so a flat box with zero z extent still holds
    // the points in its plane.
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  constexpr bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes that only touch count as intersecting.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

// 2D affine transform as a 3x3 matrix, row-major: [a b tx; c d ty; 0 0 1].
struct Mat3 {
  float a = 1, b = 0, tx = 0;
  float c = 0, d = 1, ty = 0;

  // Scales first, then rotates, then translates. With t {1, 0}, 90 degrees and scale {2, 2}, the
  // point (1, 0) becomes (2, 0), then (0, 2), then (1, 2), up to rounding.
  static Mat3 TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Mat3 m;
    m.a = cs * s.x; m.b = -sn * s.y; m.tx = t.x;
    m.c = sn * s.x; m.d = cs * s.y; m.ty = t.y;
    return m;
  }
  // The product applies `o` first and this matrix second, so a parent's matrix goes on the left of
  // its child's.
  Mat3 operator*(const Mat3& o) const {
    Mat3 m;
    m.a = a * o.a + b * o.c; m.b = a * o.b + b * o.d; m.tx = a * o.tx + b * o.ty + tx;
    m.c = c * o.a + d * o.c; m.d = c * o.b + d * o.d; m.ty = c * o.tx + d * o.ty + ty;
    return m;
  }
  Vec2 TransformPoint(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // Leaves out the translation, as directions and offsets need; use TransformPoint for positions.
  Vec2 TransformVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  Mat3 Inverse() const {
    float det = Determinant();
    Mat3 m;
    // A matrix that flattens an axis, such as one with a scale of 0, has no inverse; the caller
    // gets the identity and no other sign of it.
    if (det == 0) return m;
    float inv = 1.0f / det;
    m.a = d * inv; m.b = -b * inv;
    m.c = -c * inv; m.d = a * inv;
    // Uses the already inverted 2x2 part, so it must come after it. For scale 2 and tx 6, m.a is
    // 0.5 and m.tx is -3, which takes 8 back to 1.
    m.tx = -(m.a * tx + m.b * ty);
    m.ty = -(m.c * tx + m.d * ty);
    return m;
  }
};

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Lands exactly on the target instead of overshooting: from 0 to 10 by 3 gives 3, from 9 to 10 by
// 3 gives 10. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine

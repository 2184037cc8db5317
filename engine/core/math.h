#pragma once
// Vector and colour types shared by the whole engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include <cstdint>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

// Six or eight hexadecimal digits, RRGGBB or RRGGBBAA (no prefix; either case), each
// byte over 255; alpha is 1 without its two digits. False for anything else.
bool parseHexColor(std::string_view digits, Color& out);

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

// Euler angles in degrees, applied z, then x, then y (so that a turn about y comes last,
// as the 2D scenes expect when they mirror a sprite by turning it).
Quaternion quaternionFromEuler(Vector3 degrees);
Vector3 eulerFromQuaternion(const Quaternion& q);

// A float to int without undefined behaviour: NaN gives 0, values beyond int's range
// give its ends.
inline int saturatingInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

}  // namespace engine

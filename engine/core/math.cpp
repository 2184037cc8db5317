/*
 * Converts text and angles into the engine's math types: hex digits into a Color, and Euler
 * degrees into a quaternion and back. Both angle conversions depend on the same rotation order, so
 * changing it in one means changing it in the other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Digits are read in pairs, high digit first: "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
// out is written only after every pair has parsed, so a failure leaves it untouched.
bool parseHexColor(std::string_view digits, Color& out) {
    if (digits.size() != 6 && digits.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int hi = hexDigit(digits[i]), lo = hexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

Quaternion quaternionFromEuler(Vector3 d) {
    Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and the added turn makes it 270.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Keep values that are 360 within rounding as 0.
    if (a >= 359.9999f) a = 0;
    return a;
}
}  // namespace

Vector3 eulerFromQuaternion(const Quaternion& qin) {
    // Inverse of R = Ry * Rx * Rz, from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees cos(x) is almost 0, and both arguments of each atan2 below shrink
    // to noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

}  // namespace engine

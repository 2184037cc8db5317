#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion quaternionFromEuler(Vector3 d) {
    Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace {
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
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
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

#pragma once
// Internal to engine/physics: the Box2D side of the module. Nothing outside this
// folder includes Box2D.
#ifndef TAPLAND_ENGINE_INTERNAL
#error \
    "engine/physics/detail/ headers are internal to the engine: use engine/physics's public headers"
#endif
#include <box2d/box2d.h>

#include <fmt/format.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline b2Vec2 toB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline float wrapPi(float a) {
    constexpr float kPi = 3.14159265358979f;
    constexpr float kTwoPi = 6.28318530717959f;
    a = std::fmod(a + kPi, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a - kPi;
}

inline Quaternion zTurn(float radians) {
    return {std::cos(radians * 0.5f), 0.0f, 0.0f, std::sin(radians * 0.5f)};
}

// Splits a world rotation into a turn about z (radians) and what remains (applied
// after the turn). The remainder is identity for plain 2D rotations.
float splitZTurn(const Quaternion& q, Quaternion& rest, bool& hasRest);

// 2D affine map: p -> x * p.x + y * p.y + t.
struct Affine2 {
    Vector2 x{1, 0}, y{0, 1}, t{0, 0};
    Vector2 apply(Vector2 p) const { return x * p.x + y * p.y + t; }
    float det() const { return x.x * y.y - x.y * y.x; }
    float scaleX() const { return std::sqrt(x.x * x.x + x.y * x.y); }
    float scaleY() const { return std::sqrt(y.x * y.x + y.y * y.y); }
    void store(float out[6]) const {
        const float v[6] = {x.x, x.y, y.x, y.y, t.x, t.y};
        std::memcpy(out, v, sizeof v);
    }
    bool near(const float in[6], float eps) const {
        const float v[6] = {x.x, x.y, y.x, y.y, t.x, t.y};
        for (int i = 0; i < 6; ++i)
            if (std::fabs(v[i] - in[i]) > eps) return false;
        return true;
    }
};

// The map from a transform's local space into a body's space.
Affine2 relativeAffine(const Transform& t, const b2Transform& body);

// Mixes field values into a shape signature.
struct Signature {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
    void add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(static_cast<std::uint64_t>(bits));
    }
    void add(Vector2 v) {
        add(v.x);
        add(v.y);
    }
};

// Receives a collider's shapes in its object's local space and creates the fixtures
// on the body. Degenerate pieces (a shape scaled to nothing) are skipped quietly;
// authoring faults are reported once through fault().
class ShapeSink {
  public:
    ShapeSink(b2Body* body, const Affine2& toBody, const b2FixtureDef& def,
              std::vector<b2Fixture*>& out)
        : body_(body), map_(toBody), def_(def), out_(out) {}

    const Affine2& map() const { return map_; }
    // radiusIsLocal: the radius is scaled by the larger axis scale; otherwise it is
    // already in body units.
    void addCircle(Vector2 localCenter, float radius, bool radiusIsLocal = true);
    // Any simple outline; split into convex pieces when needed.
    void addPolygon(const std::vector<Vector2>& localPoints);
    void addBox(Vector2 localCenter, Vector2 halfSize);
    void addEdges(const std::vector<Vector2>& localPoints);
    void fault(const std::string& what) { faults_.push_back(what); }
    const std::vector<std::string>& faults() const { return faults_; }

  private:
    void addConvex(const b2Vec2* pts, int n);
    b2Body* body_;
    Affine2 map_;
    b2FixtureDef def_;
    std::vector<b2Fixture*>& out_;
    std::vector<std::string> faults_;
};

// Splits a simple polygon (counter-clockwise, no repeated points) into convex pieces
// of at most maxVertices. Returns false if it is not a simple polygon.
bool convexPieces(const std::vector<b2Vec2>& ccw, int maxVertices,
                  std::vector<std::vector<b2Vec2>>& pieces);

inline Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace engine::physics_detail

// Physics components as scene content names them.
#include "engine/data/scene_loader.h"
#include "engine/physics/trigger3d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Physics2DContent = PhysicsTest;

// The crate's joint names the crate itself, and a joint to its own body holds nothing, so the
// crate is free to fall. The wheel's hinge names no body and is pinned to the world. Points,
// limits and materials are nested values, which checks that the loader goes below the top level of
// a component.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider2D", "size": [20, 1],
                     "material": {"friction": 0.8, "bounciness": 0.1}}]},
    {"name": "Crate", "transform": {"position": [0, 4, 0]},
     "components": [
       {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 3, "gravityScale": 2,
        "constraints": "FreezeRotation", "isBullet": true},
       {"type": "PolygonCollider2D", "points": [[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]},
       {"type": "FixedJoint2D", "connectedBody": "@Crate"}]},
    {"name": "Wheel", "transform": {"position": [5, 2, 0]},
     "components": [
       {"type": "Rigidbody2D"},
       {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "offset": [0.1, 0]},
       {"type": "HingeJoint2D", "useMotor": true,
        "motor": {"motorSpeed": 45, "maxMotorTorque": 50},
        "useLimits": true, "limits": {"lowerAngle": -10, "upperAngle": 10}}]},
    {"name": "Pill", "transform": {"position": [-5, 2, 0]},
     "components": [{"type": "CapsuleCollider2D", "size": [2, 0.5], "direction": "Horizontal"},
                    {"type": "EdgeCollider2D", "points": [[0, 0], [1, 1], [2, 0]]}]},
    {"name": "Duck", "components": [{"type": "BoxCollider3D", "size": [1, 2, 1],
                                     "center": [0, 1, 0]},
                                    {"type": "SphereCollider3D", "radius": 0.3,
                                     "isTrigger": false}]}
  ]
})";

TEST_F(Physics2DContent, SceneFileFieldsReachTheComponents) {
    std::string error;
    // The function is only stored here and runs when loadScene asks for "physics". It writes to
    // error by reference, so the string has to outlive the load; its text is then shown if the
    // assertion fails.
    h.registerScene("physics", [&](Scene&, const std::string&) {
        return buildSceneFromText(kScene, "physics.json", &error);
    });
    ASSERT_TRUE(h.loadScene("physics")) << error;
    GameObject* crate = h.find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->getComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_EQ(rb->gravityScale, 2);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_TRUE(rb->isBullet);
    EXPECT_EQ(crate->getComponent<PolygonCollider2D>()->points.size(), 3u);
    // "@Crate" names an object, yet the field holds a body: the reference must end up at the
    // Rigidbody2D on that object, here the joint's own.
    EXPECT_EQ(crate->getComponent<FixedJoint2D>()->connectedBody.get(), rb);
    // Asking for the base type Collider2D finds the box collider. The comparison allows for
    // rounding because 0.8 has no exact float form, while the whole numbers above are compared
    // exactly.
    EXPECT_FLOAT_EQ(h.find("Floor")->getComponent<Collider2D>()->material.friction, 0.8f);
    auto* hinge = h.find("Wheel")->getComponent<HingeJoint2D>();
    EXPECT_TRUE(hinge->useMotor && hinge->useLimits);
    EXPECT_FLOAT_EQ(hinge->motor.motorSpeed, 45);
    EXPECT_FLOAT_EQ(hinge->limits.lowerAngle, -10);
    EXPECT_TRUE(h.find("Wheel")->getComponent<Collider2D>()->isTrigger);
    EXPECT_EQ(h.find("Pill")->getComponent<CapsuleCollider2D>()->direction,
              CapsuleDirection2D::Horizontal);
    EXPECT_FLOAT_EQ(h.find("Duck")->getComponent<BoxCollider3D>()->center.y, 1);
    EXPECT_FALSE(h.find("Duck")->getComponent<SphereCollider3D>()->isTrigger);

    // And the world runs it: the crate lands on the floor.
    steps(100);
    // The triangle's base is 0.5 below its origin and the floor's top is at y = 0, so the crate
    // rests at 0.5. Frozen rotation keeps the base down. The 100 steps are two seconds, enough to
    // fall 3.5 units and settle.
    EXPECT_NEAR(pos(crate).y, 0.5f, 0.05f);
    // Also shows that the joint to its own body and the hinge without a connected one are accepted
    // without a report.
    EXPECT_TRUE(h.log().errors().empty());
}

}  // namespace
}  // namespace physics_test

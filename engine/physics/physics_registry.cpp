// What scene content may name of the physics module.
#include "engine/data/registry.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/trigger3d.h"

// Tells the data registry which physics enums, records, component fields and methods go by which
// names. Each string is bound to an engine member or value, so changing a string changes what
// content has to write, while renaming the C++ member alone does not. Component types name their
// parent through reg.base, which is why Collider2D and Joint2D carry the shared fields and the
// types built on them add their own. Nothing here touches a physics world: PhysicsWorld2D compares
// members with the values it last applied.
TAPLAND_REGISTER_ENUM(engine::RigidbodyType2D, {{"Dynamic", engine::RigidbodyType2D::Dynamic},
                                                {"Kinematic", engine::RigidbodyType2D::Kinematic},
                                                {"Static", engine::RigidbodyType2D::Static}});

TAPLAND_REGISTER_ENUM(engine::ForceMode2D, {{"Force", engine::ForceMode2D::Force},
                                            {"Impulse", engine::ForceMode2D::Impulse}});

// Combined values are tested flag by flag with hasFlag. FreezeRotation is handed to Box2D as fixed
// rotation, while the position flags are held by beforeStep and afterStep around each step.
TAPLAND_REGISTER_ENUM(engine::RigidbodyConstraints2D,
                      {{"None", engine::RigidbodyConstraints2D::None},
                       {"FreezePositionX", engine::RigidbodyConstraints2D::FreezePositionX},
                       {"FreezePositionY", engine::RigidbodyConstraints2D::FreezePositionY},
                       {"FreezePosition", engine::RigidbodyConstraints2D::FreezePosition},
                       {"FreezeRotation", engine::RigidbodyConstraints2D::FreezeRotation},
                       {"FreezeAll", engine::RigidbodyConstraints2D::FreezeAll}});

TAPLAND_REGISTER_ENUM(engine::CapsuleDirection2D,
                      {{"Vertical", engine::CapsuleDirection2D::Vertical},
                       {"Horizontal", engine::CapsuleDirection2D::Horizontal}});

// Limits are applied when fixtures are built or updated, not here: friction below 0 counts as 0
// and bounciness is clamped to 0..1, so 1.5 acts as 1.
TAPLAND_REGISTER_RECORD(engine::PhysicsMaterial2D, "PhysicsMaterial2D") {
    reg.field("friction", &engine::PhysicsMaterial2D::friction)
        .field("bounciness", &engine::PhysicsMaterial2D::bounciness);
}

TAPLAND_REGISTER_RECORD(engine::JointMotor2D, "JointMotor2D") {
    reg.field("motorSpeed", &engine::JointMotor2D::motorSpeed)
        .field("maxMotorTorque", &engine::JointMotor2D::maxMotorTorque);
}

TAPLAND_REGISTER_RECORD(engine::JointAngleLimits2D, "JointAngleLimits2D") {
    reg.field("lowerAngle", &engine::JointAngleLimits2D::lowerAngle)
        .field("upperAngle", &engine::JointAngleLimits2D::upperAngle);
}

// The fields are plain members without setters. applySettings compares them with its stored copies
// at the next sync and passes on what differs, so a written value takes effect then. Negative drag
// or angularDrag acts as 0, and a mass below 0.0001 as 0.0001.
TAPLAND_REGISTER(engine::Rigidbody2D, "Rigidbody2D") {
    reg.base<engine::Component>()
        .field("bodyType", &engine::Rigidbody2D::bodyType)
        .field("simulated", &engine::Rigidbody2D::simulated)
        .field("mass", &engine::Rigidbody2D::mass)
        .field("drag", &engine::Rigidbody2D::drag)
        .field("angularDrag", &engine::Rigidbody2D::angularDrag)
        .field("gravityScale", &engine::Rigidbody2D::gravityScale)
        .field("constraints", &engine::Rigidbody2D::constraints)
        .field("isBullet", &engine::Rigidbody2D::isBullet)
        .method("wakeUp", &engine::Rigidbody2D::wakeUp)
        .method("sleep", &engine::Rigidbody2D::sleep)
        .method("setFreezeRotation", &engine::Rigidbody2D::setFreezeRotation);
}

// Changing isTrigger makes the next sync rebuild the fixtures, while a change of material is set
// on the ones that exist.
TAPLAND_REGISTER(engine::Collider2D, "Collider2D") {
    reg.base<engine::Component>()
        .field("isTrigger", &engine::Collider2D::isTrigger)
        .field("offset", &engine::Collider2D::offset)
        .field("material", &engine::Collider2D::material);
}

TAPLAND_REGISTER(engine::BoxCollider2D, "BoxCollider2D") {
    reg.base<engine::Collider2D>().field("size", &engine::BoxCollider2D::size);
}

TAPLAND_REGISTER(engine::CircleCollider2D, "CircleCollider2D") {
    reg.base<engine::Collider2D>().field("radius", &engine::CircleCollider2D::radius);
}

TAPLAND_REGISTER(engine::PolygonCollider2D, "PolygonCollider2D") {
    reg.base<engine::Collider2D>().field("points", &engine::PolygonCollider2D::points);
}

TAPLAND_REGISTER(engine::EdgeCollider2D, "EdgeCollider2D") {
    reg.base<engine::Collider2D>().field("points", &engine::EdgeCollider2D::points);
}

TAPLAND_REGISTER(engine::CapsuleCollider2D, "CapsuleCollider2D") {
    reg.base<engine::Collider2D>()
        .field("size", &engine::CapsuleCollider2D::size)
        .field("direction", &engine::CapsuleCollider2D::direction);
}

// Without a connectedBody the joint holds on to a fixed body of the world; naming the joint's own
// body there gives no joint at all. Switching enableCollision rebuilds the joint at the next sync.
TAPLAND_REGISTER(engine::Joint2D, "Joint2D") {
    reg.base<engine::Component>()
        .field("connectedBody", &engine::Joint2D::connectedBody)
        .field("enableCollision", &engine::Joint2D::enableCollision);
}

TAPLAND_REGISTER(engine::HingeJoint2D, "HingeJoint2D") {
    reg.base<engine::Joint2D>()
        .field("anchor", &engine::HingeJoint2D::anchor)
        .field("connectedAnchor", &engine::HingeJoint2D::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &engine::HingeJoint2D::autoConfigureConnectedAnchor)
        .field("useMotor", &engine::HingeJoint2D::useMotor)
        .field("motor", &engine::HingeJoint2D::motor)
        .field("useLimits", &engine::HingeJoint2D::useLimits)
        .field("limits", &engine::HingeJoint2D::limits);
}

TAPLAND_REGISTER(engine::FixedJoint2D, "FixedJoint2D") {
    reg.base<engine::Joint2D>()
        .field("anchor", &engine::FixedJoint2D::anchor)
        .field("frequency", &engine::FixedJoint2D::frequency)
        .field("dampingRatio", &engine::FixedJoint2D::dampingRatio);
}

// A base of its own for the 3D colliders: the shift is called center here, where Collider2D has
// offset.
TAPLAND_REGISTER(engine::Collider3D, "Collider3D") {
    reg.base<engine::Component>()
        .field("isTrigger", &engine::Collider3D::isTrigger)
        .field("center", &engine::Collider3D::center);
}

TAPLAND_REGISTER(engine::BoxCollider3D, "BoxCollider3D") {
    reg.base<engine::Collider3D>().field("size", &engine::BoxCollider3D::size);
}

TAPLAND_REGISTER(engine::SphereCollider3D, "SphereCollider3D") {
    reg.base<engine::Collider3D>().field("radius", &engine::SphereCollider3D::radius);
}

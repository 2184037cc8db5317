// Contact and trigger dispatch: counts, order, payload, and what components may do
// inside the calls.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Physics2DContacts = PhysicsTest;

// Follows one contact through its whole life, seen from both sides: landing, resting and lifting
// off.
TEST_F(Physics2DContacts, CollisionEntersOnceStaysAndExitsOnce) {
    GameObject* f = floor(0);
    auto* floorLog = f->addComponent<ContactLog>();
    GameObject* box = dynamicBox("box", {0, 1.5f}, {1, 1});
    auto* boxLog = box->addComponent<ContactLog>();
    // The box has one unit to fall and covers a little over 0.1 a step, so it lands after about
    // nine steps, well within the limit of 40.
    box->getComponent<Rigidbody2D>()->setVelocity({0, -5});  // lands in a few steps
    int landed = -1;
    for (int i = 0; i < 40 && landed < 0; ++i) {
        steps(1);
        // The loop ends on the step of the landing, so the counts below are not blurred by later
        // steps.
        if (boxLog->enter) landed = i;
    }
    ASSERT_GE(landed, 0);
    EXPECT_EQ(boxLog->enter, 1);
    EXPECT_EQ(floorLog->enter, 1);

    // Payload: the other side, the normal pointing at the receiver, the closing speed.
    const Collision2D& c = boxLog->lastEnter;
    EXPECT_EQ(c.gameObject.get(), f);
    EXPECT_EQ(c.collider.get(), f->getComponent<Collider2D>());
    EXPECT_EQ(c.rigidbody.get(), nullptr);  // the floor is static on its own
    // From the receiver's view, collider is the other side's and otherCollider is its own. The
    // names are easy to swap.
    EXPECT_EQ(c.otherCollider.get(), box->getComponent<Collider2D>());
    EXPECT_EQ(c.transform.get(), f->transform());
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.getContact(0).normal.y, 1, 1e-4f);  // out of the floor, towards the box
    EXPECT_NEAR(c.getContact(0).point.y, 0, 0.02f);
    EXPECT_GT(c.relativeVelocity.y, 4);  // floor minus box: the box was falling
    EXPECT_NEAR(floorLog->lastEnter.getContact(0).normal.y, -1, 1e-4f);
    EXPECT_LT(floorLog->lastEnter.relativeVelocity.y, -4);
    // The floor gets the mirrored payload: opposite normal, opposite relative velocity, and the
    // body of the box, where the box saw none.
    EXPECT_EQ(floorLog->lastEnter.rigidbody.get(), box->getComponent<Rigidbody2D>());

    int stayBefore = boxLog->stay;
    steps(5);
    // Counted from a saved value, because only the rate matters here: one Stay for each of the
    // five steps.
    EXPECT_EQ(boxLog->stay, stayBefore + 5);
    EXPECT_EQ(boxLog->exit, 0);

    // Lifted off: one Exit each (a disabled component hears it too).
    floorLog->setEnabled(false);
    // Three steps of falling from 5 cover only about 0.02 units, so the box cannot land again and
    // spoil the Enter count.
    box->transform()->setPosition({0, 5, 0});
    steps(3);
    EXPECT_EQ(boxLog->exit, 1);
    EXPECT_EQ(floorLog->exit, 1);
    EXPECT_EQ(boxLog->enter, 1);
    EXPECT_EQ(boxLog->log.back(), "exit:floor");
}

TEST_F(Physics2DContacts, NoStayWhileBothSleep) {
    floor(0);
    GameObject* box = dynamicBox("sleeper", {0, 0.5f}, {1, 1});
    auto* log = box->addComponent<ContactLog>();
    steps(200);  // 4 s: settles and sleeps after half a second at rest
    // The rest of the test means nothing unless the body really sleeps, so it stops here
    // otherwise.
    ASSERT_FALSE(box->getComponent<Rigidbody2D>()->isAwake());
    int stays = log->stay;
    steps(10);
    EXPECT_EQ(log->stay, stays);
    // Falling asleep pauses the Stay calls but does not end the contact.
    EXPECT_EQ(log->exit, 0);
    box->getComponent<Rigidbody2D>()->wakeUp();
    steps(1);
    // The contact resumes with a Stay, not with a second Enter.
    EXPECT_EQ(log->stay, stays + 1);
}

// The two boxes overlap while the mover's centre is between -1.25 and 1.25, the sum of their half
// widths. Starting at -3 it has 1.75 to go at 0.1 a step and then crosses 2.5.
TEST_F(Physics2DContacts, TriggerEntersOnceStaysPerStepAndExitsOnce) {
    GameObject* zone = staticBox("zone", {0, 0}, {2, 2});
    zone->getComponent<Collider2D>()->isTrigger = true;
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* mover = dynamicBox("mover", {-3, 0}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
    auto* moverLog = mover->addComponent<ContactLog>();
    auto* rb = mover->getComponent<Rigidbody2D>();
    rb->setVelocity({5, 0});  // 0.1 a step: in after ~17 steps, out ~25 steps later
    int enterStep = -1, exitStep = -1;
    for (int i = 0; i < 80; ++i) {
        steps(1);
        // Keeps the index of the first step on which the count was seen, as the count stays at 1
        // afterwards.
        if (zoneLog->triggerEnter == 1 && enterStep < 0) enterStep = i;
        if (zoneLog->triggerExit == 1 && exitStep < 0) exitStep = i;
    }
    ASSERT_GE(enterStep, 0);
    ASSERT_GT(exitStep, enterStep);
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    // Stay comes only on the steps strictly between Enter and Exit. Entering at step 17 and
    // leaving at 42, for example, gives 24.
    EXPECT_EQ(zoneLog->triggerStay, exitStep - enterStep - 1);
    EXPECT_EQ(moverLog->triggerEnter, 1);
    EXPECT_EQ(moverLog->triggerStay, zoneLog->triggerStay);
    EXPECT_EQ(moverLog->triggerExit, 1);
    EXPECT_EQ(zoneLog->triggerOthers[0], mover->getComponent<Collider2D>());
    EXPECT_EQ(moverLog->triggerOthers[0], zone->getComponent<Collider2D>());
    EXPECT_EQ(zoneLog->enter + moverLog->enter, 0);  // no collision calls for triggers
}

// Nothing moves in these cases: the overlap ends because one side is switched off and begins again
// when it is switched on. Each row pairs the change with its reverse.
TEST_F(Physics2DContacts, TriggerExitsWhenItsColliderIsDisabledOrDeactivated) {
    struct Case {
        const char* name;
        std::function<void(GameObject*zone, GameObject*visitor)> leave, back;
    };
    Case cases[] = {
        {"zone collider disabled",
         [](GameObject* z, GameObject*) { z->getComponent<Collider2D>()->setEnabled(false); },
         [](GameObject* z, GameObject*) { z->getComponent<Collider2D>()->setEnabled(true); }},
        {"visitor collider disabled",
         [](GameObject*, GameObject* v) { v->getComponent<Collider2D>()->setEnabled(false); },
         [](GameObject*, GameObject* v) { v->getComponent<Collider2D>()->setEnabled(true); }},
        {"visitor deactivated", [](GameObject*, GameObject* v) { v->setActive(false); },
         [](GameObject*, GameObject* v) { v->setActive(true); }},
        {"visitor body switched off",
         [](GameObject*, GameObject* v) { v->getComponent<Rigidbody2D>()->simulated = false; },
         [](GameObject*, GameObject* v) { v->getComponent<Rigidbody2D>()->simulated = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = staticBox("zone", {0, 0}, {2, 2});
        zone->getComponent<Collider2D>()->isTrigger = true;
        auto* zoneLog = zone->addComponent<ContactLog>();
        // Kinematic, so gravity does not carry the visitor out of the zone and cause an Exit of
        // its own.
        GameObject* v = dynamicBox("visitor", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
        steps(3);
        ASSERT_EQ(zoneLog->triggerEnter, 1);
        c.leave(zone, v);
        steps(1);
        EXPECT_EQ(zoneLog->triggerExit, 1);
        steps(3);
        // Checked again after more steps: the Exit must not repeat while the collider stays off.
        EXPECT_EQ(zoneLog->triggerExit, 1);
        EXPECT_EQ(zoneLog->triggerEnter, 1);
        c.back(zone, v);
        steps(1);
        // Coming back counts as a new overlap, so a second Enter is due even though neither object
        // moved.
        EXPECT_EQ(zoneLog->triggerEnter, 2);
        // Both are removed at once, so the next case starts without leftovers overlapping its
        // zone.
        destroyImmediate(zone);
        destroyImmediate(v);
    }
}

// Disabling only marks the contact as ended. The Exit goes out with the next step, once to each
// side, and the later steps show that it is not sent again.
TEST_F(Physics2DContacts, CollisionExitsWhenColliderIsDisabled) {
    GameObject* f = floor(0);
    auto* floorLog = f->addComponent<ContactLog>();
    GameObject* box = dynamicBox("box", {0, 0.5f}, {1, 1});
    auto* boxLog = box->addComponent<ContactLog>();
    steps(5);
    ASSERT_EQ(boxLog->enter, 1);
    box->getComponent<Collider2D>()->setEnabled(false);
    EXPECT_EQ(boxLog->exit, 0);  // delivered with the next dispatch
    steps(1);
    EXPECT_EQ(boxLog->exit, 1);  // the object is still active: it hears it too
    EXPECT_EQ(floorLog->exit, 1);
    steps(5);
    EXPECT_EQ(floorLog->exit, 1);
}

// The floor must still hear the Exit although the box no longer exists by then, so the payload's
// reference to it is empty and the log writes a placeholder for the name.
TEST_F(Physics2DContacts, ExitAfterDestroyReachesTheSurvivorWithTheOtherGone) {
    GameObject* f = floor(0);
    auto* floorLog = f->addComponent<ContactLog>();
    GameObject* box = dynamicBox("box", {0, 0.5f}, {1, 1});
    steps(5);
    ASSERT_EQ(floorLog->enter, 1);
    destroy(box);
    steps(2);
    EXPECT_EQ(floorLog->exit, 1);
    EXPECT_EQ(floorLog->log.back(), "exit:<gone>");
}

// The foot has the collider and the parent has the body, so one landing must be reported to both
// objects. Neither may hear it twice.
TEST_F(Physics2DContacts, ChildColliderReportsToItsObjectAndTheBodyObject) {
    floor(0);
    GameObject* body = at("body", {0, 3});
    body->addComponent<Rigidbody2D>();
    auto* bodyLog = body->addComponent<ContactLog>();
    GameObject* foot = at("foot", {0, 2}, body->transform());
    addBox(foot, {1, 1});
    auto* footLog = foot->addComponent<ContactLog>();
    steps(100);
    EXPECT_EQ(footLog->enter, 1);
    EXPECT_EQ(bodyLog->enter, 1);
    // Even in the parent's copy of the event, the own side is the child's collider, which lets a
    // body tell which of its parts was hit.
    EXPECT_EQ(bodyLog->lastEnter.otherCollider.get(), foot->getComponent<Collider2D>());
    EXPECT_EQ(bodyLog->lastEnter.gameObject->name(), "floor");
}

TEST_F(Physics2DContacts, DestroyingInsideEnterIsSafe) {
    struct Case {
        const char* name;
        // Receives the log that heard the event and the event itself, so one table can cover
        // reactions against either side.
        std::function<void(ContactLog& self, const Collision2D& c)> react;
    };
    Case cases[] = {
        {"destroy the other",
         [](ContactLog&, const Collision2D& c) {
             // The other object may already have been destroyed by an earlier reaction in the same
             // dispatch, hence the check.
             if (c.gameObject) destroy(c.gameObject);
         }},
        {"destroy itself",
         [](ContactLog& self, const Collision2D&) { destroy(self.gameObject()); }},
        {"destroyImmediate the other",
         [](ContactLog&, const Collision2D& c) {
             if (c.gameObject) destroyImmediate(c.gameObject.get());
         }},
        {"destroyImmediate itself",
         [](ContactLog& self, const Collision2D&) { destroyImmediate(self.gameObject()); }},
        {"spawn and move",
         [](ContactLog& self, const Collision2D& c) {
             GameObject* spawned = instantiate(self.gameObject());
             spawned->transform()->setPosition({4, 3, 0});
             if (c.transform) c.transform->setPosition({-4, 0.5f, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* f = floor(0);
        // Several boxes land in the same step, so the dispatch has more to deliver
        // after the reaction.
        std::vector<Ref<GameObject>> boxes;
        for (int i = 0; i < 3; ++i) {
            // The boxes are 1.5 apart and 1 wide, so they do not touch each other. All start 0.1
            // above the floor and so land in the same step.
            GameObject* b = dynamicBox("box", {static_cast<float>(i) * 1.5f, 0.6f}, {1, 1});
            auto* log = b->addComponent<ContactLog>();
            // The reaction is copied into the handler, which is kept by the component and runs
            // later, during the steps.
            log->whenEnter = [log, react = c.react](const Collision2D& col) {
                // Contacts with the floor are left to the floor's own handler, so a landing
                // triggers the reaction from one side only.
                if (col.gameObject && col.gameObject->name() == "floor") return;
                react(*log, col);
            };
            boxes.emplace_back(b);
        }
        auto* floorLog = f->addComponent<ContactLog>();
        int floorEnters = 0;  // the log itself may be destroyed by the reaction
        floorLog->whenEnter = [floorLog, &floorEnters, react = c.react](const Collision2D& col) {
            // Reacts to the first landing only. The remaining Enter calls of that step then have
            // to cope with what the reaction changed.
            if (++floorEnters == 1) react(*floorLog, col);
        };
        steps(30);
        EXPECT_GE(floorEnters, 1);
        // A reference to an object that a reaction destroyed tests false, so nothing is destroyed
        // twice.
        for (auto& b : boxes)
            if (b) destroyImmediate(b.get());
        // Also removes the floor and any spawned copies, and with them the handlers that refer to
        // the local counter.
        h.world().clear();
        // Steps once more on the emptied world, so that contacts still pending from removed
        // objects are worked off here.
        steps(2);
    }
}

// Switching the flag during a touch turns one kind of contact into the other: the collision exits
// and the trigger enters within the same step.
TEST_F(Physics2DContacts, ChangingTriggerFlagAtRunTime) {
    GameObject* f = floor(0);
    auto* floorLog = f->addComponent<ContactLog>();
    GameObject* box = dynamicBox("box", {0, 0.5f}, {1, 1});
    steps(5);
    ASSERT_EQ(floorLog->enter, 1);
    box->getComponent<Collider2D>()->isTrigger = true;  // it drops through now
    steps(1);
    EXPECT_EQ(floorLog->exit, 1);
    EXPECT_EQ(floorLog->triggerEnter, 1);
    // Over 60 steps the box falls about 7 units, far enough to leave the floor's collider and
    // bring the trigger's Exit.
    steps(60);
    EXPECT_LT(pos(box).y, -1.5f);
    EXPECT_EQ(floorLog->triggerExit, 1);
}

// Each new width, from 1.00 up to 1.18, changes the shape under a live contact. The pair of
// colliders stays the same, so listeners must see neither an Exit nor another Enter.
TEST_F(Physics2DContacts, ScaleChangeWhileTouchingIsNoNewContact) {
    floor(0);
    GameObject* box = dynamicBox("box", {0, 0.5f}, {1, 1});
    auto* log = box->addComponent<ContactLog>();
    steps(5);
    ASSERT_EQ(log->enter, 1);
    for (int i = 0; i < 10; ++i) {
        box->transform()->setLocalScale({1.0f + 0.02f * static_cast<float>(i), 1, 1});
        steps(1);
    }
    EXPECT_EQ(log->enter, 1);
    EXPECT_EQ(log->exit, 0);
}

// Box2D makes contacts only where at least one body is dynamic, so no Enter arrives.
TEST_F(Physics2DContacts, KinematicAndStaticBodiesDoNotCollide) {
    GameObject* f = floor(0);
    auto* floorLog = f->addComponent<ContactLog>();
    GameObject* k = dynamicBox("kinematic", {0, 0.5f}, {1, 1}, RigidbodyType2D::Kinematic);
    k->getComponent<Rigidbody2D>()->setVelocity({0, -1});
    steps(20);
    EXPECT_EQ(floorLog->enter, 0);
    // 20 steps at speed 1 lower the centre by 0.4, from 0.5 to 0.1, which shows that the floor did
    // not hold it up.
    EXPECT_LT(pos(k).y, 0.2f);  // passed into the floor
}

}  // namespace
}  // namespace physics_test

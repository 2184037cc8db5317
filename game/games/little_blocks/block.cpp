#include "games/little_blocks/block.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"
#include "games/little_blocks/eye_follow.h"
#include "input/touch_handler_extended.h"

namespace {

// A stack never holds more blocks than this; walks along it stop there, so a broken chain
// can never keep a frame from ending.
constexpr int kMaxStack = 64;

Vector2 xy(Vector3 v) {
    return {v.x, v.y};
}

}  // namespace

bool Block::isUpright(float z) {
    return (z > -10.0f && z < 10.0f) || (z > 350.0f && z < 370.0f);
}

void Block::start() {
    TouchHandlerExtended::Init();
    TouchHandlerInterface::start();
    skeleton = getComponent<engine::SkeletonAnimation>();
    joint2D = getComponent<engine::FixedJoint2D>();
    meshRenderer = getComponent<engine::Renderer>();
    rigidbody2D = getComponent<engine::Rigidbody2D>();
    audiosource = getComponent<engine::AudioSource>();
    if (engine::Rigidbody2D* rb = rigidbody2D.get()) {
        rigidbodyType2D = rb->bodyType;
        // A joint connected to nothing would weld the block to the world.
        if (joint2D && !joint2D->connectedBody) joint2D->connectedBody = rb;
    }
    startPosition = transform()->position();
    // The face the scene starts it with, from its own point of the loop.
    if (skeleton)
        if (engine::TrackEntry face = skeleton->getCurrent(0))
            face.setTrackTime(Random::range(0.0f, 2.0f));
}

void Block::update() {
    if (eyes) {
        EyeFollow* follow = eyeFollow.get();
        eyes->target =
            follow && follow->isActive ? Ref<Transform>(follow->transform()) : defaultEyeFollow;
    }
    timeElapsed += Time::deltaTime();
    if (timeElapsed >= CHANGETIME) {
        timeElapsed = 0;
        if (!imActive) playIdle();
    }
}

void Block::onDisable() {
    TouchHandlerInterface::onDisable();
    dragFingerId = -1;
    if (rigidbody2D) tween::kill(rigidbody2D.get());
}

// ---- touches ------------------------------------------------------------------------

void Block::onTouchBegan(int f, Vector2 p) {
    engine::RaycastHit2D hit = engine::Physics2D::pointQuery(p);
    if (!hit.collider || hit.collider->gameObject() != gameObject() || dragFingerId != -1) return;
    engine::Rigidbody2D* rb = rigidbody2D.get();
    if (!rb) return;
    dragFingerId = f;
    jointPoint = p;
    stopRoutine("fixRotation");
    startRoutine("fixRotation", fixRotation());
    rb->setVelocity({0, 0});
    lastTouchPosition = p;
    // A release before any drag frame throws with no speed, not the last throw's.
    finalVelocity = {0, 0};
    touchDelta = xy(transform()->position()) - p;
    playOneShot(touchBeganClip);
    unplug();
    activeParents();
}

bool Block::overAnotherObject(Vector2 p) const {
    engine::RaycastHit2D hit = engine::Physics2D::pointQuery(p);
    return hit.collider && hit.collider->gameObject() != gameObject();
}

Vector2 Block::insidePlayfield(Vector2 target) {
    float halfWidth = 0.8f, height = 1.6f;
    if (auto* box = getComponent<engine::BoxCollider2D>()) {
        const Vector3 scale = transform()->lossyScale();
        halfWidth = box->size.x * std::fabs(scale.x) / 2;
        height = box->size.y * std::fabs(scale.y);
    }
    int count = 1;
    for (Block* b = whoUp.get(); b && count < kMaxStack; b = b->whoUp.get())
        ++count;
    const float lowX = playfieldMin.x + halfWidth, highX = playfieldMax.x - halfWidth;
    const float lowY = playfieldMin.y, highY = playfieldMax.y - height * static_cast<float>(count);
    if (lowX <= highX) target.x = std::clamp(target.x, lowX, highX);
    target.y = lowY <= highY ? std::clamp(target.y, lowY, highY) : lowY;
    return target;
}

void Block::onTouchPressed(int f, Vector2 p) {
    if (f != dragFingerId) return;
    engine::Rigidbody2D* rb = rigidbody2D.get();
    if (!rb) return;
    const Vector2 target = insidePlayfield(p + touchDelta);
    const bool overOther = overAnotherObject(p);
    if (!overOther && !imJoined) {
        rb->movePosition(target);
    } else {
        const Vector2 pull = p - jointPoint;
        const float angle = std::atan2(pull.y, pull.x) * 180.0f / 3.14159265f;
        if (glm::length(pull) > MINDISTANCETOUNPLUG && angle > 0) {
            unplug();
            activeParents();
            tween::kill(rb);
            Ref<engine::Rigidbody2D> body(rb);
            tween::to(
                rb,
                [body] {
                    return body ? body->position() : Vector2{0, 0};
                },
                [body](Vector2 v) {
                    if (body) body->movePosition(v);
                },
                target, 0.1f);
        }
    }
    rb->setVelocity({0, 0});
    const float dt = Time::deltaTime();
    if (dt > 0) finalVelocity = (p - lastTouchPosition) / dt;
    lastTouchPosition = p;
}

void Block::onTouchEnded(int f, Vector2) {
    const bool wasHeld = held();
    engine::Rigidbody2D* rb = rigidbody2D.get();
    if (f == dragFingerId) {
        if (rb) {
            rb->bodyType = rigidbodyType2D;
            rb->constraints = engine::RigidbodyConstraints2D::None;
            rb->setVelocity(finalVelocity);
        }
        playOneShot(touchEndedClip);
        dragFingerId = -1;
    }
    if (!wasHeld) return;
    if (rb) tween::kill(rb);
    desactiveParents();
    stopRoutine("fixRotation");
    if (GameObject* other = blockCollide.get()) joinDown(other);
}

// ---- upright correction ---------------------------------------------------------------

Routine Block::fixRotation() {
    Ref<engine::Rigidbody2D> body = rigidbody2D;
    if (!body) co_return;
    tween::kill(body.get());
    body->setAngularVelocity(0);
    for (;;) {
        const float r = body->rotation();
        if (!std::isfinite(r)) {
            body->setRotation(0);
            co_return;
        }
        const float mag = std::fabs(r);
        const float lower = 360.0f * static_cast<float>(static_cast<long long>(mag) / 360);
        float target = mag - lower < 179.0f ? lower : lower + 360.0f;
        const float seconds_ = std::fabs(mag - target) / 540.0f;
        if (r <= 0) target = -target;
        tween::kill(body.get());
        if (seconds_ > 0) {
            tween::to(
                body.get(), [body] { return body ? body->rotation() : 0.0f; },
                [body](float v) {
                    if (body) body->setRotation(v);
                },
                target, seconds_);
            co_await seconds(seconds_);
        }
        if (!body) co_return;
        if (std::fabs(body->rotation() - target) < 4.0f) {
            body->setRotation(target);
            if (held()) {
                tween::kill(body.get());
                body->setAngularVelocity(0);
                body->setFreezeRotation(true);
            }
            co_return;
        }
    }
}

// ---- stacks ---------------------------------------------------------------------------

Block* Block::blockBelow() const {
    engine::FixedJoint2D* j = joint2D.get();
    engine::Rigidbody2D* below = j ? j->connectedBody.get() : nullptr;
    if (!below || below == rigidbody2D.get()) return nullptr;
    return below->getComponent<Block>();
}

Block* Block::bottom() {
    Block* b = this;
    for (int i = 0; i < kMaxStack; ++i) {
        Block* below = b->blockBelow();
        if (!below || below == this) break;
        b = below;
    }
    return b;
}

Block* Block::top() {
    Block* b = this;
    for (int i = 0; i < kMaxStack && b->whoUp && b->whoUp.get() != this; ++i)
        b = b->whoUp.get();
    return b;
}

void Block::connectTo(engine::Rigidbody2D* body) {
    if (!joint2D) return;
    joint2D->connectedBody = body;
    joint2D->rebuild();
}

void Block::unplug() {
    if (Block* below = blockBelow())
        if (below->whoUp.get() == this) below->whoUp = nullptr;
    connectTo(rigidbody2D.get());
    imJoined = false;
}

void Block::activeParents() {
    // From the top of the stack down to this block.
    Block* b = top();
    for (int i = 0; i < kMaxStack && b; ++i) {
        if (b->skeleton) b->skeleton->setAnimation(0, States::PressedEyes, true);
        b->imActive = true;
        if (b == this) break;
        b = b->blockBelow();
    }
}

void Block::desactiveParents() {
    Block* b = top();
    for (int i = 0; i < kMaxStack && b; ++i) {
        b->playIdle();
        b->imActive = false;
        if (b == this) break;
        b = b->blockBelow();
    }
}

void Block::onCollisionEnter2D(const engine::Collision2D& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other || !other->compareTag(TAG)) return;
    if (!isUpright(transform()->localEulerAngles().z)) return;
    blockCollide = other;
    joinDown(other);
}

void Block::onCollisionExit2D(const engine::Collision2D& collision) {
    // An Exit whose other side was destroyed comes with no object: that contact is over too.
    GameObject* other = collision.gameObject.get();
    if (!other || other == blockCollide.get()) blockCollide = nullptr;
}

bool Block::joinDown(GameObject* collision) {
    if (!collision || !raycast || !rigidbody2D) return false;
    engine::RaycastHit2D hit = engine::Physics2D::raycast(xy(raycast->position()), {0, -1});
    GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!hitObject || !hitObject->compareTag(TAG) || hitObject->name() != collision->name())
        return false;
    if (!isUpright(hitObject->transform()->localEulerAngles().z)) return false;
    Block* below = hitObject->getComponent<Block>();
    if (!below || below == this || !below->rigidbody2D || !below->vertexA) return false;
    // Only onto a free top, and never onto a block this one already carries (a loop).
    if (below->whoUp && below->whoUp.get() != this) return false;
    Block* above = whoUp.get();
    for (int i = 0; i < kMaxStack && above; ++i, above = above->whoUp.get())
        if (above == below || above == this) return false;

    if (blockBelow() != below) unplug();
    engine::Rigidbody2D* rb = rigidbody2D.get();
    const Vector3 base = below->transform()->position();
    rb->setPosition({base.x, below->vertexA->position().y});
    rb->setRotation(0);
    connectTo(below->rigidbody2D.get());
    below->whoUp = this;
    alignAll();
    updateSortingOrder();
    playOneShot(metalClip);
    imJoined = true;
    jointPoint = lastTouchPosition;
    return true;
}

void Block::alignAll() {
    Block* lower = bottom();
    for (int i = 0; i < kMaxStack && lower && lower->whoUp; ++i) {
        Block* upper = lower->whoUp.get();
        engine::Rigidbody2D* lowerBody = lower->rigidbody2D.get();
        engine::Rigidbody2D* upperBody = upper->rigidbody2D.get();
        if (!lowerBody || !upperBody || !lower->vertexA) break;
        upper->connectTo(upperBody);
        lowerBody->setRotation(0);
        upperBody->setRotation(0);
        upperBody->setPosition({lower->transform()->position().x, lower->vertexA->position().y});
        upper->connectTo(lowerBody);
        lower = upper;
    }
}

void Block::updateSortingOrder() {
    Block* b = bottom();
    if (!b->meshRenderer) return;
    b->meshRenderer->sortingOrder += 1;
    for (int i = 0; i < kMaxStack && b->whoUp; ++i) {
        Block* upper = b->whoUp.get();
        if (!upper->meshRenderer) break;
        upper->meshRenderer->sortingOrder = b->meshRenderer->sortingOrder + 1;
        b = upper;
    }
}

// ---- faces, sounds, reset ---------------------------------------------------------------

void Block::playIdle() {
    if (!skeleton) return;
    constexpr int n = static_cast<int>(std::size(States::Idle));
    // Each from its own point of the loop, so the blocks do not blink together.
    skeleton->setAnimation(0, States::Idle[Random::range(0, n)], true)
        .setTrackTime(Random::range(0.0f, 2.0f));
}

void Block::playOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (audiosource && clip) audiosource->playOneShot(clip);
}

void Block::resetComponents() {
    stopAllRoutines();
    desactiveParents();
    if (Block* below = blockBelow())
        if (below->whoUp.get() == this) below->whoUp = nullptr;
    // The block above stays where it is, free, rather than welded to one that jumps away.
    if (Block* above = whoUp.get())
        if (above->blockBelow() == this) above->unplug();
    if (engine::Rigidbody2D* rb = rigidbody2D.get()) {
        tween::kill(rb);
        rb->constraints = engine::RigidbodyConstraints2D::None;
        rb->setPosition(xy(startPosition));
        connectTo(rb);
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
        rb->setRotation(0);
    } else {
        transform()->setPosition(startPosition);
    }
    transform()->setLocalEulerAngles({0, 0, 0});
    playIdle();
    whoUp = nullptr;
    timeElapsed = 0;
    imActive = false;
    imJoined = false;
    dragFingerId = -1;
}

TAPLAND_REGISTER(Block, "Block") {
    reg.base<TouchHandlerInterface>()
        .field("raycast", &Block::raycast)
        .field("vertexA", &Block::vertexA)
        .field("defaultEyeFollow", &Block::defaultEyeFollow)
        .field("eyes", &Block::eyes)
        .field("eyeFollow", &Block::eyeFollow)
        .field("metalClip", &Block::metalClip)
        .field("touchBeganClip", &Block::touchBeganClip)
        .field("touchEndedClip", &Block::touchEndedClip)
        .field("playfieldMin", &Block::playfieldMin)
        .field("playfieldMax", &Block::playfieldMax)
        .method("resetComponents", &Block::resetComponents);
}

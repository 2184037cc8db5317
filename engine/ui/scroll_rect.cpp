/*
 * Moves a content rectangle relative to a view in response to drags, inertia and direct setters.
 * The drag handlers work from the pointer and content positions recorded when the drag began,
 * while lateUpdate runs free movement, samples the drag speed and reports changes. Both rely on
 * updateBounds, which measures view and content in the view's space, and on calculateOffset, which
 * turns those bounds into the correction that closes a gap at an edge. The cached bounds go stale
 * when the content moves, so they are rebuilt after a move.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// A critically damped spring towards target (the classic game-maths smooth damp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it. With smoothTime 0.1 and dt 0.02, omega is 20, x is
    // 0.4 and e about 0.67; starting at rest 100 from the target, the step leaves (100 + 40) *
    // 0.67, about 94.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that passes the target lands exactly on it with zero velocity, so the spring cannot
    // swing to the other side.
    if ((originalTo - current > 0.0f) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0 ? (out - originalTo) / dt : 0.0f;
    }
    return out;
}

// How far the content moves when pulled `overStretching` past an edge of a view this
// big: less and less the further it is pulled.
float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign of the pull and approaches viewSize without reaching it: 100 past
    // the edge of a 200 wide view gives (1 - 1 / 1.275) * 200, about 43.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

void ScrollRect::onEnable() {
    // The previous values start equal to the current ones, so enabling does not by itself count as
    // a change in lateUpdate.
    updateBounds();
    *prevViewBounds_ = *viewBounds_;
    *prevContentBounds_ = *contentBounds_;
    if (RectTransform* c = content.get()) *prevPosition_ = c->anchoredPosition();
}

void ScrollRect::onDisable() {
    *dragging_ = false;
    *velocity_ = {0, 0};
}

void ScrollRect::updateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    Rect vr = view->rect();
    *viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    if (!c) {
        *contentBounds_ = {};
        return;
    }
    // The content's corners in the view's space.
    Matrix4 toView = view->transform()->worldToLocalMatrix();
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vector3& w : c->worldCorners()) {
        Vector3 p = Vector3(toView * Vector4(w, 1));
        b.min = glm::min(b.min, Vector2(p));
        b.max = glm::max(b.max, Vector2(p));
    }
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    Vector2 size = b.size(), center = b.center(), pivot = c->pivot();
    Vector2 excess = viewBounds_->size() - size;
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0) {
            // Pivot 0 keeps the left or bottom edge and pivot 1 the opposite one. Content from 0
            // to 60 in a 100 wide view with pivot 0 has excess 40, so its centre goes from 30 to
            // 50 and its bounds become 0 to 100.
            center[i] -= excess[i] * (pivot[i] - 0.5f);
            size[i] = viewBounds_->size()[i];
        }
    *contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that makes the content cover the view again after a move by delta. With
// the view at 0 to 100 and content at 0 to 300, a delta of 20 opens a gap on the left and gives
// -20. Gaps on both sides would need content smaller than the view, which updateBounds has already
// padded.
Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_->min, max = contentBounds_->max;
    const Bounds& v = *viewBounds_;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = v.max.x - max.x, minOffset = v.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = v.max.y - max.y, minOffset = v.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::setContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // An axis that is switched off keeps its current position, whatever the caller asked for.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) {
        c->setAnchoredPosition(p);
        updateBounds();
    }
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    *velocity_ = {0, 0};
}

void ScrollRect::onBeginDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    updateBounds();
    Vector2 local;
    // A failed conversion leaves dragging_ unset, so onDrag does not use start points that were
    // never recorded.
    if (!screenPointToLocalPointInRectangle(*view, e.position, local)) return;
    *pointerStartLocalCursor_ = local;
    *contentStartPosition_ = c->anchoredPosition();
    *dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!*dragging_ || !view || !c) return;
    Vector2 local;
    if (!screenPointToLocalPointInRectangle(*view, e.position, local)) return;
    updateBounds();
    Vector2 position = *contentStartPosition_ + (local - *pointerStartLocalCursor_);
    // The bounds describe the content where it is now, so the wanted position is passed as a
    // difference from that. Adding the offset puts the content at the edge; Elastic then gives
    // back part of the overshoot, so a pull 100 too far in a 200 wide view shows about 43.
    Vector2 offset = calculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= rubberDelta(offset.x, viewBounds_->size().x);
        if (offset.y != 0) position.y -= rubberDelta(offset.y, viewBounds_->size().y);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) {
    *dragging_ = false;
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = calculateOffset({0, 0});
    Vector2& v = *velocity_;
    if (!*dragging_ && dt > 0 && (offset != Vector2(0, 0) || v != Vector2(0, 0))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = v[axis];
                position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                v[axis] = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, half a second
                // leaves about 0.367 of the speed, and two such steps leave 0.135. Multiplying
                // alone would not reach zero, hence the cutoff below 1.
                v[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(v[axis]) < 1) v[axis] = 0;
                position[axis] += v[axis] * dt;
            } else {
                v[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 clampOffset = calculateOffset(position - c->anchoredPosition());
            position += clampOffset;
        }
        setContentAnchoredPosition(position);
    }
    if (*dragging_ && inertia && dt > 0) {
        // Follow the finger's speed, smoothed over about a tenth of a second.
        Vector2 newVelocity = (c->anchoredPosition() - *prevPosition_) / dt;
        // A 0.02 second frame takes in 20% of the difference; the cap at 1 stops frames longer
        // than 0.1 seconds from overshooting. prevPosition_ must still hold the last frame's
        // position here, so it is updated further down.
        v = v + (newVelocity - v) * std::min(1.0f, dt * 10.0f);
    }
    Vector2 pos = c->anchoredPosition();
    if (*viewBounds_ != *prevViewBounds_ || *contentBounds_ != *prevContentBounds_ ||
        pos != *prevPosition_) {
        // pos was read before the listeners run, so content that a listener moves is seen as a
        // change on the next frame.
        onValueChanged.invoke(normalizedPosition());
        *prevViewBounds_ = *viewBounds_;
        *prevContentBounds_ = *contentBounds_;
        *prevPosition_ = pos;
    }
}

float ScrollRect::normalizedOn(int axis) const {
    updateBounds();
    const Bounds& cb = *contentBounds_;
    const Bounds& vb = *viewBounds_;
    float hidden = cb.size()[axis] - vb.size()[axis];
    if (hidden <= 0.0001f) return vb.min[axis] > cb.min[axis] ? 1.0f : 0.0f;
    return (vb.min[axis] - cb.min[axis]) / hidden;
}

void ScrollRect::setNormalizedOn(int axis, float value) {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    const Bounds& cb = *contentBounds_;
    const Bounds& vb = *viewBounds_;
    float hidden = cb.size()[axis] - vb.size()[axis];
    // Inverts normalizedOn: with 200 hidden and the view starting at 0, a value of 0.25 puts the
    // content's minimum at -50. The move bypasses setContentAnchoredPosition, so it also works on
    // an axis switched off for dragging, and values outside 0 to 1 go past the edge.
    float wantedMin = vb.min[axis] - value * hidden;
    Vector2 p = c->anchoredPosition();
    float moved = wantedMin - cb.min[axis];
    if (std::abs(moved) > 0.01f) {
        p[axis] += moved;
        c->setAnchoredPosition(p);
        (*velocity_)[axis] = 0;
        updateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    return {normalizedOn(0), normalizedOn(1)};
}
void ScrollRect::setNormalizedPosition(Vector2 p) {
    setNormalizedOn(0, p.x);
    setNormalizedOn(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return normalizedOn(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) {
    setNormalizedOn(0, v);
}
float ScrollRect::verticalNormalizedPosition() const {
    return normalizedOn(1);
}
void ScrollRect::setVerticalNormalizedPosition(float v) {
    setNormalizedOn(1, v);
}

}  // namespace engine

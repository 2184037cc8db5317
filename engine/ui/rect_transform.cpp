/*
 * Computes an element's size and local x, y from its parent's rectangle on demand: refresh() first
 * updates the ancestors, then runs layoutFrom on this element. layoutFrom also compares the
 * Transform with the position it last wrote, so a move made directly on the Transform is folded
 * into the anchored position. Setters for anchors, pivot and size refresh both before and after
 * the change, then call changedShape when descendants must be placed again. The derived fields are
 * mutable so that const readers can do this work.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// One counter serves all elements, so no two changes share a number, and the first value, 1,
// already differs from a new element's 0.
std::uint64_t nextShapeVersion() {
    static std::uint64_t v = 0;
    return ++v;
}
}  // namespace

void RectTransform::awake() {
    refresh();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? p->gameObject()->getComponent<RectTransform>() : nullptr;
}

void RectTransform::refresh() const {
    if (!gameObject()) return;
    layoutFromParent();
}

void RectTransform::layoutFromParent() const {
    if (RectTransform* p = parentRect()) {
        p->refresh();
        layoutFrom(p->size_, p->pivot_);
    } else {
        layoutFrom({0, 0}, {0, 0});
    }
}

void RectTransform::layoutFrom(Vector2 parentSize, Vector2 parentPivot) const {
    // A 200 wide parent with anchors 0 to 1 and a sizeDelta of -20 gives 200 * 1 - 20 = 180. A
    // driven element keeps the size its canvas set.
    Vector2 size = drivenSize_ ? size_ : parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    if (size != size_) {
        size_ = size;
        shapeVersion_ = nextShapeVersion();
    }
    if (drivenSize_) return;  // the canvas places it
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    // The parent's space has its origin at the parent's pivot, hence the first term. With a 200
    // wide parent of pivot 0.5 and both anchors at 0, the reference is -100, so an anchored x of
    // 10 is written as local x -90.
    Vector2 anchorRef =
        -parentPivot * parentSize + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    if (!laidOut_) {
        // With a parent rectangle the anchored position decides; without one it is the
        // same thing as the local position, which then decides.
        if (!parentRect()) anchoredPosition_ = Vector2(lp.x, lp.y) - anchorRef;
    } else if (lp.x != writtenLocal_.x || lp.y != writtenLocal_.y) {
        anchoredPosition_ = Vector2(lp.x, lp.y) - anchorRef;  // moved from outside
    }
    anchorRef_ = anchorRef;
    Vector2 target = anchorRef + anchoredPosition_;
    if (target.x != lp.x || target.y != lp.y) t->setLocalPosition({target.x, target.y, lp.z});
    writtenLocal_ = target;
    laidOut_ = true;
}

void RectTransform::changedShape() const {
    shapeVersion_ = nextShapeVersion();
    // Descendants are placed from this rectangle: place them again, top-down.
    struct Walk {
        static void children(const RectTransform& parent) {
            for (Transform* c : parent.transform()->children()) {
                RectTransform* rt = c->gameObject()->getComponent<RectTransform>();
                if (!rt) continue;
                Vector2 before = rt->size_;
                rt->layoutFrom(parent.size_, parent.pivot_);
                // A child whose size stayed keeps its own children where they are.
                if (rt->size_ != before) children(*rt);
            }
        }
    };
    Walk::children(*this);
}

void RectTransform::drive(bool on, Vector2 size) {
    drivenSize_ = on;
    if (!on) return;
    laidOut_ = false;  // when driving stops, the pose it left is the truth
    // The canvas places its centre; children are measured from it.
    if (size != size_ || pivot_ != Vector2(0.5f, 0.5f)) {
        size_ = size;
        pivot_ = {0.5f, 0.5f};
        changedShape();
    }
}

void RectTransform::setAnchorMin(Vector2 v) {
    setAnchors(v, anchorMax_);
}
void RectTransform::setAnchorMax(Vector2 v) {
    setAnchors(anchorMin_, v);
}

void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    // Folds in an outside move against the old anchors; otherwise the second refresh would measure
    // it from the new reference point.
    refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Vector2 before = size_;
    refresh();
    if (size_ != before) changedShape();
}

void RectTransform::setPivot(Vector2 v) {
    refresh();
    pivot_ = v;
    refresh();
    changedShape();  // children are placed relative to the pivot
}

Vector2 RectTransform::anchoredPosition() const {
    refresh();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
    refresh();
    if (drivenSize_) return;
    anchoredPosition_ = v;
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    Vector2 target = anchorRef_ + v;
    if (target.x != lp.x || target.y != lp.y) t->setLocalPosition({target.x, target.y, lp.z});
    // Recorded so that the next layout does not take this write for a move from outside.
    writtenLocal_ = target;
}

void RectTransform::setSizeDelta(Vector2 v) {
    refresh();
    sizeDelta_ = v;
    Vector2 before = size_;
    refresh();
    if (size_ != before) changedShape();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

void RectTransform::setOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right where it is. With pivot 0.5,
    // sizeDelta 100 and position 0, offsetMin is -50; setting -30 gives offset 20, sizeDelta 80
    // and position 10, so offsetMax stays 10 + 40 = 50.
    Vector2 offset = v - offsetMin();
    setSizeDelta(sizeDelta_ - offset);
    setAnchoredPosition(anchoredPosition_ + offset * (Vector2(1, 1) - pivot_));
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    setSizeDelta(sizeDelta_ + offset);
    setAnchoredPosition(anchoredPosition_ + offset * pivot_);
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    RectTransform* p = parentRect();
    if (p) p->refresh();
    Vector2 parentSize = p ? p->size_ : Vector2(0, 0);
    Vector2 d = sizeDelta_;
    // Solves layoutFrom's size formula for sizeDelta: size 300 in a 400 wide parent with anchors
    // 0.25 to 0.75 needs 300 - 200 = 100.
    d[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(d);
}

Vector3 RectTransform::localScale() const {
    return transform()->localScale();
}

void RectTransform::setLocalScale(Vector3 s) {
    transform()->setLocalScale(s);
}

Rect RectTransform::rect() const {
    refresh();
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    // rect() has to run before the matrix is read, because its refresh may still move the
    // Transform.
    Rect r = rect();
    const Matrix4& m = transform()->localToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
            at(r.x + r.width, r.y)};
}

}  // namespace engine

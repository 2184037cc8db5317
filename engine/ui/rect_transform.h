#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle by anchors.
//
// A RectTransform sits beside the object's Transform (it is not a Transform of its
// own): the Transform keeps the pose that everything else reads, and the rect
// transform writes the pose's local x and y from the anchors and the anchored position.
// Code that moves the Transform directly (a tween on position) is seen on the next read:
// the anchored position follows the move.
//
// Anchors are normalised points of the parent's rectangle; when they coincide the
// element keeps its size (sizeDelta is the size), when they differ it stretches with
// the parent (sizeDelta is what it adds to the anchored span). The anchored position is
// the pivot's offset from the anchor reference point: the anchors' point that lies
// under the pivot.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
template <class>
struct RegistryAccess;

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v);
    void setAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v);
    // The corners' offsets from their anchors (lower-left and upper-right).
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 v);
    // Sets the size along one axis whatever the anchors.
    void setSizeWithCurrentAnchors(Axis axis, float size);

    // The object's local scale (on its Transform).
    Vector3 localScale() const;
    void setLocalScale(Vector3 s);

    // The rectangle in the element's own space: the pivot is the origin.
    Rect rect() const;
    Vector2 size() const { return Vector2(rect().width, rect().height); }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> worldCorners() const;
    // The parent's rect transform, or null when the parent has none (or there is no parent).
    RectTransform* parentRect() const;

    // Brings this element's placement up to date with its ancestors and writes the
    // Transform. Readers call it for you; the UI system runs it over whole canvases.
    void refresh() const;

    // Driven by a root canvas: the canvas sets this element's size and pose.
    bool isDrivenByCanvas() const { return drivenSize_; }

    // Changes whenever the rectangle's size or pivot changes (caches of drawn shapes).
    std::uint64_t shapeVersion() const { return shapeVersion_; }

    void awake() override;

  private:
    template <class>
    friend struct ::engine::RegistryAccess;  // scene files set the fields
    friend class Canvas;
    friend class UISystem;
    friend struct UIWalker;
    // Layout of this element from its parent's (already current) size and pivot.
    void layoutFrom(Vector2 parentSize, Vector2 parentPivot) const;
    void layoutFromParent() const;
    void changedShape() const;  // own size or pivot changed: descendants move
    // Canvas driving: the canvas sets size and pose; null size stops driving.
    void drive(bool on, Vector2 size = {0, 0});

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};

    // Derived; recomputed by refresh().
    mutable Vector2 size_{100, 100};
    mutable Vector2 anchorRef_{0, 0};     // anchor reference point in the parent's space
    mutable Vector2 writtenLocal_{0, 0};  // the local x, y last written to the Transform
    mutable std::uint64_t shapeVersion_ = 0;
    mutable bool laidOut_ = false;
    mutable bool drivenSize_ = false;
};

}  // namespace engine

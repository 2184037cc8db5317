#pragma once
// Things a canvas draws: images and text labels, and the rectangular mask that clips
// them. A graphic fills its object's rect transform; it is hit by pointer events when
// raycastTarget is set (even when fully transparent: a clear image blocks touches).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Canvas;
class RectTransform;
class Sprite;

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // A colour multiplied in when drawn, faded over a duration (a button's tint). It is
    // not the graphic's own colour, which tweens and code may change meanwhile.
    void crossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
    Color tintColor() const;
    Color drawColor() const { return color * tintColor(); }

    void onEnable() override;
    void onDisable() override;

  private:
    mutable NoCopy<Ref<RectTransform>> rect_;  // found once; looked up again if it goes
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    double tintStart_ = 0;
    float tintDuration_ = 0;
    bool tintUnscaled_ = true;
};

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of the colour
    // Fits the sprite inside the rectangle at its own aspect ratio, placed by the pivot.
    bool preserveAspect = false;

    // The rectangle drawn, in the element's own space.
    Rect drawnRect() const;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
  public:
    std::string text;   // UTF-8; "\n" breaks lines
    std::string font;   // a font name; empty is the default face
    int fontSize = 14;  // pixels at the canvas's reference scale
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    // An outline around the glyphs (0 = none), in the same pixels as fontSize.
    int outlineWidth = 0;
    Color outlineColor{0x34 / 255.0f, 0x49 / 255.0f, 0x5e / 255.0f, 1.0f};
};

// Clips the graphics under it (itself included) to its rectangle, for drawing and for
// pointer events. Nested masks clip to their intersection.
class RectMask2D : public Component {
  public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine

#pragma once
// The top of the main menu: a strip for the banner ad, the logo under it, and the scroll
// view of icons from just under the logo down. The banner is as tall as a share of the
// screen's short side (the standard 320 x 50 banner across the width), so on a landscape
// screen it takes far more of the height than on a portrait one: the header moves the
// logo and the view's top edge down to match whenever the canvas changes shape, so that
// neither the banner nor the logo ever covers an icon, at rest or scrolled.
#include "engine/ui/rect_transform.h"
#include "prelude.h"

class MenuHeader : public Component {
  public:
    Ref<engine::RectTransform> logo;
    Ref<engine::RectTransform> scrollView;
    // The banner's height as a share of the screen's short side.
    float bannerShare = 50.0f / 320.0f;
    // Between the banner and the logo, and between the logo and the view's top edge.
    float gap = 20;
    // The view's top edge is never higher than this under the canvas's top (the
    // grown-ups button sits above it).
    float clearTop = 0;
    // The logo's scale on a canvas wider than tall, where height is short; 0 keeps it.
    float wideLogoScale = 0;
    // Kept clear of the logo at either side (the grown-ups button is in one corner), so
    // that a narrow phone gets a smaller logo rather than one under the button.
    float sideClear = 0;

    // The logo's scale, and where the view's top edge is under the canvas's top, for a
    // canvas of this size.
    float logoScaleFor(Vector2 canvasSize) const;
    float viewTopFor(Vector2 canvasSize) const;

    void awake() override;
    void update() override;

  private:
    void place();
    engine::RectTransform* canvasRect();

    Vector2 placedFor_{-1, -1};
    float logoScale_ = 0;
};

#pragma once
// Draws the house ads of HouseAdSystem in the overlay pass, over everything else: the
// banner strip and the interstitial card with its close button. Made by the system on
// a persistent object; holds no state of its own beyond cached art.
#ifndef TAPLAND_ENGINE_INTERNAL
#error \
    "engine/platform/detail/ headers are internal to the engine: use engine/platform's public headers"
#endif
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/render/render_queue.h"

namespace engine {

class Sprite;
class HouseAdSystem;
struct HouseAdCard;

class HouseAdView final : public Component {
  public:
    void awake() override { setWantsOverlay(true); }
    void onOverlay() override;

  private:
    void drawBanner(const HouseAdSystem& ads);
    void drawCard(const HouseAdSystem& ads);
    void drawBadge(Rect box, const std::string& label);
    float badgeWidth(const std::string& label, float height);
    void fill(Rect r, Color c);
    void image(Rect r, const Sprite* s, Color c = Color::white());
    // The toy's picture, fitted inside r keeping its proportions.
    void picture(Rect r, const std::string& name);
    // Text centred vertically in r; aligned left or centred.
    void text(Rect r, const std::string& s, int pixelSize, Color color, bool centred, int outline);
    const Sprite* roundedBox(int width, int height, float radius, float stroke);
    const Sprite* closeButton();

    RenderQueue queue_;
    int order_ = 0;
    std::map<std::string, std::shared_ptr<Sprite>> art_;
    // Badge widths by label and height: measuring lays the word out, and the banner is
    // drawn every frame.
    std::map<std::pair<std::string, int>, float> badgeWidths_;
};

}  // namespace engine

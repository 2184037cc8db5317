#pragma once
// Gives a vertical scroll view pages to rest on: rows of icons `spaicing` anchored units
// apart, page i with the content at y = spaicing * i. A quick flick (shorter than
// fastSwipeThresholdTime, longer than fastSwipeThresholdDistance, shorter than the view)
// moves one page; any other drag settles on the nearest page once the view's own inertia
// has slowed below 1000 units a second. Settling starts with a clamp sound and a 70 ms
// vibration; fast scrolling past a page ticks with a 50 ms one. At start the content is
// put at the "MenuYPos" the menu saved when a game was opened, and it stays there until
// the next drag ends; the page nearest to it counts as the current one.
//
// A page chosen by a flick (or by NextScreen/PreviousScreen) is held until the content
// reaches it: re-choosing the nearest page every frame would pull a one-page flick back
// to where it started.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "prelude.h"

class SnapScrollUI : public Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
  public:
    // Icons per page (row), and pages dropped from the end of the count.
    int columnsCount = 1;
    int iconsToIgnore = 0;
    // Anchored units between two pages.
    float spaicing = 0.0f;
    int intialPage = 0;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    // Fraction of the remaining distance covered per second while settling.
    float decelerationRate = 10.0f;
    std::shared_ptr<engine::AudioClip> clipCloseClamp;
    std::shared_ptr<engine::AudioClip> clipClamp;

    Ref<engine::AudioSource> audioSource;
    Ref<engine::RectTransform> container;
    Ref<engine::ScrollRect> scrollRectComponent;
    Ref<engine::RectTransform> scrollRectRect;

    std::vector<Vector2> positionPages;
    int posCounts = 0;
    int currentPage = 0;
    Vector2 lerpTo{0, 0};
    bool dragging = false;
    float timeStamp = 0.0f;
    Vector2 startPosition{0, 0};
    int _fastSwipeThresholdMaxLimit = 0;
    bool canLerping = false;
    bool canCheck = true;
    float timeElpse = 0.0f;
    float timeToSounds = 0.05f;

    void NextScreen();
    void PreviousScreen();
    // Jumps to the page at once.
    void setPosition(int indexPos);
    void LerpToPage(int aPageIndex);
    int GetNearestPage() const;
    // Counts the pages again from the content's children, columnsCount, iconsToIgnore and
    // spaicing (a grid that lays its icons out again calls it).
    void refreshPages();
    // The view's height in anchored units (0 before the view is known).
    float viewHeight();

    void start() override;
    void update() override;
    void onBeginDrag(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;
    void onEndDrag(engine::PointerEventData& e) override;

  private:
    bool bind();
    // Settles on a chosen page, held until it is reached.
    void settleOn(int page);
    void oneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume);

    bool holdTarget_ = false;
};

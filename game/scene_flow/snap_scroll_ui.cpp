/*
 * Eases a scroll view's content onto evenly spaced pages once its free movement has slowed.
 * refreshPages() builds the table of page positions, the drag handlers choose a target when the
 * finger lifts, and update() moves the content to lerpTo. canLerping means a settle is pending or
 * running; holdTarget_ says whether its target is fixed or chosen again each frame. The table has
 * to exist before a page can be chosen, so start() builds it first, and a changed layout needs
 * refreshPages() again.
 */
#include "scene_flow/snap_scroll_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"
#include "engine/data/settings.h"
#include "presentation/vibration.h"

namespace {
// Below this speed (anchored units a second) the view's inertia gives way to settling.
constexpr float kSettleSpeed = 1000.0f;
// Above this speed passing a page ticks.
constexpr float kTickSpeed = 100.0f;
// How near a page counts as passing it.
constexpr float kTickDistance = 10.0f;
}  // namespace

// Fills only references that are still unset, so it can be called repeatedly and keeps those
// already assigned. The audio source and the view's rectangle are optional and do not affect the
// result.
bool SnapScrollUI::bind() {
    if (!scrollRectComponent) scrollRectComponent = getComponent<engine::ScrollRect>();
    if (!scrollRectRect) scrollRectRect = getComponent<engine::RectTransform>();
    if (!audioSource) audioSource = getComponent<engine::AudioSource>();
    if (!container && scrollRectComponent) container = scrollRectComponent->content;
    return scrollRectComponent && container;
}

float SnapScrollUI::viewHeight() {
    bind();
    engine::RectTransform* view =
        scrollRectComponent ? scrollRectComponent->viewRect() : scrollRectRect.get();
    return view ? view->rect().height : 0.0f;
}

void SnapScrollUI::refreshPages() {
    if (!bind()) return;
    const int children = static_cast<int>(container->transform()->childCount());
    // Whole rows only, and iconsToIgnore is taken off after the division, so it removes pages: 12
    // children in 3 columns with iconsToIgnore 1 give 12 / 3 - 1 = 3 pages.
    posCounts = columnsCount > 0 ? children / columnsCount - iconsToIgnore : 0;
    posCounts = std::max(posCounts, 0);
    _fastSwipeThresholdMaxLimit = static_cast<int>(viewHeight());
    positionPages.clear();
    for (int i = 0; i < posCounts; ++i)
        positionPages.emplace_back(0.0f, spaicing * static_cast<float>(i));
    // Guarded because std::clamp needs its upper bound to be no lower than 0.
    if (posCounts > 0) currentPage = std::clamp(currentPage, 0, posCounts - 1);
    // At rest the page is the one the content is on: pages that moved under it (a new
    // screen shape, icons of another size) leave it on another page's number.
    if (!dragging && !canLerping && posCounts > 0 && container) currentPage = GetNearestPage();
}

void SnapScrollUI::start() {
    if (!bind()) {
        engine::logError("SnapScrollUI on \"{}\": needs a ScrollRect with a content",
                         gameObject()->name());
        return;
    }
    refreshPages();
    Vector2 p = container->anchoredPosition();
    // Set before GetNearestPage() below, which reads this position. Only y is restored; x stays as
    // laid out.
    container->setAnchoredPosition({p.x, engine::Settings::getFloat("MenuYPos", 0.0f)});
    // Counted from the page it came back on, or a flick there would move from page 0: a
    // flick up from a lower page would scroll back down.
    currentPage = GetNearestPage();
    canLerping = false;
    canCheck = true;
    timeElpse = 0.0f;
}

void SnapScrollUI::onBeginDrag(engine::PointerEventData&) {
    // A new drag cancels the settle. dragging stays false until the first onDrag, which records
    // where and when the swipe began.
    canLerping = false;
    dragging = false;
}

void SnapScrollUI::onDrag(engine::PointerEventData&) {
    // Later events of the same drag must not move the start, or every swipe would measure short.
    // Unscaled time keeps the flick limit independent of the game's time scale.
    if (dragging || !container) return;
    dragging = true;
    timeStamp = Time::unscaledTime();
    startPosition = container->anchoredPosition();
}

void SnapScrollUI::onEndDrag(engine::PointerEventData&) {
    if (!container) return;
    canLerping = true;
    const float y = container->anchoredPosition().y;
    const float d = std::abs(startPosition.y - y);
    // With the default limits, 150 units in 0.2 s is a flick in a view taller than that, while 80
    // units is not. Content y grows with the page number, so a higher y than at the start means
    // the next page.
    if (dragging && Time::unscaledTime() - timeStamp < fastSwipeThresholdTime &&
        d > static_cast<float>(fastSwipeThresholdDistance) &&
        d < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        LerpToPage(y > startPosition.y ? currentPage + 1 : currentPage - 1);
        holdTarget_ = true;
    } else {
        // Provisional: without a hold, update() chooses again from wherever the inertia has
        // carried the content.
        LerpToPage(GetNearestPage());
        holdTarget_ = false;
    }
    dragging = false;
}

int SnapScrollUI::GetNearestPage() const {
    if (positionPages.empty() || !container) return currentPage;
    const Vector2 at = container->anchoredPosition();
    int nearest = 0;
    float best = 0;
    for (int i = 0; i < static_cast<int>(positionPages.size()); ++i) {
        Vector2 d = positionPages[static_cast<std::size_t>(i)] - at;
        float dd = d.x * d.x + d.y * d.y;
        // Strictly less, so a tie keeps the lower page: halfway between pages 0 and 1 gives 0.
        if (i == 0 || dd < best) {
            best = dd;
            nearest = i;
        }
    }
    return nearest;
}

// Only sets the target, clamped to the existing pages; nothing moves until canLerping is set as
// well.
void SnapScrollUI::LerpToPage(int aPageIndex) {
    if (posCounts <= 0) return;
    const int i = std::clamp(aPageIndex, 0, posCounts - 1);
    lerpTo = positionPages[static_cast<std::size_t>(i)];
    currentPage = i;
}

void SnapScrollUI::setPosition(int indexPos) {
    if (posCounts <= 0 || !container) return;
    const int i = std::clamp(indexPos, 0, posCounts - 1);
    container->setAnchoredPosition(positionPages[static_cast<std::size_t>(i)]);
    currentPage = i;
}

void SnapScrollUI::settleOn(int page) {
    LerpToPage(page);
    holdTarget_ = true;
    canLerping = true;
}

void SnapScrollUI::NextScreen() {
    settleOn(currentPage + 1);
}

void SnapScrollUI::PreviousScreen() {
    settleOn(currentPage - 1);
}

void SnapScrollUI::oneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (audioSource && clip) audioSource->playOneShot(clip, volume);
}

void SnapScrollUI::update() {
    if (!container || !scrollRectComponent) return;
    const float speed = glm::length(scrollRectComponent->velocity());
    if (canLerping && speed < kSettleSpeed) {
        if (posCounts <= 0) {
            canLerping = false;
            return;
        }
        // One sound and vibration per settle: canCheck is set again on arrival.
        if (canCheck) {
            canCheck = false;
            oneShot(clipClamp, 0.75f);
            Vibration::Vibrate(70);
        }
        if (!holdTarget_) LerpToPage(GetNearestPage());
        scrollRectComponent->setVelocity({0, 0});
        const Vector2 at = container->anchoredPosition();
        // At rate 10 and 1/60 s a frame covers a sixth of the way: 120 units left become 100. The
        // cap at 1 stops a frame longer than 0.1 s from overshooting.
        const float f = std::min(decelerationRate * Time::deltaTime(), 1.0f);
        Vector2 next = at + (lerpTo - at) * f;
        const Vector2 left = lerpTo - next;
        // Proportional steps only approach the target, so within half a unit (0.25 squared) the
        // content is put exactly on it and the settle ends.
        if (left.x * left.x + left.y * left.y < 0.25f) {
            next = lerpTo;
            scrollRectComponent->setVelocity({0, 0});
            canLerping = false;
            canCheck = true;
            holdTarget_ = false;
        }
        container->setAnchoredPosition(next);
        return;
    }
    if (speed > kTickSpeed && !positionPages.empty()) {
        const Vector2 page = positionPages[static_cast<std::size_t>(GetNearestPage())];
        const float now = Time::time();
        // The time gap keeps one pass from ticking on each frame spent near the page.
        if (glm::length(page - container->anchoredPosition()) <= kTickDistance &&
            now - timeElpse > timeToSounds) {
            timeElpse = now;
            oneShot(clipCloseClamp, 1.0f);
            Vibration::Vibrate(50);
        }
    }
}

TAPLAND_REGISTER(SnapScrollUI, "SnapScrollUI") {
    reg.base<engine::Component>()
        .field("columnsCount", &SnapScrollUI::columnsCount)
        .field("iconsToIgnore", &SnapScrollUI::iconsToIgnore)
        .field("spaicing", &SnapScrollUI::spaicing)
        .field("intialPage", &SnapScrollUI::intialPage)
        .field("fastSwipeThresholdTime", &SnapScrollUI::fastSwipeThresholdTime)
        .field("fastSwipeThresholdDistance", &SnapScrollUI::fastSwipeThresholdDistance)
        .field("decelerationRate", &SnapScrollUI::decelerationRate)
        .field("clipCloseClamp", &SnapScrollUI::clipCloseClamp)
        .field("clipClamp", &SnapScrollUI::clipClamp)
        .field("timeToSounds", &SnapScrollUI::timeToSounds)
        .method("NextScreen", &SnapScrollUI::NextScreen)
        .method("PreviousScreen", &SnapScrollUI::PreviousScreen)
        .method("setPosition", &SnapScrollUI::setPosition)
        .method("LerpToPage", &SnapScrollUI::LerpToPage);
}

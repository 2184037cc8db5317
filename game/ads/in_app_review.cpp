/*
 * Counts one check per run in the settings until CHECKS_COUNT is reached, then starts a short
 * routine instead. One persistent instance does the counting, and copies in later scenes forward
 * to it. isChecking bars a second check.
 */
#include "ads/in_app_review.h"

#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/data/settings.h"
#include "engine/input/input.h"

Ref<InAppReview> InAppReview::instance;

void InAppReview::awake() {
    if (instance && instance.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    isChecking = false;
    engine::dontDestroyOnLoad(gameObject());
}

void InAppReview::onDestroy() {
    // A destroyed copy must not clear the pointer to the live counter.
    if (instance.get() == this) instance = nullptr;
}

void InAppReview::CheckReviewInApp() {
    // A later scene's copy (about to go) hands the check to the live counter.
    if (instance && instance.get() != this) {
        instance->CheckReviewInApp();
        return;
    }
    if (engine::Input::platform() != engine::PlatformKind::Android || isChecking) {
        engine::logInfo("NO ANDROID DEVICE AVAILABLE");
        return;
    }
    menuCount = engine::Settings::getInt(MENU_SAVED, 0);
    isChecked = engine::Settings::getInt(REVIEW_CHECK, 0);
    engine::logInfo("CHECANDO REVIEW...{}", menuCount);
    isChecking = true;
    // A nonzero REVIEW_CHECK keeps every run on this counting path, whatever the count.
    if (isChecked != 0 || menuCount < CHECKS_COUNT) {
        // isChecking stays set: one counted play per run.
        engine::Settings::setInt(MENU_SAVED, menuCount + 1);
        return;
    }
    stopRoutine("checking");
    startRoutine("checking", checking());
}

// Clears isChecking after a second, so unlike the counting path this one lets a later call in the
// same run check again.
Routine InAppReview::checking() {
    isRunning_ = true;
    co_await seconds(1.0f);
    isRunning_ = false;
    isChecking = false;
}

TAPLAND_REGISTER(InAppReview, "InAppReview") {
    reg.base<engine::Component>().method("CheckReviewInApp", &InAppReview::CheckReviewInApp);
}

TAPLAND_CLASS_WIDE_RESET(InAppReview) {
    InAppReview::instance = nullptr;
}

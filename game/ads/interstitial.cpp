/*
 * Requests a full-screen ad ahead of time and shows it once enough credit has built up. Show and
 * ShowByOffestTime share the counter m_times; when it reaches timesToShow, either one shows the ad
 * on hand, asks LoadAd for the next and starts again from zero. The result of a load arrives in a
 * callback, and until then the previous ad object stays in place.
 */
#include "ads/interstitial.h"

#include <cmath>

#include "ads/admob_manager.h"
#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/platform/platform.h"

// The test is negated so that a NaN also earns nothing. A visit of 65 s gives floor(2.17) + 1 = 3.
int Interstitial::creditFor(float elapsed) {
    if (!(elapsed >= MIN_VISIT_SECONDS)) return 0;
    return static_cast<int>(std::floor(elapsed / CREDIT_PERIOD_SECONDS)) + 1;
}

void Interstitial::start() {
    if (AutoLoad) LoadAd();
}

void Interstitial::LoadAd() {
    engine::AdsService& ads = engine::Platform::ads();
    const std::string unit =
        AdmobManager::testads ? ads.testUnitId(engine::AdFormat::Interstitial) : Android;
    const int serial = ++loadSerial_;
    Ref<Interstitial> self(this);
    ads.loadInterstitial(
        unit, engine::AdRequest{},
        [self, serial](std::shared_ptr<engine::InterstitialAd> ad,
                       std::optional<engine::AdError> error) {
            // The result may come after this component is gone or after a newer LoadAd; either way
            // it is dropped.
            if (!self || serial != self->loadSerial_) return;
            if (!ad || error) {
                engine::logError("interstitial ad failed to load an ad with error : {}",
                                 error ? error->message : std::string("no ad"));
                return;
            }
            engine::logInfo("Interstitial ad loaded with response : {}", ad->responseInfo());
            self->interstitial = std::move(ad);
        });
}

// False without a showable ad, so that ShowByOffestTime counts only shows it really started.
bool Interstitial::showLoaded() {
    if (!interstitial || !interstitial->canShowAd()) return false;
    interstitial->show();
    return true;
}

void Interstitial::Show() {
    ++m_times;
    if (m_times < timesToShow) return;
    engine::logInfo("Showing Ad");
    showLoaded();
    LoadAd();
    m_times = 0;
}

void Interstitial::ShowByOffestTime() {
    const float now = Time::time();
    const float elapsed = now - lastTime;
    offestTime = elapsed;
    const int credit = creditFor(elapsed);
    if (credit == 0) return;  // lastTime stays: a short visit keeps counting
    m_times += credit;
    if (m_times >= timesToShow) {
        // Credit above the limit is lost: 4 + 3 with a limit of 5 restarts at 0, not at 2.
        m_times = 0;
        if (showLoaded()) ++interstitialsCount;
        LoadAd();
    }
    // The visit is paid for, whether or not it brought an ad: a later check without a new
    // game opened in between must not count the same time again.
    lastTime = now;
}

TAPLAND_REGISTER(Interstitial, "Interstitial") {
    reg.base<engine::Component>()
        .field("Android", &Interstitial::Android)
        .field("IOS", &Interstitial::IOS)
        .field("AutoLoad", &Interstitial::AutoLoad)
        .field("timesToShow", &Interstitial::timesToShow)
        .field("secondsToShow", &Interstitial::secondsToShow)
        .method("LoadAd", &Interstitial::LoadAd)
        .method("Show", &Interstitial::Show)
        .method("ShowByOffestTime", &Interstitial::ShowByOffestTime);
}

// lastTime is static and outlives any one instance, so it is put back separately.
TAPLAND_CLASS_WIDE_RESET(Interstitial) {
    Interstitial::lastTime = 0.0f;
}

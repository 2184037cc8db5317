#pragma once
// Full-screen ads between games, through the platform's ads service (house ads on the
// desktop: nothing leaves the device). Interstitials are earned, not scheduled: each
// return from a game adds play credit for the time spent in it (1 for 3..29.9 s, one more
// per further 30 s; under 3 s nothing), and an ad is shown once the credit reaches
// `timesToShow`.
#include <memory>
#include <string>

#include "engine/platform/ads.h"
#include "prelude.h"

class Interstitial : public Component {
  public:
    static constexpr float MIN_VISIT_SECONDS = 3.0f;
    static constexpr float CREDIT_PERIOD_SECONDS = 30.0f;

    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::string Android;
    std::string IOS;
    bool AutoLoad = true;
    int timesToShow = 5;
    float secondsToShow = 0.0f;
    int m_times = 0;
    float offestTime = 0.0f;
    // Running time (seconds) at which a game was last opened from the menu, or of the
    // last counted visit.
    inline static float lastTime = 0.0f;
    int interstitialsCount = 0;

    void LoadAd();
    // Count-based: every call adds one; shows at `timesToShow`.
    void Show();
    // Time-based: credit for the time since `lastTime`.
    void ShowByOffestTime();

    // The credit a visit of `elapsed` seconds earns.
    static int creditFor(float elapsed);

    void start() override;

  private:
    bool showLoaded();
    // Bumped by each LoadAd, so that a completion of an older request is dropped.
    int loadSerial_ = 0;
};

#pragma once
// The ads' owner and the components around it. AdmobManager lives on one persistent
// object with the Banner and the Interstitial; the first scene that holds it keeps it for
// the run, and later copies remove themselves. ShowInterstitialOnInit, in the scenes an ad
// may follow (the menu), turns the time spent in the last game into credit. GDPRScript
// runs the ads service's consent step, with the player tagged as under the age of
// consent. BannerInScene shows the banner while its scene is open (once the curtain has
// cleared): the banner is shown only where a scene asks for it, and hidden again when
// that scene is left.
#include <memory>
#include <string>
#include <vector>

#include "ads/interstitial.h"
#include "engine/platform/ads.h"
#include "engine/platform/house_ads.h"
#include "prelude.h"

class Banner;

class AdmobManager : public Component {
  public:
    Ref<Banner> BannerAd;
    Ref<Interstitial> InterstitialAd;
    bool TestAds = true;
    inline static bool testads = true;
    static Ref<AdmobManager> instance;

    // What the desktop house ads promote (the game's own toys), in turn.
    std::vector<engine::HouseAdCard> houseCards;

    // The house ads' badge in the current language (again after a language change).
    static void applyLabels();

    void awake() override;
    void onDestroy() override;
};

class Banner : public Component {
  public:
    std::shared_ptr<engine::BannerView> bannerView;
    std::string Android;
    std::string IOS;
    bool AutoLoad = false;

    void LoadAd();
    void Show();
    void Hide();

    void start() override;
    void onDestroy() override;
};

class ShowInterstitialOnInit : public Component {
  public:
    // Scene starts seen since launch; the first one never counts.
    inline static int TIMES = 0;
    static constexpr int AFTER = 1;
    bool LOCAL = false;

    void start() override;
    void onEnable() override;

  private:
    void check();
    bool started_ = false;
};

class GDPRScript : public Component {
  public:
    std::shared_ptr<engine::ConsentForm> _consentForm;

    void OnConsentInfoUpdated(std::optional<engine::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                           std::optional<engine::FormError> error);
    void OnShowForm(std::optional<engine::FormError> error);

    void start() override;
};

class BannerInScene : public Component {
  public:
    void start() override;
    void onDestroy() override;

  private:
    Routine showWhenUncovered();
};

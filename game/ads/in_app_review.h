#pragma once
// The store-review counter: counts at most one play per run in the settings
// ("InMenuPlays") and, once ten are counted and no review was recorded ("ReviewCheck"),
// runs its review step. The step only blocks further checks for a second: the game never
// asks the platform for a review dialog.
#include "prelude.h"

class InAppReview : public Component {
  public:
    static constexpr const char* MENU_SAVED = "InMenuPlays";
    static constexpr const char* REVIEW_CHECK = "ReviewCheck";
    static constexpr int CHECKS_COUNT = 10;
    static Ref<InAppReview> instance;

    int menuCount = 0;
    int isChecked = 0;
    bool isChecking = false;

    void CheckReviewInApp();
    // Whether the one-second review step is under way.
    bool reviewing() const { return isRunning_; }

    void awake() override;
    void onDestroy() override;

  private:
    Routine checking();
    bool isRunning_ = false;
};

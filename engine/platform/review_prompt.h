#pragma once
// The store's in-app review dialog.
namespace engine {

class ReviewPrompt {
  public:
    virtual ~ReviewPrompt() = default;
    virtual void requestReview() = 0;
};

// Desktop: there is no store; the request is counted and logged.
class LoggingReviewPrompt final : public ReviewPrompt {
  public:
    void requestReview() override;
    int requests() const { return requests_; }

  private:
    int requests_ = 0;
};

}  // namespace engine

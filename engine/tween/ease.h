#pragma once
// Easing curves: Linear and the In / Out / InOut forms of Sine, Quad, Cubic, Quart, Quint,
// Expo, Circ, Back, Elastic and Bounce (Robert Penner's equations). Every curve gives
// exactly 0 at t = 0 and exactly 1 at t = 1, so tweens end on their end values.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress for t in 0..1 (t outside is clamped).
float evaluate(Ease ease, float t);

// "OutQuad" -> Ease::OutQuad. Case does not matter; an "Ease" prefix is accepted
// ("easeOutQuad"). Nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease ease);

}  // namespace engine

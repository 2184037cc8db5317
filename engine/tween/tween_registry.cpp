// Easings, loop types and rotate modes by name, for component fields set in content.
#include "engine/data/registry.h"
#include "engine/tween/tween.h"

// The strings are the lookup keys, typed by hand beside each enumerator. Renaming an enumerator
// leaves content valid while its string stays the same, but changing a string breaks content that
// still uses the old one. A new easing needs its own pair here to be found by name.
TAPLAND_REGISTER_ENUM(
    engine::Ease,
    {{"Linear", engine::Ease::Linear},          {"InSine", engine::Ease::InSine},
     {"OutSine", engine::Ease::OutSine},        {"InOutSine", engine::Ease::InOutSine},
     {"InQuad", engine::Ease::InQuad},          {"OutQuad", engine::Ease::OutQuad},
     {"InOutQuad", engine::Ease::InOutQuad},    {"InCubic", engine::Ease::InCubic},
     {"OutCubic", engine::Ease::OutCubic},      {"InOutCubic", engine::Ease::InOutCubic},
     {"InQuart", engine::Ease::InQuart},        {"OutQuart", engine::Ease::OutQuart},
     {"InOutQuart", engine::Ease::InOutQuart},  {"InQuint", engine::Ease::InQuint},
     {"OutQuint", engine::Ease::OutQuint},      {"InOutQuint", engine::Ease::InOutQuint},
     {"InExpo", engine::Ease::InExpo},          {"OutExpo", engine::Ease::OutExpo},
     {"InOutExpo", engine::Ease::InOutExpo},    {"InCirc", engine::Ease::InCirc},
     {"OutCirc", engine::Ease::OutCirc},        {"InOutCirc", engine::Ease::InOutCirc},
     {"InBack", engine::Ease::InBack},          {"OutBack", engine::Ease::OutBack},
     {"InOutBack", engine::Ease::InOutBack},    {"InElastic", engine::Ease::InElastic},
     {"OutElastic", engine::Ease::OutElastic},  {"InOutElastic", engine::Ease::InOutElastic},
     {"InBounce", engine::Ease::InBounce},      {"OutBounce", engine::Ease::OutBounce},
     {"InOutBounce", engine::Ease::InOutBounce}});
// With three loops of a tween from 0 to 2, Restart plays 0 to 2 each time, Yoyo goes there, back
// and there again to end at 2, and Incremental shifts each loop by the whole change and ends at 6.
TAPLAND_REGISTER_ENUM(engine::LoopType, {{"Restart", engine::LoopType::Restart},
                                         {"Yoyo", engine::LoopType::Yoyo},
                                         {"Incremental", engine::LoopType::Incremental}});
// From a yaw of 0 to an end of 270, Fast turns 90 degrees the other way, while FastBeyond360 turns
// the full 270.
TAPLAND_REGISTER_ENUM(engine::RotateMode, {{"Fast", engine::RotateMode::Fast},
                                           {"FastBeyond360", engine::RotateMode::FastBeyond360},
                                           {"LocalAxisAdd", engine::RotateMode::LocalAxisAdd}});

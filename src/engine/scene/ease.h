#pragma once
#include <boost/describe/enum.hpp>

namespace engine {

/// How a tween moves from its start to its end over time. Content names them ("OutBack").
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
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
BOOST_DESCRIBE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                    InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
                    InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack,
                    OutBack, InOutBack, InBounce, OutBounce, InOutBounce)

/// How far along the eased motion is at the fraction t of its time (0..1). Every ease gives exactly
/// 0 at 0 and below, and 1 at 1 and above; the back and elastic ones leave 0..1 in between. `overshoot` is
/// how far the back eases swing past (1.70158 by default, about 10 %).
float Evaluate(Ease ease, float t, float overshoot = 1.70158f);

}  // namespace engine

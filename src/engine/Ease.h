#pragma once
// Easing curves of the tweens: the standard Penner set (from tweeny) plus linear. The
// default curve of a tween that names none is OutQuad: quick at the start, settling
// gently, which reads as a natural move for tiles, panels and labels.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The overshoot of the back curves unless a tween gives its own.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased progress for a linear progress t in [0, 1]: 0 at 0, 1 at 1 (back and elastic
// curves leave the range in between).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutBounce" and friends, for data files and tools.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine

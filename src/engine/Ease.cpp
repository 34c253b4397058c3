/*
 * Turns linear progress into eased progress, and curve names into enum values. Evaluate handles
 * the ends itself, then picks a curve: the back family is computed here because it takes an
 * overshoot, and the others except Linear go to tweeny. There is no mutable state, so calls may
 * come in any order.
 */
#include "engine/Ease.h"

#include <array>
#include <cmath>
#include <cstdint>
// tweeny uses fixed-width types without including their header.
#include <tweeny/easing.h>

namespace engine {

namespace {

// The back curves with a chosen overshoot (tweeny's are fixed at 1.70158).
float BackIn(float t, float s) { return t * t * ((s + 1) * t - s); }
// BackIn turned about the centre, 1 - BackIn(1 - t), so it passes 1 before settling. With s =
// 1.70158, t = 0.5 already gives about 1.088.
float BackOut(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
float BackInOut(float t, float s) {
    // Each half is drawn at half height, so s is raised to keep the same dip: 1.70158 becomes
    // about 2.595, whose 20% dip halves to BackIn's 10%.
    s *= 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// In the order of the Ease enumerators, since EaseFromName casts the index: "OutQuad" at 2 is
// Ease::OutQuad. A curve added to one must go at the same place in the other.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",      "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce", "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    // Makes both ends exact for every curve and keeps progress outside the range away from the
    // formulas.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    // Running tweeny from 0 to 1 makes its interpolated value the eased progress itself. Only the
    // three back cases read overshoot.
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::OutQuad: return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::InCubic: return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::OutCubic: return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::InOutCubic: return E::cubicInOut.run(t, 0.f, 1.f);
        case Ease::InQuart: return E::quarticIn.run(t, 0.f, 1.f);
        case Ease::OutQuart: return E::quarticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuart: return E::quarticInOut.run(t, 0.f, 1.f);
        case Ease::InQuint: return E::quinticIn.run(t, 0.f, 1.f);
        case Ease::OutQuint: return E::quinticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuint: return E::quinticInOut.run(t, 0.f, 1.f);
        case Ease::InSine: return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Ease::OutSine: return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::InExpo: return E::exponentialIn.run(t, 0.f, 1.f);
        case Ease::OutExpo: return E::exponentialOut.run(t, 0.f, 1.f);
        case Ease::InOutExpo: return E::exponentialInOut.run(t, 0.f, 1.f);
        case Ease::InCirc: return E::circularIn.run(t, 0.f, 1.f);
        case Ease::OutCirc: return E::circularOut.run(t, 0.f, 1.f);
        case Ease::InOutCirc: return E::circularInOut.run(t, 0.f, 1.f);
        case Ease::InElastic: return E::elasticIn.run(t, 0.f, 1.f);
        case Ease::OutElastic: return E::elasticOut.run(t, 0.f, 1.f);
        case Ease::InOutElastic: return E::elasticInOut.run(t, 0.f, 1.f);
        case Ease::InBack: return BackIn(t, overshoot);
        case Ease::OutBack: return BackOut(t, overshoot);
        case Ease::InOutBack: return BackInOut(t, overshoot);
        case Ease::InBounce: return E::bounceIn.run(t, 0.f, 1.f);
        case Ease::OutBounce: return E::bounceOut.run(t, 0.f, 1.f);
        case Ease::InOutBounce: return E::bounceInOut.run(t, 0.f, 1.f);
    }
    // Reached only by a value that is no enumerator, which then moves linearly.
    return t;
}

// The match is exact and case-sensitive; an unknown name gives nullopt, leaving the fallback to
// the caller.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine

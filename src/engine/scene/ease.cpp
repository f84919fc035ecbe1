/*
 * Maps the elapsed fraction of a tween to its eased progress. Evaluate settles the two ends first,
 * then picks a formula by ease. Most families are written once as an "in" curve: the "out" form is
 * that curve turned around, 1 - in(1 - t), and InOut joins both at the midpoint. Sine has its own
 * closed forms, and bounce starts from its "out" curve instead.
 */
#include "engine/scene/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
/// The period of the elastic eases, as a fraction of the tween.
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of the same steepness, each touching 1 where it meets the next. kScale is kSpan
// squared, so the first reaches 1 at t = 1/2.75. The second is centred on 1.5/2.75 and bottoms out
// at 0.75; at its edges, 0.5/2.75 away, it adds 0.25 and is back at 1.
float OutBounce(float t) {
    constexpr float kScale = 7.5625f, kSpan = 2.75f;
    if (t < 1.0f / kSpan) return kScale * t * t;
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    // The last arc dips only to 0.984375 and ends at 1, since 7.5625 * (0.125/2.75)^2 is 0.015625.
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}

float InElastic(float t) {
    // InOut calls this directly, so the ends are fixed here as well; the formula alone gives about
    // -0.0005 at 0.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    // A quarter period of shift puts the sine at -1 when t is 1, which the leading minus turns
    // into exactly the end value.
    const float shift = kElasticPeriod / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * (2.0f * kPi) / kElasticPeriod);
}

float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float shift = kElasticPeriod / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
}

/// Runs an "in" ease on the first half and its mirror on the second.
template <typename In>
float InOut(float t, In in) {
    // Needs in(1) = 1 for the halves to meet at 0.5. With a square, t = 0.25 gives 0.25 * 0.5 =
    // 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float Power(float t, int power) {
    float result = 1.0f;
    for (int i = 0; i < power; ++i)
        result *= t;
    return result;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    // The ends are exact, so that a tween lands on its end value whatever the rounding.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Returns a callable because InOut takes one; power is captured by value, so it outlives this
    // call.
    const auto inPower = [](int power) { return [power](float x) { return Power(x, power); }; };
    const auto outPower = [](float x, int power) { return 1.0f - Power(1.0f - x, power); };
    // Gives 1 at x = 1 whatever the overshoot. With 1.70158 it is negative below x = 0.63 and
    // lowest, about -0.1, near x = 0.42.
    const auto inBack = [overshoot](float x) { return x * x * ((overshoot + 1.0f) * x - overshoot); };
    // The power alone would give 1/1024 at 0, hence the separate case.
    const auto inExpo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); };
    // The clamp keeps a negative value out of the square root, which would yield NaN.
    const auto inCirc = [](float x) { return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - x * x)); };
    const auto inBounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return outPower(t, 2);
        case Ease::InOutQuad:
            return InOut(t, inPower(2));
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return outPower(t, 3);
        case Ease::InOutCubic:
            return InOut(t, inPower(3));
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return outPower(t, 4);
        case Ease::InOutQuart:
            return InOut(t, inPower(4));
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return outPower(t, 5);
        case Ease::InOutQuint:
            return InOut(t, inPower(5));
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - inExpo(1.0f - t);
        case Ease::InOutExpo:
            return t >= 1.0f ? 1.0f : InOut(t, inExpo);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return 1.0f - inCirc(1.0f - t);
        case Ease::InOutCirc:
            return InOut(t, inCirc);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOut(t, InElastic);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return 1.0f - inBack(1.0f - t);
        case Ease::InOutBack:
            return InOut(t, inBack);
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, inBounce);
    }
    // Reached only by a value that is none of the enumerators; it then moves linearly.
    return t;
}

}  // namespace engine

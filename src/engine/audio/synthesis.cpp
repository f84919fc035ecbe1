/*
 * Turns a recipe of layers into 16-bit samples, and checks recipes beforehand. Synthesise sizes
 * one buffer of doubles from RecipeLength, RenderLayer adds each layer into it, CloseLoop shortens
 * it for a loop, and a last pass scales and rounds. Rendering divides by frequencies, resonances
 * and cutoffs without testing them, so it relies on the ranges that ValidateRecipe enforces.
 */
#include "engine/audio/synthesis.h"

#include <fmt/format.h>
#include "engine/content/type_info.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

// ValidateFilter reports errors under these same strings, so a renamed field has to change in both
// places.
void SoundFilter::Describe(TypeInfo<SoundFilter>& type) {
    type.Field("type", &SoundFilter::type);
    type.Field("cutoff", &SoundFilter::cutoff);
    type.Field("cutoffEnd", &SoundFilter::cutoffEnd);
    type.Field("resonance", &SoundFilter::resonance);
}

void SoundLayer::Describe(TypeInfo<SoundLayer>& type) {
    type.Field("wave", &SoundLayer::wave);
    type.Field("frequency", &SoundLayer::frequency);
    type.Field("frequencyEnd", &SoundLayer::frequencyEnd);
    type.Field("volume", &SoundLayer::volume);
    type.Field("start", &SoundLayer::start);
    type.Field("length", &SoundLayer::length);
    type.Field("attack", &SoundLayer::attack);
    type.Field("decay", &SoundLayer::decay);
    type.Field("sustain", &SoundLayer::sustain);
    type.Field("release", &SoundLayer::release);
    type.Field("duty", &SoundLayer::duty);
    type.Field("holdRate", &SoundLayer::holdRate);
    type.Field("vibratoRate", &SoundLayer::vibratoRate);
    type.Field("vibratoDepth", &SoundLayer::vibratoDepth);
    type.Field("tremoloRate", &SoundLayer::tremoloRate);
    type.Field("tremoloDepth", &SoundLayer::tremoloDepth);
    type.Field("filter", &SoundLayer::filter);
}

namespace {

/// Longer recipes are taken for mistakes: they would hold megabytes of samples.
constexpr float longestSound = 30;
// Half the sample rate, 22050 Hz. Filters stop at nine tenths of it, 19845 Hz.
constexpr float nyquist = synthesisRate / 2.0f;
/// A swept filter takes new coefficients this often, in samples.
constexpr int filterStep = 32;
constexpr double tau = 2 * std::numbers::pi;

/// Checks values against their ranges, naming the field under `at`.
class RangeCheck {
public:
    RangeCheck(ReadContext& context, std::vector<std::string> at) : context(context), at(std::move(at)) {}

    void Above(std::string_view field, float value, float minimum) {
        if (!(value > minimum)) Fail(field, fmt::format("must be above {}", minimum));
    }
    void Within(std::string_view field, float value, float minimum, float maximum) {
        // Written as a negated test so that NaN, which fails both comparisons, is reported too.
        if (!(value >= minimum && value <= maximum))
            Fail(field, fmt::format("must lie between {} and {}", minimum, maximum));
    }
    void Fail(std::string_view field, const std::string& message) {
        // Works on a copy, so one checker can report several fields without their names piling up.
        // An empty field name reports the parent itself.
        auto path = at;
        if (!field.empty()) path.emplace_back(field);
        context.Fail(path, message);
    }

private:
    ReadContext& context;
    std::vector<std::string> at;
};

void ValidateFilter(const SoundFilter& filter, RangeCheck check) {
    check.Within("cutoff", filter.cutoff, 20, nyquist * 0.9f);
    if (filter.cutoffEnd) check.Within("cutoffEnd", *filter.cutoffEnd, 20, nyquist * 0.9f);
    check.Within("resonance", filter.resonance, 0.1f, 30);
}

void ValidateLayer(const SoundLayer& layer, RangeCheck check, std::vector<std::string> at,
                   ReadContext& context) {
    // The noise branch of RenderLayer never reads the frequency, so a noise layer may leave any
    // value there.
    if (layer.wave != Waveform::Noise) {
        check.Within("frequency", layer.frequency, 1, nyquist);
        if (layer.frequencyEnd) check.Within("frequencyEnd", *layer.frequencyEnd, 1, nyquist);
    }
    check.Within("volume", layer.volume, 0, 10);
    check.Within("start", layer.start, 0, longestSound);
    check.Within("length", layer.length, 0.001f, longestSound);
    check.Within("attack", layer.attack, 0, longestSound);
    check.Within("decay", layer.decay, 0, longestSound);
    check.Within("release", layer.release, 0, longestSound);
    check.Within("sustain", layer.sustain, 0, 1);
    check.Within("duty", layer.duty, 0.01f, 0.99f);
    check.Within("holdRate", layer.holdRate, 0, nyquist);
    check.Within("vibratoRate", layer.vibratoRate, 0, 100);
    check.Within("vibratoDepth", layer.vibratoDepth, 0, 24);
    check.Within("tremoloRate", layer.tremoloRate, 0, 100);
    check.Within("tremoloDepth", layer.tremoloDepth, 0, 1);
    // The envelope's stages must fit in the layer, or the release would start before the decay is
    // done. The small slack forgives float rounding when the three add up to exactly the length.
    if (layer.attack + layer.decay + layer.release > layer.length * 1.0001f)
        check.Fail("", "attack, decay and release last longer than the layer's length");
    if (layer.filter) {
        // `at` is this function's own copy, so the longer path, such as layers/0/filter, does not
        // leak to the caller.
        at.emplace_back("filter");
        ValidateFilter(*layer.filter, RangeCheck(context, at));
    }
}

/// A resonant second-order filter (the familiar cookbook forms).
class Biquad {
public:
    // Replaces the coefficients but keeps the sample history, so a sweep can retune in mid-sound
    // without a restart. At 11025 Hz, w is a quarter turn and the cosine 0. A lowpass of resonance
    // 0.707 then gets c0 = 0.293, c1 = 0.586 and d2 = 0.172, which passes a constant input at gain
    // 1.
    void Tune(FilterKind kind, double cutoff, double resonance) {
        const double w = tau * cutoff / synthesisRate;
        const double cosine = std::cos(w);
        const double alpha = std::sin(w) / (2 * resonance);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case FilterKind::Lowpass:
                b0 = (1 - cosine) / 2;
                b1 = 1 - cosine;
                b2 = b0;
                break;
            case FilterKind::Highpass:
                b0 = (1 + cosine) / 2;
                b1 = -(1 + cosine);
                b2 = b0;
                break;
            case FilterKind::Bandpass:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        c0 = b0 / a0;
        c1 = b1 / a0;
        c2 = b2 / a0;
        d1 = -2 * cosine / a0;
        d2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = c0 * x + c1 * x1 + c2 * x2 - d1 * y1 - d2 * y2;
        // The older value moves first, since x1 and y1 are overwritten right after.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    double c0 = 1, c1 = 0, c2 = 0, d1 = 0, d2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

/// Smooths the jump of a square or saw wave over one sample, so high notes do not alias.
double Blep(double phase, double step) {
    // `step` is the cycle's advance per sample. The correction is -1 just after the wrap and fades
    // to 0 one step later; before the wrap it climbs from 0 to 1. With step 0.01 and phase 0.005,
    // t is 0.5 and the result -0.25.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double Tone(Waveform wave, double phase, double step, double duty) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(tau * phase);
        case Waveform::Square: {
            // Moves the falling edge to phase 0, where Blep expects a jump. With duty 0.25, phase
            // 0.25 becomes 0, and the sample on the edge comes out as 0, midway between high and
            // low.
            double shifted = phase + 1 - duty;
            shifted -= std::floor(shifted);
            return (phase < duty ? 1.0 : -1.0) + Blep(phase, step) - Blep(shifted, step);
        }
        case Waveform::Triangle:
            // Runs from -1 at phase 0 to 1 at 0.5 and back. It has no jump, so it needs no Blep.
            return 1 - 4 * std::abs(phase - 0.5);
        case Waveform::Saw:
            return 2 * phase - 1 - Blep(phase, step);
        case Waveform::Noise:
            break;
    }
    return 0;
}

/// The envelope at `t` seconds into the layer: decays and releases ease out, as struck things do.
double Envelope(const SoundLayer& layer, double t) {
    double level = layer.sustain;
    // An attack or decay of 0 makes its test fail, so neither division sees a zero. Halfway
    // through a decay to sustain 0.5, left is 0.5 and the level 0.625.
    if (t < layer.attack) {
        level = t / layer.attack;
    } else if (t < layer.attack + layer.decay) {
        const double left = 1 - (t - layer.attack) / layer.decay;
        level = layer.sustain + (1 - layer.sustain) * left * left;
    }
    const double releaseFrom = layer.length - layer.release;
    if (layer.release > 0 && t > releaseFrom) {
        // Clamped because squaring a negative remainder would make the sound rise again. The
        // release scales the level reached so far, so it joins on without a step.
        const double left = std::max(0.0, 1 - (t - releaseFrom) / layer.release);
        level *= left * left;
    }
    return level;
}

/// Noise of its own seed: xorshift32, so each layer's noise is the same on every run.
class NoiseSource {
public:
    // Xorshift would stay at zero forever, so a zero seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1;
    }

private:
    std::uint32_t state;
};

void RenderLayer(const SoundLayer& layer, std::uint32_t seed, std::vector<double>& mix) {
    const auto first = static_cast<std::size_t>(std::lround(layer.start * synthesisRate));
    const auto count = static_cast<std::size_t>(std::lround(layer.length * synthesisRate));
    // At least 1, because the sweep exponents divide by it.
    const double samples = static_cast<double>(std::max<std::size_t>(count, 1));
    // A constant factor per sample makes the sweep even in pitch: 440 to 880 Hz passes about 622
    // Hz at the halfway point.
    const double pitchRatio =
        layer.frequencyEnd ? std::pow(*layer.frequencyEnd / layer.frequency, 1 / samples) : 1;
    const SoundFilter* filter = layer.filter ? &*layer.filter : nullptr;
    const double cutoffRatio =
        filter && filter->cutoffEnd ? std::pow(*filter->cutoffEnd / filter->cutoff, 1 / samples) : 1;

    NoiseSource noise(seed);
    Biquad biquad;
    double frequency = layer.frequency;
    double cutoff = filter ? filter->cutoff : 0;
    // holdPhase starts full so that the first sample draws a value. At a holdRate of 4410 Hz a new
    // one then follows about every ten samples.
    double phase = 0, holdPhase = 1, held = 0;
    // Start and length are rounded separately and may together overshoot the rounded total by a
    // sample, hence the second bound.
    for (std::size_t n = 0; n < count && first + n < mix.size(); ++n) {
        const double t = static_cast<double>(n) / synthesisRate;
        double value = 0;
        if (layer.wave == Waveform::Noise) {
            holdPhase += layer.holdRate / synthesisRate;
            if (layer.holdRate <= 0 || holdPhase >= 1) {
                held = noise.Next();
                holdPhase -= std::floor(holdPhase);
            }
            value = held;
        } else {
            double playing = frequency;
            // Bends a copy, leaving the sweep's own frequency alone. A depth of 12 semitones
            // swings between half and double.
            if (layer.vibratoDepth > 0)
                playing *= std::exp2(layer.vibratoDepth / 12.0 * std::sin(tau * layer.vibratoRate * t));
            // Vibrato can push a high note past half the sample rate. The cap also keeps Blep's
            // two windows from overlapping.
            const double step = std::min(playing / synthesisRate, 0.5);
            value = Tone(layer.wave, phase, step, layer.duty);
            // Adding up steps, rather than computing phase from time, keeps the wave continuous
            // while its pitch changes.
            phase += step;
            phase -= std::floor(phase);
        }
        frequency *= pitchRatio;

        if (filter) {
            // Tuning costs a sine and a cosine, so it is done once per block, while the cutoff
            // itself moves on every sample.
            if (n % filterStep == 0)
                biquad.Tune(filter->type, std::min<double>(cutoff, nyquist * 0.9), filter->resonance);
            value = biquad.Run(value);
            cutoff *= cutoffRatio;
        }
        double gain = layer.volume * Envelope(layer, t);
        if (layer.tremoloDepth > 0)
            gain *= 1 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(tau * layer.tremoloRate * t));
        mix[first + n] += value * gain;
    }
}

/// Blends the last `fade` samples into the first ones and drops them: playing on from the end
/// then runs into what followed it before, and the blend carries it back to the start.
void CloseLoop(std::vector<double>& mix, std::size_t fade) {
    // With at most half the buffer, the tail being read never overlaps the start being written.
    // For ten samples and a fade of four, sample 0 becomes old sample 6, which is what followed
    // sample 5, the new last one.
    fade = std::min(fade, mix.size() / 2);
    if (fade == 0) return;
    const std::size_t tail = mix.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // Sine and cosine weights have squares that sum to 1, which holds the loudness of
        // unrelated material steady through the blend.
        const double w = static_cast<double>(i) / static_cast<double>(fade) * std::numbers::pi / 2;
        mix[i] = mix[i] * std::sin(w) + mix[tail + i] * std::cos(w);
    }
    mix.resize(tail);
}

}  // namespace

float RecipeLength(const SoundRecipe& recipe) {
    // No layers gives 0, and Synthesise then returns an empty vector.
    float length = 0;
    for (const auto& layer : recipe.layers)
        length = std::max(length, layer.start + layer.length);
    return length;
}

void ValidateRecipe(const SoundRecipe& recipe, ReadContext& context) {
    RangeCheck check(context, context.path);
    if (recipe.layers.empty()) check.Fail("layers", "a sound needs at least one layer");
    check.Within("peak", recipe.peak, 0.01f, 1);
    check.Within("pitchJitter", recipe.pitchJitter, 0, 0.5f);
    const float length = RecipeLength(recipe);
    if (length > longestSound)
        check.Fail("layers", fmt::format("the layers last {} s, more than {} s", length, longestSound));
    // The limit matches the one in CloseLoop. A 0.2 s loop allows a fade of 0.1 s at most, so the
    // default of 0.5 is reported.
    if (recipe.loop) check.Within("loopFade", recipe.loopFade, 0, length / 2);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        auto at = context.path;
        at.emplace_back("layers");
        at.emplace_back(std::to_string(i));
        ValidateLayer(recipe.layers[i], RangeCheck(context, at), at, context);
    }
}

std::vector<std::int16_t> Synthesise(const SoundRecipe& recipe) {
    const auto total = static_cast<std::size_t>(std::lround(RecipeLength(recipe) * synthesisRate));
    std::vector<double> mix(total, 0.0);
    // The layer's index enters its seed, so noise layers differ from each other, and reordering
    // them changes the sound. The unsigned arithmetic wraps harmlessly.
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
        RenderLayer(recipe.layers[i], recipe.seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u,
                    mix);
    // Must come before the peak is measured, since blending changes the samples and drops the
    // tail.
    if (recipe.loop) CloseLoop(mix, static_cast<std::size_t>(std::lround(recipe.loopFade * synthesisRate)));

    double loudest = 0;
    for (double value : mix)
        loudest = std::max(loudest, std::abs(value));
    // A practically silent mix stays silent instead of being divided by almost nothing. With peak
    // 0.8 and a loudest value of 2, the scale is 13106.8 and that sample becomes 26214.
    const double scale = loudest > 1e-9 ? recipe.peak * 32767.0 / loudest : 0;
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(std::nearbyint(mix[i] * scale), -32767.0, 32767.0));
    return samples;
}

}  // namespace engine

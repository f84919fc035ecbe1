#pragma once
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

template <typename T>
class TypeInfo;
class ReadContext;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
BOOST_DESCRIBE_ENUM(Waveform, Sine, Square, Triangle, Saw, Noise)

enum class FilterKind { Lowpass, Highpass, Bandpass };
BOOST_DESCRIBE_ENUM(FilterKind, Lowpass, Highpass, Bandpass)

/// A resonant filter on one layer; its cutoff may sweep from `cutoff` to `cutoffEnd` over the layer.
struct SoundFilter {
    static void Describe(TypeInfo<SoundFilter>& type);

    FilterKind type = FilterKind::Lowpass;
    float cutoff = 2000;  ///< Hz
    std::optional<float> cutoffEnd;
    float resonance = 0.707f;  ///< the filter's Q
};

/// One voice of a sound recipe: an oscillator or noise, shaped by an envelope, a pitch sweep,
/// vibrato, tremolo and a filter, placed at `start` seconds into the clip for `length` seconds.
/// The envelope rises over `attack`, falls to `sustain` over `decay` and fades out over the last
/// `release` seconds of the layer.
struct SoundLayer {
    static void Describe(TypeInfo<SoundLayer>& type);

    Waveform wave = Waveform::Sine;
    float frequency = 440;              ///< Hz, of the tones
    std::optional<float> frequencyEnd;  ///< swept to, evenly in pitch, over the layer
    float volume = 1;
    float start = 0;
    float length = 0.2f;
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.05f;
    float duty = 0.5f;       ///< share of a square wave's cycle that is high
    float holdRate = 0;      ///< Hz at which noise takes a new value; 0: every sample
    float vibratoRate = 0;   ///< Hz
    float vibratoDepth = 0;  ///< semitones
    float tremoloRate = 0;   ///< Hz
    float tremoloDepth = 0;  ///< 0..1: how far the volume dips
    std::optional<SoundFilter> filter;
};

/// A whole recipe: the layers mixed, scaled so that the loudest sample is `peak`.
/// Content lists its fields as those of `AudioClip`.
struct SoundRecipe {
    std::vector<SoundLayer> layers;
    float peak = 0.8f;
    bool loop = false;
    /// For a loop: how much of the end is blended into the start, so the seam cannot be heard.
    float loopFade = 0.5f;
    std::uint32_t seed = 1;
    /// Each play draws a pitch up to this share above or below the source's.
    float pitchJitter = 0.05f;
};

/// The mono clips' rate.
inline constexpr int synthesisRate = 44100;

/// Reports every value of the recipe that cannot be synthesised, under "/layers/N/field" paths.
void ValidateRecipe(const SoundRecipe& recipe, ReadContext& context);

/// Renders a valid recipe to 16-bit samples at `synthesisRate`. The same recipe always gives the
/// same samples: noise comes from the recipe's own seed.
std::vector<std::int16_t> Synthesise(const SoundRecipe& recipe);

/// Seconds that the recipe's layers cover, before a loop's fade is taken off.
float RecipeLength(const SoundRecipe& recipe);

}  // namespace engine

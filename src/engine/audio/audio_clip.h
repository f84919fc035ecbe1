#pragma once
#include "engine/audio/synthesis.h"
#include "engine/content/asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A sound the game can play: mono 16-bit samples, synthesised when it is loaded from its recipe
/// (a file in content/sounds with "type": "AudioClip" and the recipe's fields), or given by code.
class AudioClip : public Asset, public SoundRecipe {
public:
    static void Describe(TypeInfo<AudioClip>& type);
    AudioClip();

    /// Checks the recipe and synthesises it; faults name the clip's file.
    void OnLoaded() override;

    /// Synthesises a recipe that `ValidateRecipe` accepted.
    static std::shared_ptr<AudioClip> FromRecipe(const SoundRecipe& recipe, std::string name = {});
    static std::shared_ptr<AudioClip> FromSamples(std::vector<std::int16_t> samples, int sampleRate,
                                                  std::string name = {});

    const std::string& Name() const { return name; }
    const std::vector<std::int16_t>& Samples() const { return samples; }
    int SampleRate() const { return sampleRate; }
    /// Seconds, at pitch 1.
    float Length() const;
    /// The loudest sample, 0..1; the mix uses it to foresee how loud a crowd of sounds gets.
    float LoudestSample() const { return loudest; }
    /// Tells clips apart for devices that keep a copy of the samples; never reused.
    std::uint64_t Serial() const { return serial; }

private:
    void SetSamples(std::vector<std::int16_t> newSamples, int rate);

    std::string name;  ///< for the log: the content path, or what code called it
    std::vector<std::int16_t> samples;
    int sampleRate = synthesisRate;
    float loudest = 0;
    std::uint64_t serial;
};

/// Reads and synthesises the sound at a content path ("sounds/weapons/pistol" reads
/// sounds/weapons/pistol.json), without keeping it. Faults are ContentErrors that name the file
/// and the path inside. The game loads its sounds through `Content::Load<AudioClip>`, which keeps
/// them; this is for checks and tools.
std::shared_ptr<AudioClip> ReadAudioClip(std::string_view contentPath);

}  // namespace engine

/*
 * Makes playable clips from recipe files, from recipes in memory or from finished samples. Each of
 * these routes ends in SetSamples, which replaces the samples, their rate and the loudest level
 * together so that they always agree. Recipes read from content are validated before they are
 * synthesised, and the content check at the end reads and validates the recipe files under
 * "sounds".
 */
#include "engine/audio/audio_clip.h"

#include "engine/content/content_root.h"
#include "engine/content/type_info.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace engine {

namespace {

// Atomic, so clips made on different threads still get different numbers; counting starts at 1.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

/// The recipe's fields, seen as the clip's own.
template <typename M>
M AudioClip::* Own(M SoundRecipe::* member) {
    // A pointer to an inherited member has the base class's type, SoundRecipe here, so it is cast
    // to the matching AudioClip member pointer before it is registered.
    return static_cast<M AudioClip::*>(member);
}

// Takes a path with or without its ending: "sounds/a" and "sounds/a.json" both give
// "sounds/a.json".
std::string FileOf(std::string_view contentPath) {
    std::string file(contentPath);
    if (!file.ends_with(".json")) file += ".json";
    return file;
}

}  // namespace

void AudioClip::Describe(TypeInfo<AudioClip>& type) {
    type.Field("layers", Own(&SoundRecipe::layers));
    type.Field("peak", Own(&SoundRecipe::peak));
    type.Field("loop", Own(&SoundRecipe::loop));
    type.Field("loopFade", Own(&SoundRecipe::loopFade));
    type.Field("seed", Own(&SoundRecipe::seed));
    type.Field("pitchJitter", Own(&SoundRecipe::pitchJitter));
}

AudioClip::AudioClip() : serial(NextSerial()) {}

// contentPath must be set by now: it names the file in faults and becomes the clip's name when it
// has none. The context has no issue list, so a bad recipe throws before anything is synthesised.
void AudioClip::OnLoaded() {
    ReadContext context;
    context.file = FileOf(contentPath);
    ValidateRecipe(*this, context);
    if (name.empty()) name = contentPath;
    SetSamples(Synthesise(*this), synthesisRate);
}

std::shared_ptr<AudioClip> AudioClip::FromRecipe(const SoundRecipe& recipe, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    // Assigns only the recipe part, so the new clip keeps its own serial.
    static_cast<SoundRecipe&>(*clip) = recipe;
    clip->name = std::move(name);
    clip->SetSamples(Synthesise(recipe), synthesisRate);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int sampleRate,
                                                  std::string name) {
    // Length divides by the rate, so zero must never get in.
    if (sampleRate <= 0) throw Error("a clip needs a positive sample rate");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // With no jitter AudioSystem::Play draws no random pitch, and given samples sound at the
    // source's exact pitch.
    clip->pitchJitter = 0;
    clip->SetSamples(std::move(samples), sampleRate);
    return clip;
}

void AudioClip::SetSamples(std::vector<std::int16_t> newSamples, int rate) {
    samples = std::move(newSamples);
    sampleRate = rate;
    int largest = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits. A largest
    // sample of 16384 gives about 0.5, and no samples give 0.
    for (auto sample : samples)
        largest = std::max(largest, std::abs(static_cast<int>(sample)));
    loudest = static_cast<float>(largest) / 32767.0f;
}

float AudioClip::Length() const {
    return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
}

namespace {

std::string WithoutExtension(std::string_view contentPath) {
    std::string path(contentPath);
    if (path.ends_with(".json")) path.resize(path.size() - 5);
    return path;
}

/// Reads the recipe's fields into `clip`; faults go to the context (thrown without an issue list).
void ReadRecipe(AudioClip& clip, ReadContext& context) {
    const std::string text = ReadContentText(context.file);
    nlohmann::ordered_json json;
    try {
        // The last two arguments make the parser throw on bad syntax and skip comments in the
        // file.
        json = nlohmann::ordered_json::parse(text, nullptr, true, true);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        return context.Fail(std::string("is not valid JSON: ") + error.what());
    }
    if (!json.is_object()) return context.Fail("expected an object");
    // The type may be left out; only a different one is a fault.
    if (auto type = json.find("type"); type != json.end() && *type != "AudioClip") {
        ReadContext::Scope scope(context, "type");
        return context.Fail("a sound's type is AudioClip");
    }
    ReadFields(Types::Of<AudioClip>(), &clip, json, context, {"type"});
    ValidateRecipe(clip, context);
}

}  // namespace

std::shared_ptr<AudioClip> ReadAudioClip(std::string_view contentPath) {
    auto clip = std::make_shared<AudioClip>();
    // Set before reading and OnLoaded, since both build the file name from it.
    clip->contentPath = WithoutExtension(contentPath);
    ReadContext context;
    context.file = FileOf(clip->contentPath);
    ReadRecipe(*clip, context);
    clip->OnLoaded();
    return clip;
}

ENGINE_REGISTER(AudioClip, Asset);

/// `--check-content` synthesises every sound and reports each broken one.
static ContentCheck soundCheck("sounds", [](ContentReport& report) {
    // Each file gets a fresh clip and context but shares the report's issue list, so recipe faults
    // are collected there instead of thrown.
    for (const auto& file : ListContentFiles("sounds", ".json")) {
        AudioClip clip;
        ReadContext context;
        context.file = file;
        context.issues = &report.issues;
        ReadRecipe(clip, context);
    }
});

}  // namespace engine

// Sound recipes: synthesis, loops, and the errors of broken recipe files.
#include "engine/audio/synthesis.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace engine;

// One layer with ramps of 10 ms at both ends. Fields not set here keep their defaults, and a
// length below 0.02 s would leave no room for the two ramps.
SoundLayer Tone(Waveform wave, float frequency, float length) {
    SoundLayer layer;
    layer.wave = wave;
    layer.frequency = frequency;
    layer.length = length;
    layer.attack = 0.01f;
    layer.release = 0.01f;
    return layer;
}

// Widening to int matters for -32768, whose positive counterpart does not fit into 16 bits. An
// empty list gives 0.
int Loudest(const std::vector<std::int16_t>& samples) {
    int loudest = 0;
    for (auto sample : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    return loudest;
}

/// Upward zero crossings per second within [from, to) seconds.
float CrossingRate(const std::vector<std::int16_t>& samples, float from, float to) {
    // The range must lie within the samples, as nothing here checks it. The loop starts one past
    // the first index because it looks back at the sample before.
    const auto first = static_cast<std::size_t>(from * synthesisRate);
    const auto last = static_cast<std::size_t>(to * synthesisRate);
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    // A plain wave crosses upward once per cycle, so the rate equals its frequency in hertz: 240
    // crossings in 0.8 s are 300 Hz.
    return static_cast<float>(crossings) / (to - from);
}

/// How much a signal changes from sample to sample, against its size: high for bright sounds.
float Brightness(const std::vector<std::int16_t>& samples) {
    double change = 0, size = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        change += std::abs(samples[i] - samples[i - 1]);
        size += std::abs(samples[i]);
    }
    // Dividing by the size makes the result independent of loudness, so recipes scaled to the same
    // peak can be compared. The lower bound of 1 keeps silence from dividing by zero.
    return static_cast<float>(change / std::max(size, 1.0));
}

TEST(SoundSynthesis, IsTheSameEveryTimeAndScaledToItsPeak) {
    SoundRecipe recipe;
    recipe.layers = {Tone(Waveform::Noise, 0, 0.3f), Tone(Waveform::Square, 220, 0.2f)};
    // The square starts at 0.1 s and lasts 0.2 s, so it ends together with the noise at 0.3 s, the
    // length expected below.
    recipe.layers[1].start = 0.1f;
    recipe.peak = 0.6f;
    const auto first = Synthesise(recipe);
    EXPECT_EQ(first, Synthesise(recipe));
    EXPECT_EQ(first.size(), static_cast<std::size_t>(0.3 * synthesisRate + 0.5));
    // The mix as a whole is scaled to the peak: 0.6 * 32767 is about 19660, give or take one for
    // rounding.
    EXPECT_NEAR(Loudest(first), 0.6 * 32767, 1);

    recipe.seed = 2;
    EXPECT_NE(first, Synthesise(recipe)) << "noise follows the recipe's seed";
}

TEST(SoundSynthesis, EachWaveSoundsItsPitchAndSweeps) {
    for (auto wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        SoundRecipe steady;
        // The range measured, 0.1 to 0.9 s, stays clear of the ramps at both ends of the tone.
        steady.layers = {Tone(wave, 300, 1)};
        EXPECT_NEAR(CrossingRate(Synthesise(steady), 0.1f, 0.9f), 300, 5) << static_cast<int>(wave);

        SoundRecipe swept = steady;
        // The sweep follows 300 * 4^t over the one second. A range of 0.1 s holds about 60
        // crossings at 600 Hz, so a single crossing more or less shifts the rate by 10, hence the
        // wider tolerance.
        swept.layers[0].frequencyEnd = 1200;
        const auto samples = Synthesise(swept);
        // Evenly in pitch: 300 Hz doubles to 600 by the middle and again to 1200 at the end.
        EXPECT_NEAR(CrossingRate(samples, 0.45f, 0.55f), 600, 40) << static_cast<int>(wave);
        // At 0.9 s the sweep has reached 300 * 4^0.9, about 1045 Hz, so the whole range lies above
        // 1000.
        EXPECT_GT(CrossingRate(samples, 0.9f, 0.99f), 1000) << static_cast<int>(wave);
    }
}

TEST(SoundSynthesis, FiltersShapeNoise) {
    SoundRecipe raw;
    raw.layers = {Tone(Waveform::Noise, 0, 0.5f)};
    SoundRecipe low = raw, high = raw;
    // A lowpass removes the fast changes and so lowers the brightness, while a highpass keeps
    // them. The limits are ratios between the results, not absolute figures.
    low.layers[0].filter = SoundFilter{FilterKind::Lowpass, 500};
    high.layers[0].filter = SoundFilter{FilterKind::Highpass, 6000};
    const float rawBrightness = Brightness(Synthesise(raw));
    EXPECT_LT(Brightness(Synthesise(low)), rawBrightness * 0.3f);
    EXPECT_GT(Brightness(Synthesise(high)), Brightness(Synthesise(low)) * 4);
}

TEST(SoundSynthesis, EnvelopeRisesHoldsAndFades) {
    SoundRecipe recipe;
    // A square wave stays at full size between its jumps, so the loudest sample of a short range
    // shows the envelope itself.
    SoundLayer layer = Tone(Waveform::Square, 200, 1);
    // The parts on the time line: rising until 0.2 s, falling to half by 0.4 s, holding until 0.8
    // s, then fading out until 1 s.
    layer.attack = 0.2f;
    layer.decay = 0.2f;
    layer.sustain = 0.5f;
    layer.release = 0.2f;
    recipe.layers = {layer};
    recipe.peak = 1;
    const auto samples = Synthesise(recipe);
    auto loudestWithin = [&](float from, float to) {
        // Copies the range into a list of its own for Loudest(). The end may equal the length of
        // the sound but must not pass it.
        return Loudest({samples.begin() + static_cast<std::ptrdiff_t>(from * synthesisRate),
                        samples.begin() + static_cast<std::ptrdiff_t>(to * synthesisRate)});
    };
    EXPECT_LT(loudestWithin(0, 0.05f), 32767 * 0.3);
    EXPECT_GT(loudestWithin(0.18f, 0.22f), 32767 * 0.9);
    // The range from 0.5 to 0.7 s lies wholly within the hold, so the sustain level of 0.5 shows
    // directly.
    EXPECT_NEAR(loudestWithin(0.5f, 0.7f), 32767 * 0.5, 32767 * 0.06);
    // A straight fade from 0.5 would still stand at 0.075 at 0.97 s, so this bound asks for a
    // release that drops faster than a straight line.
    EXPECT_LT(loudestWithin(0.97f, 1), 32767 * 0.05);
}

TEST(SoundSynthesis, ALoopRunsOnFromItsEndIntoItsStart) {
    SoundRecipe recipe;
    SoundLayer hum = Tone(Waveform::Sine, 101.3f, 2);  // no whole number of cycles fits
    // Without ramps the sound does not fade to zero at its ends, so a badly joined seam would show
    // as a jump.
    hum.attack = hum.release = 0;
    recipe.layers = {hum};
    recipe.loop = true;
    // The blend uses up its own length: 2 s less 0.25 s leave 1.75 s. At 101.3 Hz that is about
    // 177.3 cycles, so the ends would not meet by chance.
    recipe.loopFade = 0.25f;
    const auto samples = Synthesise(recipe);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(1.75 * synthesisRate + 0.5));
    // The step across the seam is no bigger than any other step of the wave.
    int largestStep = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    // The first sample follows the last when the loop repeats. The allowance of 2 covers rounding
    // to whole sample values.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep + 2);
}

/// A content folder of its own for broken recipes.
class RecipeFolder {
public:
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder. The old content root is stored before the body replaces it.
    RecipeFolder()
        : root(std::filesystem::temp_directory_path() / fmt::format("deadacre-sounds-{}", ::getpid())),
          previous(ContentRoot()) {
        std::filesystem::create_directories(root / "sounds");
        SetContentRoot(root);
    }
    ~RecipeFolder() {
        // The old root is put back before the folder goes, so the content root does not point at a
        // removed folder.
        SetContentRoot(previous);
        std::filesystem::remove_all(root);
    }
    // The name goes without folder and ending. Writing the same name again replaces the earlier
    // text.
    void Write(const std::string& name, const std::string& text) {
        WriteFile("sounds/" + name + ".json", text);
    }
    void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before a test reads it.
        std::ofstream(root / path) << text;
    }

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};

TEST(SoundRecipes, BrokenOnesNameTheirFileAndPath) {
    // Each row gives a recipe, the place in it that the error must name and a part of the message.
    // In the third row the ramps add up to 0.15 s in a layer of 0.1 s; in the row with start 40
    // the sound would end at 41 s, beyond 30.
    const struct {
        const char* text;
        const char* path;
        const char* message;
    } cases[] = {
        {R"({"layers": []})", "/layers", "at least one layer"},
        {R"({"layers": [{"frequency": -5}]})", "/layers/0/frequency", "between"},
        {R"({"layers": [{"length": 0.1, "attack": 0.05, "decay": 0.05, "release": 0.05}]})", "/layers/0",
         "longer than the layer"},
        {R"({"layers": [{}, {"filter": {"cutoff": 30000}}]})", "/layers/1/filter/cutoff", "between"},
        {R"({"peak": 2, "layers": [{}]})", "/peak", "between"},
        {R"({"layers": [{"colour": 3}]})", "/layers/0/colour", "unknown key"},
        {R"({"layers": [{"wave": "Squeak"}]})", "/layers/0/wave", "unknown value"},
        {R"({"layers": [{"start": 40, "length": 1}]})", "/layers", "more than 30"},
        {R"({"loop": true, "loopFade": 1, "layers": [{"length": 1}]})", "/loopFade", "between"},
        {R"({"type": "Template", "layers": [{}]})", "/type", "AudioClip"},
        {R"({"layers": [{}] // a comment is fine, a missing brace is not)", "/", "not valid JSON"},
    };
    RecipeFolder folder;
    for (const auto& [text, path, message] : cases) {
        // All rows share one file name, so the reader has to take the text from disk each time.
        folder.Write("broken", text);
        try {
            ReadAudioClip("sounds/broken");
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file, "sounds/broken.json") << text;
            // An error about the document as a whole, such as text that does not parse, may carry
            // an empty path; the table writes that as "/".
            EXPECT_EQ(error.path.empty() ? "/" : error.path, path) << text;
            EXPECT_NE(error.message.find(message), std::string::npos) << text << ": " << error.what();
        }
    }
}

TEST(SoundRecipes, TheCheckReportsEveryBrokenFile) {
    RecipeFolder folder;
    folder.Write("good", R"({"type": "AudioClip", "layers": [{"wave": "Noise"}]})");
    // Two faults in one file show that the check carries on after the first instead of stopping
    // there.
    folder.Write("two_faults", R"({"peak": 0, "layers": [{"volume": -1}]})");
    folder.Write("no_layers", R"({})");
    const auto& checks = ContentCheck::All();
    auto sounds =
        std::find_if(checks.begin(), checks.end(), [](const auto& check) { return check.first == "sounds"; });
    // The search result is used right after this, so a missing check has to end the test here.
    ASSERT_NE(sounds, checks.end());
    ContentReport report;
    sounds->second(report);
    std::vector<std::string> found;
    for (const auto& issue : report.issues)
        found.push_back(issue.file + " " + issue.path);
    // The order is part of the expectation: files by name, and within a file the peak before the
    // layers. The good file adds nothing.
    EXPECT_EQ(found,
              (std::vector<std::string>{"sounds/no_layers.json /layers", "sounds/two_faults.json /peak",
                                        "sounds/two_faults.json /layers/0/volume"}));
}

TEST(SoundRecipes, TemplatesNameTheirSoundsByPath) {
    RecipeFolder folder;
    // With no loopFade given the default applies, and the length of 1.0 s expected below means
    // that it takes 0.5 s off the 1.5 s.
    folder.Write("hum", R"({"type": "AudioClip", "loop": true, "layers": [{"length": 1.5, "release": 0}]})");
    folder.WriteFile("templates/radio.json",
                     R"({"AudioSource": {"clip": "sounds/hum", "loop": true, "volume": 0.5}})");
    // Made after the folder has become the content root, and destroyed before the folder is
    // removed.
    Application app;
    auto radio = Instantiate(*Content::LoadTemplate("templates/radio"));
    auto source = radio->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip);
    // Compares pointers, so it holds only if the template and the direct load got the very same
    // clip, not merely equal ones.
    EXPECT_EQ(source->clip, Content::Load<AudioClip>("sounds/hum")) << "synthesised once and shared";
    EXPECT_NEAR(source->clip->Length(), 1.0, 1e-3) << "1.5 s less the loop's blend";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST(SoundRecipes, EveryGameSoundSynthesises) {
    const auto files = ListContentFiles("sounds", ".json");
    // Without a minimum, an empty or misplaced sounds folder would let the loop below pass without
    // checking anything.
    ASSERT_GE(files.size(), 40u);
    int loops = 0;
    for (const auto& file : files) {
        auto clip = ReadAudioClip(file);
        EXPECT_GT(clip->Length(), 0.01f) << file;
        // The limit leaves a little room for rounding above a peak of 0.9.
        EXPECT_LE(clip->LoudestSample(), 0.91f) << file;
        if (file.starts_with("sounds/ambient/")) {
            EXPECT_TRUE(clip->loop) << file;
            EXPECT_LE(clip->LoudestSample(), 0.3f) << file << ": ambience stays quiet";
        }
        // Adds 1 for a looping clip and 0 for another.
        loops += clip->loop;
    }
    EXPECT_GE(loops, 6);
}

}  // namespace

// `--check-content` reads every clip and controller below content/clips.
#include "engine/animation/clip.h"
#include "engine/animation/controller.h"
#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "engine/content/field_codec.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr std::string_view kControllerSuffix = ".animator.json";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// "clips/humanoid/walk.json" is the clip "humanoid/walk".
std::string NameOf(std::string_view file, std::string_view suffix) {
    // Both cuts are unchecked, so the path must start with "clips/" and end in the given suffix.
    file.remove_prefix(std::string_view("clips/").size());
    file.remove_suffix(suffix.size());
    return std::string(file);
}

// Reads one file with a collecting context, so several faults of a file can reach the report. Text
// that can't be read or parsed throws instead; catching that here lets the check go on to the next
// file.
void CheckFile(const std::string& file, ContentReport& report) {
    ReadContext context;
    context.file = file;
    context.issues = &report.issues;
    try {
        const auto data = ParseContentJson(ReadContentText(file), file);
        // The longer suffix has to be tested first, because a controller's file also ends in
        // ".json": "clips/door.animator.json" is the controller "door", not a clip called
        // "door.animator".
        if (EndsWith(file, kControllerSuffix)) {
            // Read without the application's cache: each clip is checked on its own as well.
            const auto clips = [](std::string_view name) -> std::shared_ptr<const AnimationClip> {
                const std::string clipFile = ClipFile(name);
                return AnimationClip::Parse(ReadContentText(clipFile), std::string(name), clipFile);
            };
            AnimatorController::FromJson(data, NameOf(file, kControllerSuffix), context, clips);
        } else {
            AnimationClip::FromJson(data, NameOf(file, ".json"), context);
        }
    } catch (const ContentError& error) {
        report.Error(error.file, error.path, error.message);
    }
}

// The ".json" listing covers clips and controllers alike; CheckFile tells them apart.
const ContentCheck clips("clips", [](ContentReport& report) {
    for (const auto& file : ListContentFiles("clips", ".json"))
        CheckFile(file, report);
});

}  // namespace
}  // namespace engine

// `deadacre --check-content`: every content file read as what it is, every name in it resolved,
// and what the start and a stage build from the content built once, with each fault named by its
// file and the place inside it.
#include "app/demo_scene.h"
#include "app/game_app.h"
#include "app/sampler_screen.h"
#include "core/core_hooks.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/content_use.h"
#include "engine/scene/application.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace app {

namespace {

/// Runs one part of the check; what it throws is a fault of the file it names, or of the part.
template <typename Part>
void Run(engine::ContentReport& report, const std::string& what, Part&& part) {
    try {
        part();
    } catch (const engine::ContentError& error) {
        report.Error(error.file, error.path, error.message);
    } catch (const std::exception& error) {
        report.Error(what, "", error.what());
    }
}

/// A file that nothing reads could hold any fault unseen: either the game has no use for it, or
/// the check misses the part of the game that reads it.
void RefuseUnreadFiles(const std::filesystem::path& root, engine::ContentReport& report) {
    const std::set<std::string> read = engine::ContentFilesRead();
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        if (!it->is_regular_file()) continue;
        const std::string file = std::filesystem::relative(it->path(), root).generic_string();
        if (!read.contains(file))
            report.Error(file, "",
                         "nothing reads this file: no part of the game names it, or the check misses it");
    }
}

}  // namespace

int CheckContent(const Options& options) {
    engine::SetContentRoot(options.contentDir);
    // What it prints is its findings and its verdict; an error that the log hears meanwhile is a
    // fault like the others, a warning a finding, and the rest of the log no concern of it.
    engine::Log::SetOutput(false);
    engine::ContentReport report;
    std::vector<std::string> warnings;
    auto listening = engine::Log::Listen([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            report.Error(report.building.empty() ? "(the log)" : report.building, "", std::string(line));
        else if (level == engine::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    engine::Application app;
    game::InstallCoreHooks();
    // Every template and asset first, each with all its faults: the parts after it find them read,
    // and one broken template keeps none of them from the rest of their work.
    engine::Content::CheckAll(report);
    for (const auto& [name, check] : engine::ContentCheck::All())
        Run(report, name, [&] { check(report); });
    engine::FixedContent::CheckAll(report);
    // What the start builds from the content is built here as the start builds it, so that a sound
    // check means a sound start.
    Run(report, "the interface sampler", [&] { BuildSamplerScreen(app.ActiveScene()); });
    Run(report, "the stage's scenery", [&] { BuildDemoScene(app.ActiveScene()); });
    // Which classes content names is known only once all of the above has been read.
    engine::NoteContentClassUses(report);
    // A fault can keep the check from the files that only the broken one leads to (a world list
    // that cannot be read hides its stage scripts), so unread files are told only of sound content.
    if (report.issues.empty())
        RefuseUnreadFiles(options.contentDir, report);
    else
        report.notes.push_back("files that nothing reads are looked for once these faults are mended");
    listening.Stop();
    engine::Log::SetOutput(true);

    for (const auto& note : report.notes)
        std::printf("note: %s\n", note.c_str());
    for (const auto& warning : warnings)
        std::printf("warning: %s\n", warning.c_str());
    // Two parts that read the same file report its fault once.
    std::set<std::string> told;
    for (const auto& issue : report.issues)
        if (told.insert(issue.Text()).second) std::fprintf(stderr, "%s\n", issue.Text().c_str());
    if (!told.empty()) {
        std::fprintf(stderr, "deadacre: %zu faults in the content at %s\n", told.size(),
                     options.contentDir.c_str());
        return 1;
    }
    std::printf("deadacre: the content at %s is sound\n", options.contentDir.c_str());
    return 0;
}

}  // namespace app

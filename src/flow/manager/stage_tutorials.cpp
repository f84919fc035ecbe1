/*
 * Starts the tutorials a stage script lists by asking one shared finder for a routine per name and
 * running it on the manager; SetFinder must therefore come before Start.
 */
#include "flow/manager/stage_tutorials.h"

#include "core/util.h"
#include "engine/base/log.h"
#include "flow/manager/game_manager.h"

namespace game {

namespace {

// Installed once at start-up, before any application runs, and the same for all of them.
StageTutorials::Finder& TheFinder() {
    // Built on first use, so it exists whenever SetFinder is called.
    static StageTutorials::Finder finder;
    return finder;
}

}  // namespace

void StageTutorials::SetFinder(Finder finder) {
    TheFinder() = std::move(finder);
}

void StageTutorials::Start(GameManager& manager, const nlohmann::ordered_json& script) {
    auto list = script.find("tutorials");
    if (list == script.end() || !list->is_array()) return;
    try {
        for (const auto& entry : *list) {
            // An entry that is no string is looked up under an empty name.
            const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
            std::optional<engine::Routine> routine;
            if (TheFinder()) routine = TheFinder()(manager, name);
            if (!routine) {
                Util::Panic("Tutorial '" + name + "' doesn't exist!");
                continue;
            }
            engine::LogInfo("Tutorial '{}' starting", name);
            manager.StartRoutine(std::move(*routine));
        }
    } catch (const std::exception& error) {
        // An exception ends the list here, but tutorials already started keep running.
        engine::LogError("Error starting tutorials: {}", error.what());
    }
}

}  // namespace game

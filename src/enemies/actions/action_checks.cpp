// What `--check-content` asks of the enemies' actions: the ones that do their work frame by frame
// after they start (the waves, a bolt line, the fire spin and the rush) need a duration above 0,
// since an action of duration 0 completes at once and would never fire, strike, spin or run.
#include "enemies/actions/boss_moves.h"
#include "enemies/actions/charge_actions.h"
#include "enemies/actions/projectile_actions.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace game {
namespace {

/// What the action does frame by frame, or null when it works without a duration.
const char* WorkOverTime(const ActorAction& action) {
    if (dynamic_cast<const ProjectileWaveAction*>(&action)) return "its waves are fired";
    if (dynamic_cast<const BoltLineAction*>(&action)) return "its bolts fall";
    if (dynamic_cast<const GolfFireSpin*>(&action)) return "its leap and pulses run";
    if (dynamic_cast<const BullRush*>(&action)) return "its run goes on";
    return nullptr;
}

void CheckActionDurations(engine::ContentReport& report) {
    for (const std::string& file : engine::ListContentFiles("data/actions", ".json")) {
        const std::string path = file.substr(0, file.size() - 5);
        try {
            const auto action = std::dynamic_pointer_cast<ActorAction>(engine::Content::Load(path));
            if (!action || action->DefaultDuration > 0) continue;
            if (const char* work = WorkOverTime(*action))
                report.Error(file, "/DefaultDuration",
                             fmt::format("needs a duration above 0: {} only while the action lasts", work));
        } catch (const engine::ContentError& error) {
            report.Error(error.file, error.path, error.what());
        }
    }
}

const engine::ContentCheck actionDurationsCheck("enemy action durations", CheckActionDurations);

}  // namespace
}  // namespace game

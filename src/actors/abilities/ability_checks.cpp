// What `--check-content` asks of the abilities: each one's animation lands its work before the
// ability ends. An ability copy forgets its character when it ends, so a cusp or a delayed blast
// that comes later does nothing. A decoy, the dash's or a turret's, needs a time to stand: without
// one it dies at its first update.
#include "actors/abilities/cone_attacks.h"
#include "actors/abilities/dashes.h"
#include "actors/abilities/player_ability.h"
#include "actors/abilities/spawn_abilities.h"
#include "engine/animation/clip.h"
#include "engine/animation/controller.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace game {
namespace {

/// The controller that every playable character animates with.
constexpr std::string_view CharacterController = "humanoid";
/// The clip event that lands an ability's work.
constexpr std::string_view CuspEvent = "ActionTrigger";

/// The times of the cusps of the state's clip at its own speed, or nothing without the state.
std::optional<std::vector<float>> CuspTimes(const engine::AnimatorController& controller,
                                            const std::string& state) {
    for (const auto& layer : controller.layers)
        for (const auto& candidate : layer.states) {
            if (candidate.name != state) continue;
            std::vector<float> times;
            if (candidate.clip)
                for (const auto& event : candidate.clip->events)
                    if (event.name == CuspEvent)
                        times.push_back(candidate.speed > 0 ? event.time / candidate.speed : 0);
            return times;
        }
    return std::nullopt;
}

/// The time after the last cusp in which the ability still works on its character.
float WorkAfterLastCusp(const PlayerAbility& ability) {
    if (const auto* cone = dynamic_cast<const ConeAttack*>(&ability)) return cone->LastBlastDelay();
    return 0;
}

void CheckAbilityTimings(engine::ContentReport& report) {
    const auto controller = engine::AnimatorController::Load(CharacterController);
    if (!controller) return;
    for (const std::string& file : engine::ListContentFiles("data/abilities", ".json")) {
        const std::string path = file.substr(0, file.size() - 5);
        try {
            auto ability = std::dynamic_pointer_cast<PlayerAbility>(engine::Content::Load(path));
            if (!ability || ability->AnimationName.empty()) continue;
            const auto cusps = CuspTimes(*controller, "ACTION_" + ability->AnimationName);
            if (!cusps) {
                report.Error(file, "/AnimationName",
                             fmt::format("the characters have no state ACTION_{}", ability->AnimationName));
                continue;
            }
            const std::size_t wanted = dynamic_cast<const BackDash*>(ability.get()) ? 2 : 1;
            if (cusps->size() != wanted) {
                report.Error(file, "/AnimationName",
                             fmt::format("ACTION_{} has {} cusps ({}), the ability needs {}",
                                         ability->AnimationName, cusps->size(), CuspEvent, wanted));
                continue;
            }
            const float lastWork = cusps->back() + WorkAfterLastCusp(*ability);
            if (ability->DefaultDuration <= lastWork)
                report.Error(file, "/DefaultDuration",
                             fmt::format("{} s ends before the ability's work at {} s",
                                         ability->DefaultDuration, lastWork));
        } catch (const engine::ContentError& error) {
            report.Error(error.file, error.path, error.what());
        }
    }
}

/// The field that lacks the time a decoy of the ability stands, or nothing when it has one.
std::optional<std::string> DecoyWithoutTime(const PlayerAbility& ability) {
    if (const auto* decoy = dynamic_cast<const DecoyDash*>(&ability);
        decoy && decoy->duration.value_or(0) <= 0)
        return "/duration";
    if (const auto* turret = dynamic_cast<const SpawnTurret*>(&ability);
        turret && turret->turretTaunt && turret->lifetimeOverride <= 0)
        return "/lifetimeOverride";
    return std::nullopt;
}

void CheckDecoyLifetimes(engine::ContentReport& report) {
    for (const std::string& file : engine::ListContentFiles("data/abilities", ".json")) {
        try {
            auto ability = std::dynamic_pointer_cast<PlayerAbility>(
                engine::Content::Load(file.substr(0, file.size() - 5)));
            if (!ability) continue;
            if (const auto field = DecoyWithoutTime(*ability))
                report.Error(file, *field, "needs a time above 0: the decoy would die at its first update");
        } catch (const engine::ContentError&) {
            // The timings' check reports a file that does not read.
        }
    }
}

const engine::ContentCheck abilityTimingsCheck("ability timings", CheckAbilityTimings);
const engine::ContentCheck decoyLifetimesCheck("decoy lifetimes", CheckDecoyLifetimes);

}  // namespace
}  // namespace game

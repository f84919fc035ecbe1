// The content check's rules for effects that only work with a duration (a slide, periodic props, the
// decoy an impact leaves), and for effects that have no rows of their own to show on an equipment
// item.
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "effects/actor_effect.h"
#include "effects/auras/aura_effects.h"
#include "effects/hits/hit_effects.h"
#include "effects/powerups/powerup.h"
#include "effects/spawning/spawn_effects.h"
#include "effects/stats/stat_effects.h"
#include "effects/stats/stats_effect.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"

#include <fmt/format.h>

namespace game {
namespace {

/// Why the effect cannot run without a timed duration, or null when it can.
const char* NeedsDuration(const ActorEffect& effect) {
    // A slide ends by its own rules, but only a timed effect is updated at all.
    if (dynamic_cast<const LandSlideEffect*>(&effect)) return "a slide is updated only while it is timed";
    if (const auto* props = dynamic_cast<const SpawnPropsEffect*>(&effect); props && props->periodicSpawning)
        return "periodic props are spawned only while the effect is timed";
    return nullptr;
}

std::shared_ptr<ActorEffect> EffectAt(const std::string& path) {
    if (path.empty() || !engine::Content::Exists(path)) return nullptr;
    return std::dynamic_pointer_cast<ActorEffect>(engine::Content::Load(path));
}

void CheckEffectDurations(engine::ContentReport& report) {
    for (const std::string& file : engine::ListContentFiles("data/effects", ".json")) {
        const std::string path = file.substr(0, file.size() - 5);
        try {
            const auto effect = EffectAt(path);
            if (const auto* taunt = dynamic_cast<const TauntOnImpactEffect*>(effect.get());
                taunt && taunt->durationMax <= 0)
                report.Error(file, "/durationMax",
                             "needs a duration above 0: the decoy it leaves would die at its first update");
            if (!effect || effect->DefaultDuration > 0) continue;
            if (const char* why = NeedsDuration(*effect))
                report.Error(file, "/DefaultDuration", fmt::format("needs a duration above 0: {}", why));
        } catch (const engine::ContentError& error) {
            report.Error(error.file, error.path, error.what());
        }
    }
    const auto& powerups = PowerupIndex::Instance().powerups;
    for (const auto& powerup : powerups) {
        if (!powerup || !powerup->actorEffect) continue;
        const char* why = NeedsDuration(*powerup->actorEffect);
        const bool timed = powerup->inheritDuration ? powerup->actorEffect->DefaultDuration > 0
                                                    : powerup->defaultDuration > 0;
        if (!why || timed) continue;
        const std::string file =
            (powerup->contentPath.empty() ? "data/powerups" : powerup->contentPath) + ".json";
        report.Error(file, powerup->inheritDuration ? "/actorEffect/DefaultDuration" : "/defaultDuration",
                     fmt::format("needs a duration above 0: {}", why));
    }
}

/// Effects whose rows on an item would only be a placeholder: they belong to perks and talents.
bool ShowsPlaceholder(const ActorEffect& effect) {
    return dynamic_cast<const StatsEffect*>(&effect) || dynamic_cast<const WeaponStatsEffect*>(&effect) ||
           dynamic_cast<const PushbacksIncreaseEffect*>(&effect);
}

void CheckEquipmentRows(engine::ContentReport& report) {
    size_t passive = 0;
    for (const auto& item : DataManager::Instance().Equipment().ItemList) {
        const auto* worn = dynamic_cast<const PassiveEquipment*>(item.get());
        if (!worn) continue;
        const size_t at = passive++;
        auto check = [&](const std::vector<std::string>& paths, const char* key) {
            for (size_t i = 0; i < paths.size(); ++i)
                try {
                    const auto effect = EffectAt(paths[i]);
                    if (effect && ShowsPlaceholder(*effect))
                        report.Error("data/equipment.json", fmt::format("/passives/{}/{}/{}", at, key, i),
                                     "'" + paths[i] +
                                         "' has no rows to show on an item; give it to a perk or a talent");
                } catch (const engine::ContentError&) {
                    // The equipment effects' own check reports a broken file.
                }
        };
        check(worn->fixedEffects, "fixedEffects");
        check(worn->scalableEffects, "scalableEffects");
    }
}

const engine::ContentCheck effectDurationsCheck("effect durations", CheckEffectDurations);
const engine::ContentCheck equipmentRowsCheck("equipment rows", CheckEquipmentRows);

}  // namespace
}  // namespace game

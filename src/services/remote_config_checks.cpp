// What `--check-content` finds against the remote defaults that hold before any account exists:
// each world holds the onboarding variant they select, and their starting weapon exists.
#include "core/data/data_manager.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "services/remote_config.h"

#include <fmt/format.h>

namespace game {
namespace {

void CheckOnboardingVariants(engine::ContentReport& report) {
    std::unique_ptr<DataManager> data;
    try {
        std::vector<engine::ContentIssue> ignored;  // the data check reports them
        data = DataManager::LoadFromContent(&ignored);
    } catch (const engine::Error&) {
        return;  // the data check reports it
    }
    // Every per-variant list holds the variant that the remote default selects before any account.
    int32_t variant = 0;
    std::string startingWeapon = "shotgun";
    try {
        variant = RemoteConfig::GetInt("onboarding", true);
        startingWeapon = RemoteConfig::GetString("startingWeapon", true);
    } catch (const std::exception& error) {
        report.Error("data/worlds.json", "",
                     std::string("the remote defaults could not be read: ") + error.what());
    }
    for (size_t i = 0; i < data->Worlds().worlds.size(); ++i) {
        const auto& world = *data->Worlds().worlds[i];
        std::string at = "/worlds/" + std::to_string(i);
        auto variantRule = [&](const char* field, const auto& list, bool required) {
            if (required && static_cast<int32_t>(list.size()) <= variant)
                report.Error("data/worlds.json", at + "/" + field,
                             fmt::format("needs an entry for onboarding variant {}", variant));
        };
        variantRule("BaseStageCount", world.BaseStageCount, true);
        bool graphs = !world.HomeBase;
        variantRule("StageGeneration", world.StageGeneration, graphs);
        variantRule("EnemySpawning", world.EnemySpawning, graphs);
        variantRule("BossSpawning", world.BossSpawning, graphs);
        variantRule("CurrencyDrops", world.CurrencyDrops, graphs);
        variantRule("LootGeneration", world.LootGeneration, graphs);
        variantRule("WeaponsGeneration", world.WeaponsGeneration, graphs);
    }

    bool known = false;
    for (const auto& weapon : data->Weapons().ItemList)
        known = known || weapon->uniqueTag == startingWeapon;
    if (!known)
        report.Error("data/equipment.json", "/weaponTemplates",
                     "the starting weapon '" + startingWeapon + "' is missing");
}

const engine::ContentCheck onboardingCheck("onboarding variants", CheckOnboardingVariants);

}  // namespace
}  // namespace game

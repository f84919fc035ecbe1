#pragma once
#include "account/gifts/meta_chest.h"
#include "engine/scene/object.h"
#include "levelgen/generation_task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace game {

class BossController;
class BossEffect;
class DifficultyScaling;
class FastRandom;
class KitDescriptor;
class LevelTile;

/// Places a stage's bosses while it is generated: the world's end boss on its last stage, and the
/// regular bosses whose number, kinds and boss effects the world's boss graph gives at the stage.
/// Every draw is the generator's seeded one, in a fixed order, so one seed gives the same bosses.
class BossSpawnerTask : public IMonsterSpawner {
public:
    int32_t Priority() const override { return 100; }
    std::string Name() const override { return "Boss spawner"; }
    void Perform(RoomGenerator& gen) override;

    /// Makes a boss at `position`: the given template, else one of the kit's bosses, turned at
    /// random, with its health for the stage and its boss effects (drawn when none are given; an
    /// end boss gets none). `customHealth` above 0 replaces a regular boss's health, scaled by the
    /// difficulty.
    static engine::Ref<BossController> GenerateBoss(RoomGenerator& gen, FastRandom& rnd, glm::vec3 position,
                                                    int32_t stage, int32_t world,
                                                    const std::shared_ptr<engine::Template>& specificTemplate,
                                                    bool endBoss,
                                                    const std::vector<std::shared_ptr<BossEffect>>* effects,
                                                    int32_t customHealth);
    /// 30 for each stage beyond the fifth and 40 for each progression index above 0.
    static int32_t GetBossHealthBoostFor(int32_t stage, int32_t world);
    /// The kit's boss of the graph's kind, or none when the kind names no boss of the list, so that
    /// `GenerateBoss` picks one itself.
    static std::shared_ptr<engine::Template> BossOfKind(
        const std::vector<std::shared_ptr<engine::Template>>& bosses, int32_t kind);

private:
    void SpawnEndBoss(RoomGenerator& gen);
    int32_t SpawnRegularBosses(RoomGenerator& gen);
};

/// Places one given boss, at full health and without boss effects, where a stage enricher asks:
/// on a tile's big spawn spot, or at a point. The boss is not handed to the generator's zombies:
/// whoever asks for it hears of it through the callback and keeps it where the stage needs it.
class SingleBossSpawner : public IMonsterSpawner {
public:
    using SpawnCallback = std::function<void(BossController&)>;
    SingleBossSpawner(LevelTile* targetTile, std::shared_ptr<engine::Template> specificTemplate,
                      std::string itemToDrop, SpawnCallback callback, bool dropChest,
                      std::optional<MetaChest> specificChest, MetaChest::ChestType chestRarity);
    SingleBossSpawner(glm::vec3 targetPosition, std::shared_ptr<engine::Template> specificTemplate,
                      std::string itemToDrop, SpawnCallback callback, bool dropChest,
                      std::optional<MetaChest> specificChest, MetaChest::ChestType chestRarity);

    int32_t Priority() const override { return 110; }
    std::string Name() const override { return "Special boss spawner"; }
    void Perform(RoomGenerator& gen) override;

private:
    LevelTile* targetTile = nullptr;
    glm::vec3 targetPosition{0};
    std::shared_ptr<engine::Template> specificTemplate;
    std::string itemToDrop;
    SpawnCallback callback;
    bool dropChest = false;
    std::optional<MetaChest> specificChest;
    MetaChest::ChestType chestRarity = MetaChest::ChestType::Common;
};

}  // namespace game

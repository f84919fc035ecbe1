#pragma once
#include "engine/scene/object.h"
#include "levelgen/generation_task.h"

#include <cstdint>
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

}  // namespace game

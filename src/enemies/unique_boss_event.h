#pragma once
#include "account/gifts/meta_chest.h"
#include "core/data/special_events.h"
#include "levelgen/generation_task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace game {

class BossController;
class DifficultyScaling;

/// A special event that puts one extra, named boss with rewards of its own into one stage of each
/// world it affects: a stage in the second half of the world, drawn when the event is scheduled.
/// The boss's death completes the event.
class UniqueBossEvent : public SpecialEventTemplate {
public:
    static void Describe(engine::TypeInfo<UniqueBossEvent>& type);

    /// The key under which an instance keeps a world's chosen stage.
    static std::string StageKey(const std::string& worldTag) { return worldTag + "_stage"; }

    /// Whether the occurrence runs and chose this stage of that world for its boss.
    static bool WantsStage(const SpecialEventInstance& instance, const std::string& worldTag, int32_t stage);

    void FillInData(SpecialEventInstance& instance) const override;
    void OnStageGeneration(SpecialEventInstance& instance, UserAccount& account, PlaySession& session,
                           RoomGenerator& gen) const override;
    /// The boss's template in the actor index, or none.
    std::shared_ptr<engine::Template> Boss() const;

    /// The unique tag of the boss in the actor index.
    std::string BossTemplate;
    /// Fixed rewards before the difficulty's percentage; a negative count keeps the boss's own.
    int32_t DukatCount = -1;
    int32_t GemCount = -1;
    std::vector<std::string> PossibleItems;
    /// One of these becomes the boss's gift.
    std::vector<GiftItem> PossibleGifts;
    std::vector<MetaChest::ChestType> PossibleChests;
};

/// Places the event's boss on a free big spawn spot in the second half of the main path and binds
/// it to the event's occurrence.
class BossGeneratorTask : public IStageGenerationTask {
public:
    BossGeneratorTask(std::shared_ptr<const UniqueBossEvent> parentEvent,
                      const SpecialEventInstance& eventInstance,
                      std::shared_ptr<engine::Template> bossTemplate);

    int32_t Priority() const override { return 900; }
    std::string Name() const override { return "Special event boss"; }
    void Perform(RoomGenerator& gen) override;
    /// The event's rewards on a placed boss, by the run's difficulty.
    void GiveRewards(BossController& boss, const DifficultyScaling& difficulty, RoomGenerator& gen) const;

private:
    std::shared_ptr<const UniqueBossEvent> parentEvent;
    std::shared_ptr<SpecialEventInstance> eventInstance;
    std::shared_ptr<engine::Template> bossTemplate;
};

}  // namespace game

/*
 * Places an event's boss in one chosen stage of each world the event affects. FillInData draws the
 * stage for each world and stores it in the event instance, where WantsStage later looks it up
 * under the same key. When a matching stage is generated, OnStageGeneration queues a task that
 * finds a spot on the path, builds the boss, ties it to the event and sets its rewards. A content
 * check separately verifies that each such event names a real boss.
 */
#include "enemies/unique_boss_event.h"

#include "actors/core/actor_index.h"
#include "core/data/content_codecs.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_effects.h"
#include "enemies/boss_spawner_task.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "flow/session/current_run.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <algorithm>

namespace game {
namespace {

/// A unique boss event names a boss of the actor index.
void CheckEventBosses(engine::ContentReport& report) {
    std::unique_ptr<DataManager> data;
    try {
        data = DataManager::LoadFromContent();
    } catch (const engine::Error&) {
        return;  // the data check reports it
    }
    // Other kinds of special event share this list and are passed over.
    for (const auto& event : data->EventIndex().ItemList) {
        const auto* unique = dynamic_cast<const UniqueBossEvent*>(event.get());
        if (!unique) continue;
        const auto boss = unique->Boss();
        // An actor that exists is not enough: its root must carry a BossController.
        if (!boss || !boss->root || !boss->root->GetComponent<BossController>())
            report.Error(unique->contentPath + ".json", "/BossTemplate",
                         "'" + unique->BossTemplate + "' names no boss of the actor index");
    }
}
// Nothing calls the check by name; constructing this object at program start is what hands it
// over.
const engine::ContentCheck eventBossesCheck("special event bosses", CheckEventBosses);

}  // namespace

void UniqueBossEvent::Describe(engine::TypeInfo<UniqueBossEvent>& type) {
    using T = UniqueBossEvent;
    GAME_FIELD(BossTemplate).Required();
    GAME_FIELD(DukatCount);
    GAME_FIELD(GemCount);
    GAME_FIELD(PossibleItems);
    GAME_FIELD(PossibleGifts);
    GAME_FIELD(PossibleChests);
}
ENGINE_REGISTER(UniqueBossEvent, SpecialEventTemplate);

std::shared_ptr<engine::Template> UniqueBossEvent::Boss() const {
    // An empty tag gives null without asking the index.
    return BossTemplate.empty() ? nullptr : ActorIndex::Instance().GetActor(BossTemplate);
}

void UniqueBossEvent::FillInData(SpecialEventInstance& instance) const {
    auto& worlds = DataManager::Instance().Worlds();
    for (const std::string& tag : instance.AffectedWorlds) {
        // A world the game no longer has gets no stage.
        const auto* found = worlds.AllWorlds().Find(tag);
        const WorldDescriptor* world = found ? found->get() : nullptr;
        if (!world) {
            engine::LogWarning("The special event '{}' names the unknown world '{}'", Tag, tag);
            continue;
        }
        int32_t n = 0;
        try {
            // A failure here costs only this world its stage; the loop goes on with the others.
            n = world->StageCount();
        } catch (const engine::Error& error) {
            engine::LogWarning("The special event '{}' skips the world '{}': {}", Tag, tag, error.what());
            continue;
        }
        const int32_t low = n / 2;
        // The draw is from the later half of the world. Five stages give the bounds 2 and 5, a
        // single stage gives 0 and 1. The max keeps the upper bound above the lower one even when
        // n is 0.
        const int32_t stage = Util::EngineRange(low, std::max(n, low + 1));
        // WantsStage must build the same key. Filling in again overwrites the stage chosen before.
        instance.IntegerData[StageKey(tag)] = stage;
        engine::LogInfo("The special event '{}' chose stage {} of {}", Tag, stage, tag);
    }
}

bool UniqueBossEvent::WantsStage(const SpecialEventInstance& instance, const std::string& worldTag,
                                 int32_t stage) {
    if (!instance.IsOngoing()) return false;
    const auto chosen = instance.IntegerData.find(StageKey(worldTag));
    // A world that FillInData skipped has no entry, so it matches no stage. Using find also keeps
    // this test from adding one.
    return chosen != instance.IntegerData.end() && chosen->second == stage;
}

void UniqueBossEvent::OnStageGeneration(SpecialEventInstance& instance, UserAccount&, PlaySession&,
                                        RoomGenerator& gen) const {
    if (!gen.RootWorld() || !WantsStage(instance, gen.RootWorld()->Tag, gen.StageID())) return;
    // The task runs later and needs shared ownership of the event, which the instance's pointer
    // provides and a bare this would not.
    auto self = std::dynamic_pointer_cast<const UniqueBossEvent>(instance.EventTemplate());
    if (!self) return;
    gen.PushTask(std::make_unique<BossGeneratorTask>(self, instance, Boss()));
}

// The task copies the event instance into a shared one of its own. The boss can hold on to that
// copy after the task is gone, and it does not follow later changes to the original.
BossGeneratorTask::BossGeneratorTask(std::shared_ptr<const UniqueBossEvent> parentEvent,
                                     const SpecialEventInstance& eventInstance,
                                     std::shared_ptr<engine::Template> bossTemplate)
    : parentEvent(std::move(parentEvent)),
      eventInstance(std::make_shared<SpecialEventInstance>(eventInstance)),
      bossTemplate(std::move(bossTemplate)) {}

void BossGeneratorTask::Perform(RoomGenerator& gen) {
    auto hasBigSpot = [](const LevelTile* tile) {
        return tile && tile->TileObject && tile->TileObject->BigSpawnSpotsCount() > 0;
    };
    const int32_t half = gen.PathLength() / 2;
    std::vector<LevelTile*> candidates;
    // Only tiles from the middle of the path onwards qualify: with a path length of 9, half is 4
    // and step 3 is too early.
    for (LevelTile* tile : gen.VisibleEnemyFillQueue)
        if (hasBigSpot(tile) && tile->PathStepID >= half) candidates.push_back(tile);
    Util::Shuffle(candidates, Util::SharedRandom());
    // After the shuffle, the first match is a random candidate.
    auto found = std::ranges::find_if(candidates, hasBigSpot);
    if (found == candidates.end()) {
        engine::LogWarning("No place to put the special actor!");
        // The stage is still generated, just without the event's boss.
        return;
    }
    FastRandom rnd;
    const std::vector<std::shared_ptr<BossEffect>> noEffects;
    // The spot is taken from the tile here, not just read, so the call has an effect on the tile.
    auto boss =
        BossSpawnerTask::GenerateBoss(gen, rnd, (*found)->TileObject->TakeBigSpawnSpot(), gen.StageID(),
                                      gen.WorldID(), bossTemplate, false, &noEffects, 0);
    if (!boss) return;
    boss->UpdateTiling(false);
    if (auto controller = boss->Owner().GetComponent<engine::CharacterController>())
        controller->SetEnabled(true);
    // The event and the rewards are set before AddZombie, so the generator receives a finished
    // boss.
    boss->BoundEvent = eventInstance;

    const PlaySession* session = CurrentRun::Get();
    // Without a current run the scaling comes from the generator's own difficulty.
    GiveRewards(*boss, session ? session->Difficulty : DifficultyScaling::LevelClamped(gen.DifficultyID()),
                gen);
    gen.AddZombie(boss, true);
    engine::LogInfo("Special actor '{}' generated",
                    boss->DisplayedName().empty() ? boss->uiName : boss->DisplayedName());
}

void BossGeneratorTask::GiveRewards(BossController& boss, const DifficultyScaling& difficulty,
                                    RoomGenerator& gen) const {
    // A negative count leaves the boss's own dukats unchanged, while 0 is a real value that
    // replaces them.
    if (parentEvent->DukatCount >= 0)
        boss.dukatsFixedReward = Util::CeilPercent(parentEvent->DukatCount, difficulty.Dukat);
    // Gems differ from dukats: with a negative count the boss's own positive gem reward is still
    // scaled by difficulty.
    if (parentEvent->GemCount >= 0)
        boss.gemsFixedReward = Util::CeilPercent(parentEvent->GemCount, difficulty.Gem);
    else if (boss.gemsFixedReward > 0)
        boss.gemsFixedReward = Util::CeilPercent(boss.gemsFixedReward, difficulty.Gem);
    // For items, chests and gifts alike, one random entry replaces the boss's whole list, and an
    // empty list in the event leaves the boss's own in place.
    if (!parentEvent->PossibleItems.empty())
        boss.itemFixedReward = {Util::PickAtRandom(parentEvent->PossibleItems)};
    if (!parentEvent->PossibleChests.empty())
        boss.chestFixedReward = {gen.GenerateStageChest(Util::PickAtRandom(parentEvent->PossibleChests))};
    if (!parentEvent->PossibleGifts.empty()) boss.gifts = {Util::PickAtRandom(parentEvent->PossibleGifts)};
}

}  // namespace game

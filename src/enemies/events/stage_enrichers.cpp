// The enrichers that put stage events into generated stages, and the generation tasks they push.
#include "enemies/events/stage_enrichers.h"

#include "core/currency.h"
#include "core/fast_random.h"
#include "effects/powerups/powerup.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_spawner_task.h"
#include "enemies/events/event_kinds.h"
#include "enemies/events/stage_objectives.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/level/stage_event.h"
#include "flow/session/play_session.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "levelgen/tile_postprocessors.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// The name is used in warnings alone, so an enricher without an event still gives a printable word
// instead of reading a null handle.
std::string EventName(const AStageEnricher& enricher) {
    auto event = enricher.StageEvent();
    return event ? event->Owner().name : std::string("none");
}

/// Places the enricher's event on a tile, copying it, with a trigger that goes when it is used.
engine::Ref<AStageEvent> PlaceEvent(const AStageEnricher& enricher, LevelTile& tile) {
    // CreateOnTile empties this handle first and fills it with the copy, so an empty result means
    // that the tile had no TileObject, the enricher had no event, or the copy held no event. The
    // two flags ask for a copy and for a trigger that destroys itself.
    engine::Ref<AStageEvent> generated;
    StageEventTrigger::CreateOnTile(tile, enricher.StageEvent(), generated, true, true);
    return generated;
}

// Holds its own copy of the overrides, because the task runs after the hook that pushed it has
// returned.
class StageGraphOverrideSetter : public IPathGenerator {
public:
    explicit StageGraphOverrideSetter(std::vector<StageGraphOverride> overrides)
        : overrides(std::move(overrides)) {}
    int32_t Priority() const override { return 150; }
    std::string Name() const override { return "Stage graph override setter"; }
    void Perform(RoomGenerator& gen) override {
        for (const auto& entry : overrides) {
            // An entry without a key is passed over before the draw, so it uses up no random
            // number.
            if (entry.Key.empty()) continue;
            // Next leaves out its upper bound, hence the + 1: a Range of (2, 5) calls Next(2, 6)
            // and yields 2 to 5. Without a Randomizer the fixed Value is used, even when UseRange
            // is set.
            const int32_t value = entry.UseRange && gen.Randomizer
                                      ? gen.Randomizer->Next(entry.Range.x, entry.Range.y + 1)
                                      : entry.Value;
            gen.PutStageGraphOverride(entry.Key, value);
        }
    }
    std::vector<StageGraphOverride> overrides;
};

// Stops nothing itself: it leaves a flag among the stage's script values for the code that spawns
// to read.
class SpawningDisabler : public IPathPostProcessor {
public:
    int32_t Priority() const override { return 100; }
    std::string Name() const override { return "Spawning disabler"; }
    void Perform(RoomGenerator& gen) override { gen.SetStageScriptValue("disableSpawning", true); }
};

class StageCheckpointOverrideSetter : public IStageGenerationTask {
public:
    int32_t Priority() const override { return 10; }
    std::string Name() const override { return "Stage checkpoint override setter"; }
    void Perform(RoomGenerator&) override {
        // Generation can run without a current run, and then there is no checkpoint to force.
        if (PlaySession* run = CurrentRun::Get()) run->ForceCheckpoint();
    }
};

// Keeps a reference to the enricher, not a copy, because foundTile is still null when the task is
// built and is filled in later by the tile request's callback. The enricher must therefore outlive
// the generator's tasks.
class EventPlacer : public ITilePostprocessor {
public:
    explicit EventPlacer(GenericEventEnricher& owner) : owner(owner) {}
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Event placer"; }
    void Perform(RoomGenerator& gen) override {
        // Null here means the request was granted no tile. The stage then goes on without the
        // event, and GeneratedEvent stays empty as the hook left it.
        if (!owner.foundTile) {
            engine::LogWarning("Generic event enricher for ({}) couldn't fidn its tile, aborting",
                               EventName(owner));
            return;
        }
        owner.foundTile->EventExclusive = true;
        // The rails go in before the event is placed, because placing it calls its PostGeneration,
        // which can then count on a finished tile. Without a kit there is nothing to build rails
        // from, and the event is placed without them.
        if (owner.GenerateRailTraps && gen.Kit())
            RailTrapConstructor::InjectRailTrapInto(*owner.foundTile, *gen.Kit());
        owner.GeneratedEvent = PlaceEvent(owner, *owner.foundTile);
    }
    GenericEventEnricher& owner;
};

class PropPlacer : public ITilePostprocessor {
public:
    explicit PropPlacer(GenericEventEnricher& owner) : owner(owner) {}
    int32_t Priority() const override { return -1; }
    std::string Name() const override { return "Event prop placer"; }
    void Perform(RoomGenerator& gen) override {
        if (!owner.TileProp) return;
        const int32_t last = gen.MaxPathStep();
        // A negative bound counts back from the last path step: with last at 12, a TileMin of -3
        // becomes 9 and a TileMax of -1 becomes 11. Zero is not negative and stays step 0.
        const int32_t min = owner.TileMin < 0 ? last + owner.TileMin : owner.TileMin;
        const int32_t max = owner.TileMax < 0 ? last + owner.TileMax : owner.TileMax;
        for (LevelTile* tile : gen.AllTiles) {
            if (!tile || tile->Type == TileType::Void) continue;
            // Both bounds are inclusive, and each applies only when its flag is set: with min 9, a
            // tile at step 9 still gets the prop and one at step 8 does not.
            if (owner.LimitTileMin && tile->PathStepID < min) continue;
            if (owner.LimitTileMax && tile->PathStepID > max) continue;
            auto descriptor = tile->GenTileObject();
            if (!descriptor) continue;
            // The prop hangs under the tile's dynamic content where there is one and under the
            // tile's own node otherwise, so it belongs to the tile either way.
            engine::Instantiate(*owner.TileProp, descriptor->dynamicContent ? descriptor->dynamicContent
                                                                            : descriptor->GetNode());
        }
    }
    GenericEventEnricher& owner;
};

// Works from two separate grants: foundTile, where the trigger and event go, and grantedGate's
// tile, where the gate to be opened stands. Both must have been settled by the tile requests
// before this runs.
class KeyGateEventPlacer : public ITilePostprocessor {
public:
    explicit KeyGateEventPlacer(KeyGateEventEnricher& owner) : owner(owner) {}
    int32_t Priority() const override { return -100; }
    std::string Name() const override { return "Key-gate event placer"; }
    void Perform(RoomGenerator&) override {
        if (!owner.foundTile) {
            engine::LogWarning("Generic event enricher for ({}) couldn't fidn its tile, aborting",
                               EventName(owner));
            return;
        }
        // Without its gate the event could never end: a stage without a gate gets no event.
        LevelTile* gateTile = owner.grantedGate ? owner.grantedGate->GeneratedTile : nullptr;
        if (!gateTile || !gateTile->TileObject) return;
        // Reserved only after the gate check, so a stage that gets no event does not keep the tile
        // exclusive for nothing.
        owner.foundTile->EventExclusive = true;
        // The cast yields an empty handle when the enricher's event is of another kind, and
        // SetData is then skipped. The data goes into the placed copy, so the event that the
        // enricher refers to is not changed by one stage's key and gate.
        owner.generatedEvent = PlaceEvent(owner, *owner.foundTile).As<GateKeyUnlockEvent>();
        if (owner.generatedEvent)
            owner.generatedEvent->SetData(
                std::make_shared<QuestItem>(owner.keyItem), owner.keyCount,
                gateTile->TileObject->GetNode()->GetComponentInChildren<InteractiveGate>(true));
    }
    KeyGateEventEnricher& owner;
};

// Finds the gate's tile through grantedGate, then spreads chestCount chests over path steps before
// it. Steps are drawn anew for each chest, so several chests can share a tile.
class KeyChestPlacer : public ITilePostprocessor {
public:
    explicit KeyChestPlacer(KeyGateEventEnricher& owner) : owner(owner) {}
    int32_t Priority() const override { return -910; }
    std::string Name() const override { return "Gate event key placer"; }
    void Perform(RoomGenerator& gen) override {
        LevelTile* gateTile = owner.grantedGate ? owner.grantedGate->GeneratedTile : nullptr;
        if (!gateTile || !gateTile->TileObject) {
            engine::LogError("Gate wasn't generated!");
            return;
        }
        // Recorded before the check for templates below, so the enricher knows its gate even when
        // no chests are configured.
        owner.gate = gateTile->TileObject->GetNode()->GetComponentInChildren<InteractiveGate>(true);
        engine::LogInfo("Gate is at PathID={}", gateTile->PathStepID);
        if (owner.generatedKeyChestTemplates.empty() || !gen.Randomizer) return;
        FastRandom& rnd = *gen.Randomizer;
        // One key object is shared by every chest that gets a key. The event is given a different
        // copy of keyItem by KeyGateEventPlacer.
        auto key = std::make_shared<QuestItem>(owner.keyItem);
        const std::vector<std::shared_ptr<QuestItem>> keys{key};
        for (int32_t i = 0; i < owner.chestCount; ++i) {
            // A gate at the first steps leaves no tile between it and the start: its own tile holds
            // the chests then, so that the gate can still be opened.
            const int32_t step = gateTile->PathStepID <= 1 ? std::min(gateTile->PathStepID, 1)
                                                           : rnd.Next(1, gateTile->PathStepID);
            // A gate at step 6 draws from 1 to 5, one at step 1 gives 1 and one at step 0 gives 0.
            // A negative gate step passes through the choice above unchanged and is dropped here;
            // the upper check keeps the TilePath index in range.
            if (step < 0 || step >= gen.PathLength()) continue;
            // When the step is the gate's own, the granted tile is taken directly instead of being
            // looked up in the path.
            LevelTile* tile = step == gateTile->PathStepID ? gateTile : gen.TilePath[step];
            if (!tile || !tile->TileObject) continue;
            auto& descriptor = *tile->TileObject;
            // An objective spot is preferred while the tile can still give one; after that
            // takeBigSpots decides between a big and a small spawn spot.
            const glm::vec3 spot = descriptor.CanTakeObjectiveSpot() ? descriptor.TakeObjectiveSpot()
                                   : owner.takeBigSpots              ? descriptor.TakeBigSpawnSpot()
                                                                     : descriptor.TakeSmallSpawnSpot();
            // The list is known not to be empty from the check before the loop, so the range has
            // at least one index. With 3 templates, Next(0, 3) gives 0, 1 or 2.
            const auto& chosen = owner.generatedKeyChestTemplates[rnd.Next(
                0, int32_t(owner.generatedKeyChestTemplates.size()))];
            if (!chosen || !chosen->root) continue;
            // The chest belongs to its tile, and goes with the stage that built it.
            const auto generic = tile->GenTileObject();
            auto node = engine::Instantiate(
                *chosen, generic && generic->dynamicContent ? generic->dynamicContent : descriptor.GetNode());
            // The spot is a world position, so it is set after the chest has its parent; a local
            // position would be offset by the tile's own placement.
            node->SetWorldPosition(spot);
            // A whole angle from 0 to 359. The turn about the vertical axis is multiplied on the
            // left, so it is applied after the template's own rotation: a model that needs a tilt
            // to stand upright keeps it, whichever way it faces.
            const float degrees = float(rnd.Next(0, 360));
            node->SetWorldRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) *
                                   chosen->root->LocalRotation());
            // With keyCount 2 and chestCount 10, passes 0 and 1 append the key to their chest,
            // while passes 2 to 9 leave the chest with its own drops.
            if (i < owner.keyCount)
                if (auto chest = node->GetComponentInChildren<LootChest>(true))
                    chest->AppendDrops(nullptr, &keys, 0, 0, 0);
        }
        engine::LogInfo("Chests and keys generated");
    }
    KeyGateEventEnricher& owner;
};

// Traps every tile of the hub but places a single event, at the hub tile nearest the start. It
// also records the hub in the enricher, which PowerupSpawner reads later.
class SpikeHubEventPlacer : public ITilePostprocessor {
public:
    explicit SpikeHubEventPlacer(SpikeHubEnricher& owner) : owner(owner) {}
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Spike hub placer"; }
    void Perform(RoomGenerator& gen) override {
        LevelTile* hub = owner.FindUnlockedHub(gen);
        // On this path firstTile stays null from the hook, and PowerupSpawner then does nothing
        // either.
        if (!hub) {
            engine::LogWarning("Spiked hub couldn't find a tile!");
            return;
        }
        owner.firstTile = owner.lastTile = hub;
        // Both searches start at the hub tile and use strict comparisons, so a tie keeps the
        // earlier tile. With the hub at distance 5 and tiles at 4, 5 and 6, entry is the one at 4
        // and far the one at 6; with no hub tiles listed, both remain the hub itself.
        LevelTile* entry = hub;
        LevelTile* far = hub;
        for (LevelTile* tile : hub->HubTiles) {
            if (!tile) continue;
            tile->EventExclusive = true;
            if (gen.Kit()) RailTrapConstructor::InjectRailTrapInto(*tile, *gen.Kit());
            if (tile->DistanceFromStart < entry->DistanceFromStart) entry = tile;
            if (tile->DistanceFromStart > far->DistanceFromStart) far = tile;
        }
        const engine::Ref<AStageEvent> event = PlaceEvent(owner, *entry);
        if (!owner.SpawnBoss) return;
        // The boss waits at the hub's far end; once it stands, the event asks for it to die in time.
        const float time = owner.BossObjectiveTime;
        // The callback runs when the boss exists, well after this function has returned. It
        // therefore captures the event's handle and the time by value and touches nothing of the
        // placer.
        gen.PushTask(std::make_unique<SingleBossSpawner>(
            far, owner.SpecificBoss, owner.SpecificItem,
            [event, time](BossController& boss) {
                // The event may be gone by the time the boss stands; the handle then gives null
                // and no objective is added.
                if (AStageEvent* placed = event.Get())
                    placed->AddObjective(std::make_shared<KillActorObjective>(
                        "main", placed, engine::Ref<Actor>(&boss), "Kill the boss quickly!", true, time,
                        GiftItem(GiftItem::Type::Currency, Currency::Gem().Key, 50)));
            },
            false, std::nullopt, MetaChest::ChestType::Common));
    }
    SpikeHubEnricher& owner;
};

// Depends on SpikeHubEventPlacer having run first, since that task sets firstTile. It gives one
// zombie's reward a powerup tag and creates no powerup itself.
class PowerupSpawner : public ILootSpawner {
public:
    explicit PowerupSpawner(SpikeHubEnricher& owner) : owner(owner) {}
    int32_t Priority() const override { return -99; }
    std::string Name() const override { return "Caged match powerup boost"; }
    void Perform(RoomGenerator& gen) override {
        // Without a hub found in this stage there is nothing to boost.
        if (!owner.firstTile || !gen.Randomizer) return;
        FastRandom& rnd = *gen.Randomizer;
        // Draws one member of the tile's bad team. The result is empty for a missing tile, an
        // empty team, or a drawn actor that is no ZombieController; there is no second draw on the
        // same tile.
        const auto pick = [&](LevelTile* tile) -> engine::Ref<ZombieController> {
            if (!tile) return {};
            const auto& bad = tile->Teams[int(Team::Bad)];
            if (bad.empty()) return {};
            return bad[rnd.Next(0, int32_t(bad.size()))].As<ZombieController>();
        };
        // The hub tile is tried first and the tile before it second, because the hub may hold no
        // zombie. If both give nothing, the stage goes without the boost.
        auto zombie = pick(owner.firstTile);
        if (!zombie) zombie = pick(owner.firstTile->Previous);
        if (!zombie) return;
        if (auto powerup = PowerupIndex::Instance().GetRandomCoolPowerup(&rnd))
            zombie->powerupsReward = powerup->UniqueTag();
    }
    SpikeHubEnricher& owner;
};

/// A key-gate enricher hides each key in a chest of its own: more keys than chests would leave the
/// gate shut for good.
void CheckKeyGateEnrichers(engine::ContentReport& report) {
    for (const std::string& file : engine::ListContentFiles("data/enrichers", ".json")) {
        // Cuts the five characters of ".json", because content is loaded by its path without the
        // extension. The full name is kept for the report.
        const std::string path = file.substr(0, file.size() - 5);
        try {
            auto asset = engine::Content::Load(path);
            // The folder holds other enricher kinds as well; for those the cast gives null and the
            // file is passed over.
            auto enricher = std::dynamic_pointer_cast<KeyGateEventEnricher>(asset);
            // Equal numbers pass: 10 keys in 10 chests is accepted, 11 keys in 10 chests is
            // reported. The try block sits inside the loop, so one broken file does not end the
            // check for the rest.
            if (enricher && enricher->keyCount > enricher->chestCount)
                report.Error(file, "/keyCount",
                             fmt::format("keyCount {} is above chestCount {}", enricher->keyCount,
                                         enricher->chestCount));
        } catch (const engine::ContentError&) {
            // The loader's own check reports a broken file.
        }
    }
}

// Nothing else here refers to this object: constructing it during static initialisation is what
// hands the check to the engine.
const engine::ContentCheck keyGateCheck("key-gate enrichers", CheckKeyGateEnrichers);

}  // namespace

// The strings are the names used in the content data, so renaming a member must leave them as they
// are or existing files no longer match.
void StageGraphOverride::Describe(engine::TypeInfo<StageGraphOverride>& type) {
    type.Field("Key", &StageGraphOverride::Key);
    type.Field("UseRange", &StageGraphOverride::UseRange);
    type.Field("Value", &StageGraphOverride::Value);
    type.Field("Range", &StageGraphOverride::Range);
}

// foundTile and GeneratedEvent are left out on purpose of role: they are one stage's results,
// reset by the hook, and not settings.
void GenericEventEnricher::Describe(engine::TypeInfo<GenericEventEnricher>& type) {
    type.Field("RequiredTile", &GenericEventEnricher::RequiredTile);
    type.Field("AdditionalTiles", &GenericEventEnricher::AdditionalTiles);
    type.Field("GenerateRailTraps", &GenericEventEnricher::GenerateRailTraps);
    type.Field("DisableZombieGeneration", &GenericEventEnricher::DisableZombieGeneration);
    type.Field("ForceCheckpoint", &GenericEventEnricher::ForceCheckpoint);
    type.Field("StageGraphOverrides", &GenericEventEnricher::StageGraphOverrides);
    type.Field("TileProp", &GenericEventEnricher::TileProp);
    type.Field("LimitTileMin", &GenericEventEnricher::LimitTileMin);
    type.Field("TileMin", &GenericEventEnricher::TileMin);
    type.Field("LimitTileMax", &GenericEventEnricher::LimitTileMax);
    type.Field("TileMax", &GenericEventEnricher::TileMax);
}

void GenericEventEnricher::StageGenerationHook(RoomGenerator& gen, PlaySession&,
                                               const nlohmann::ordered_json&) {
    // The same enricher can serve more than one stage, so the last results are dropped before
    // anything is requested. A request granted nothing would otherwise leave a pointer into an
    // earlier stage.
    foundTile = nullptr;
    GeneratedEvent = {};
    if (!StageGraphOverrides.empty())
        gen.PushTask(std::make_unique<StageGraphOverrideSetter>(StageGraphOverrides));
    // A copy of the filter is passed because the generator writes the tile it built into the
    // filter, and the configured one must stay unchanged. The callback captures this, so the
    // enricher has to live until the request is answered.
    gen.RequestTile(RequiredTile ? std::make_shared<TileFilter>(*RequiredTile) : nullptr, 1,
                    [this](RoomGenerator& rgen, const std::vector<LevelTile*>& results) {
                        TilePickCallback(rgen, results);
                    });
    // These tiles are asked for without a callback: they only have to be in the stage, and the
    // enricher does not remember them.
    for (const auto& filter : AdditionalTiles)
        gen.RequestTile(std::make_shared<TileFilter>(filter), 1, nullptr);
    if (DisableZombieGeneration) gen.PushTask(std::make_unique<SpawningDisabler>());
    gen.PushTask(std::make_unique<EventPlacer>(*this));
    if (TileProp) gen.PushTask(std::make_unique<PropPlacer>(*this));
    if (ForceCheckpoint) gen.PushTask(std::make_unique<StageCheckpointOverrideSetter>());
}

void GenericEventEnricher::TilePickCallback(RoomGenerator&, const std::vector<LevelTile*>& results) {
    // An empty result becomes null, the value EventPlacer tests before it places anything.
    foundTile = results.empty() ? nullptr : results.front();
}

void KeyGateEventEnricher::Describe(engine::TypeInfo<KeyGateEventEnricher>& type) {
    // The gate is the one setting that must be present, since both placers work from its tile.
    type.Field("gateTile", &KeyGateEventEnricher::gateTile).Required();
    type.Field("generatedKeyChestTemplates", &KeyGateEventEnricher::generatedKeyChestTemplates);
    type.Field("keyItem", &KeyGateEventEnricher::keyItem);
    type.Field("chestCount", &KeyGateEventEnricher::chestCount);
    type.Field("keyCount", &KeyGateEventEnricher::keyCount);
    type.Field("takeBigSpots", &KeyGateEventEnricher::takeBigSpots);
    type.Field("RequiredTile", &KeyGateEventEnricher::RequiredTile);
    type.Field("AdditionalTiles", &KeyGateEventEnricher::AdditionalTiles);
    type.Field("StageGraphOverrides", &KeyGateEventEnricher::StageGraphOverrides);
}

void KeyGateEventEnricher::StageGenerationHook(RoomGenerator& gen, PlaySession&,
                                               const nlohmann::ordered_json&) {
    // A fresh record of this stage's tiles: nothing of an earlier stage's generation is read.
    foundTile = nullptr;
    gate = {};
    generatedEvent = {};
    grantedGate = gateTile ? std::make_shared<TileFilter>(*gateTile) : nullptr;
    // Copying gateTile also copies whatever tile it had recorded, so the copy is cleared before
    // the request.
    if (grantedGate) grantedGate->GeneratedTile = nullptr;
    if (!StageGraphOverrides.empty())
        gen.PushTask(std::make_unique<StageGraphOverrideSetter>(StageGraphOverrides));
    gen.RequestTile(RequiredTile ? std::make_shared<TileFilter>(*RequiredTile) : nullptr, 1,
                    [this](RoomGenerator& rgen, const std::vector<LevelTile*>& results) {
                        TilePickCallback(rgen, results);
                    });
    for (const auto& filter : AdditionalTiles)
        gen.RequestTile(std::make_shared<TileFilter>(filter), 1, nullptr);
    // The filler writes into the filter whichever tile it built while trying it, a shop's too: the
    // gate's tile is the one the request was granted, or none.
    gen.RequestTile(grantedGate, 1, [this](RoomGenerator&, const std::vector<LevelTile*>& results) {
        // An empty grant overwrites the filler's entry with null, which both placers read as a
        // stage without a gate.
        if (grantedGate) grantedGate->GeneratedTile = results.empty() ? nullptr : results.front();
    });
    // Both tasks read the granted tile when they run, not now, so it does not matter that the
    // requests above are still unanswered.
    gen.PushTask(std::make_unique<KeyChestPlacer>(*this));
    gen.PushTask(std::make_unique<KeyGateEventPlacer>(*this));
}

void KeyGateEventEnricher::TilePickCallback(RoomGenerator&, const std::vector<LevelTile*>& results) {
    foundTile = results.empty() ? nullptr : results.front();
}

void SpikeHubEnricher::Describe(engine::TypeInfo<SpikeHubEnricher>& type) {
    type.Field("SpawnBoss", &SpikeHubEnricher::SpawnBoss);
    type.Field("SpecificBoss", &SpikeHubEnricher::SpecificBoss);
    type.Field("SpecificItem", &SpikeHubEnricher::SpecificItem);
    type.Field("BossObjectiveTime", &SpikeHubEnricher::BossObjectiveTime);
}

void SpikeHubEnricher::StageGenerationHook(RoomGenerator& gen, PlaySession&, const nlohmann::ordered_json&) {
    // Cleared first, so that a stage where no hub is found does not let PowerupSpawner use a tile
    // of the stage before.
    firstTile = lastTile = nullptr;
    gen.RequestHub();
    gen.PushTask(std::make_unique<SpikeHubEventPlacer>(*this));
    gen.PushTask(std::make_unique<PowerupSpawner>(*this));
}

ENGINE_REGISTER(GenericEventEnricher, AStageEnricher);
ENGINE_REGISTER(KeyGateEventEnricher, AStageEnricher);
ENGINE_REGISTER(SpikeHubEnricher, AStageEnricher);
ENGINE_REGISTER(HomeBaseEventEnricher, AStageEnricher);
ENGINE_NOT_IN_THIS_GAME(
    HomeBaseEventEnricher,
    "no special event plans it: the home base has no stages to enrich, and it adds nothing");

}  // namespace game

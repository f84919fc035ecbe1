/*
 * Puts bosses into a stage while it is being generated. Both spawners find a spot, call
 * `GenerateBoss` to instantiate, turn and give health to the boss, then `Place` it and set its
 * fixed rewards. They share the generator's random source, so adding, dropping or moving a draw
 * changes what is drawn after it for the same seed. They also take from the tiles' big spawn
 * spots, which is why the end boss is served before the regular ones. Boss effects come from
 * `BossEffectIndex`, whose round-robin order must have been shuffled for the stage beforehand.
 */
#include "enemies/boss_spawner_task.h"

#include "actors/core/actor_index.h"
#include "core/csv_table.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_effects.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Only a boolean true switches spawning off. A missing key, a number or a text leaves it on, and
// the type is tested first because `get<bool>` must not be asked of another type.
bool SpawningDisabled(const RoomGenerator& gen) {
    const auto& script = gen.StageScript();
    auto disable = script.find("disableSpawning");
    return disable != script.end() && disable->is_boolean() && disable->get<bool>();
}

// Takes null tiles and tiles without an object as having no spot, so it can serve directly as a
// search predicate. The answer can change once a spot is taken, so it is asked again before each
// use.
bool HasBigSpot(const LevelTile* tile) {
    return tile && tile->TileObject && tile->TileObject->BigSpawnSpotsCount() > 0;
}

// The result may still be null when neither world is set, so the caller has to check it.
const WorldDescriptor* StageWorld(const RoomGenerator& gen) {
    return gen.World() ? gen.World().get() : gen.RootWorld().get();
}

/// The kit's bosses; without any the generator's own, and without those the actor index's.
std::vector<std::shared_ptr<engine::Template>> BossesOf(const RoomGenerator& gen) {
    // The lists are alternatives and are not merged: one boss in the kit is enough to hide the
    // other two sources.
    if (const auto kit = gen.Kit(); kit && !kit->bosses.empty()) return kit->bosses;
    if (!gen.bossEnemies.empty()) return gen.bossEnemies;
    std::vector<std::shared_ptr<engine::Template>> bosses;
    // The cast looks at the template's actor, so classes derived from `BossController` are found
    // as well.
    for (const auto& actor : ActorIndex::Instance().GetTeam(Team::Bad))
        if (actor && dynamic_cast<const BossController*>(ActorIndex::ActorOf(*actor)))
            bosses.push_back(actor);
    return bosses;
}

/// Puts a made boss on its tile and lets it move.
void Place(BossController& boss) {
    boss.UpdateTiling(false);
    if (auto controller = boss.Owner().GetComponent<engine::CharacterController>())
        controller->SetEnabled(true);
}

}  // namespace

// With three bosses, kinds 0 to 2 give an entry, while -1 and 3 give null. A null makes
// `GenerateBoss` choose for itself, which costs one more draw from the random source.
std::shared_ptr<engine::Template> BossSpawnerTask::BossOfKind(
    const std::vector<std::shared_ptr<engine::Template>>& bosses, int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(bosses.size())) return nullptr;
    return bosses[static_cast<size_t>(kind)];
}

// Stage 8 in world 2 gives 3 * 30 + 2 * 40 = 170. Stages up to 5 and negative worlds add nothing
// instead of lowering the health.
int32_t BossSpawnerTask::GetBossHealthBoostFor(int32_t stage, int32_t world) {
    return std::max(stage - 5, 0) * 30 + std::max(world, 0) * 40;
}

// The draws made here from `rnd` come in a fixed order: the template if none was given, the yaw,
// and then the toss between prefix and suffix if effects are to be drawn. An empty reference means
// that no boss was made, and callers must test for it.
engine::Ref<BossController> BossSpawnerTask::GenerateBoss(
    RoomGenerator& gen, FastRandom& rnd, glm::vec3 position, int32_t stage, int32_t world,
    const std::shared_ptr<engine::Template>& specificTemplate, bool endBoss,
    const std::vector<std::shared_ptr<BossEffect>>* effects, int32_t customHealth) {
    std::shared_ptr<engine::Template> chosen = specificTemplate;
    if (!chosen) {
        const auto bosses = BossesOf(gen);
        if (bosses.empty()) {
            engine::LogError("No boss to generate: neither the kit nor the actor index has one");
            return {};
        }
        chosen = bosses[static_cast<size_t>(rnd.Range(0, static_cast<int32_t>(bosses.size())))];
    }
    auto node = engine::Instantiate(*chosen);
    node->SetWorldPosition(position);
    const float yaw = rnd.Range(0.0f, 360.0f);
    node->SetWorldRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    auto boss = node->GetComponent<BossController>();
    if (!boss) {
        engine::LogError("The boss template '{}' has no BossController", node->name);
        // The node already stands in the scene at this point, so it has to be removed before
        // giving up.
        engine::Destroy(node);
        return {};
    }
    boss->TriggerAwake();
    if (!endBoss) {
        const DifficultyScaling& difficulty = DifficultyScaling::LevelClamped(gen.DifficultyID());
        // A custom health replaces the template's maximum and is scaled by the difficulty. The
        // boost is a flat addition instead: stage 7 in world 1 adds 60 + 40 = 100 to whatever the
        // template has.
        if (customHealth > 0)
            boss->baseStats.maxHealth = Util::CeilPercent(customHealth, difficulty.Health);
        else
            boss->baseStats.maxHealth += GetBossHealthBoostFor(stage, world);
    }
    // The base value is changed first, then the stats are worked out from it, and only then is the
    // health filled, so that full means the new maximum. The effects follow later because
    // `SetEffects` expects the health to be set.
    boss->RecalculateStats(true);
    boss->SetHealthFraction(1);
    if (endBoss) return boss;
    // An empty list still counts as given: the boss then gets no effects and nothing is drawn for
    // it.
    if (effects) {
        boss->SetEffects(*effects);
        return boss;
    }
    // A count of 1 gives a prefix or a suffix, 2 adds a main effect, and 3 or more fills whichever
    // is still absent. With a count of 3 and a toss of 0.7, the index is asked for a prefix, then
    // a main effect, then a suffix.
    const int32_t count = gen.GetBossGraphValue("effects", false);
    std::shared_ptr<BossEffect> prefix, suffix, main;
    auto& index = BossEffectIndex::Instance();
    if (count >= 1) {
        if (rnd.NextUnitFloat() > 0.5f)
            prefix = index.GetRandomEffect(BossEffect::Position::Prefix);
        else
            suffix = index.GetRandomEffect(BossEffect::Position::Suffix);
    }
    if (count >= 2) main = index.GetRandomEffect(BossEffect::Position::Main);
    if (count >= 3) {
        if (!prefix) prefix = index.GetRandomEffect(BossEffect::Position::Prefix);
        if (!suffix) suffix = index.GetRandomEffect(BossEffect::Position::Suffix);
        if (!main) main = index.GetRandomEffect(BossEffect::Position::Main);
    }
    std::vector<std::shared_ptr<BossEffect>> drawn;
    // A placement with no effects in the catalogue yields null, which must not reach the boss's
    // list.
    for (const auto& effect : {prefix, suffix, main})
        if (effect) drawn.push_back(effect);
    boss->SetEffects(drawn);
    return boss;
}

// The end boss goes first so that it can choose among untouched spots. Its stage may have regular
// bosses too, since their number depends on the boss graph alone.
void BossSpawnerTask::Perform(RoomGenerator& gen) {
    if (SpawningDisabled(gen)) return;
    if (gen.IsEndBossStage()) SpawnEndBoss(gen);
    engine::LogInfo("Generated {} boss(es)", SpawnRegularBosses(gen));
}

void BossSpawnerTask::SpawnEndBoss(RoomGenerator& gen) {
    FastRandom& rnd = *gen.Randomizer;
    const WorldDescriptor* world = StageWorld(gen);
    const int32_t stage = gen.StageID();
    const int32_t worldID = std::max(gen.WorldID(), 0);
    const auto& queue = gen.VisibleEnemyFillQueue;
    // With 30 tiles in the queue this is 10, so tiles at path steps 0 to 9 are passed over.
    const int32_t third = static_cast<int32_t>(queue.size()) / 3;
    std::vector<LevelTile*> candidates;
    for (LevelTile* tile : queue)
        if (HasBigSpot(tile) && tile->PathStepID >= third) candidates.push_back(tile);
    Util::Shuffle(candidates, rnd);
    auto found = std::find_if(candidates.begin(), candidates.end(), HasBigSpot);
    // A stage without a world ends here as well, because the boss's template and rewards are read
    // from it below.
    if (found == candidates.end() || !world) {
        engine::LogError("No place to put the end boss! This is very bad!");
        return;
    }
    // The spot is taken before `GenerateBoss` runs, so it stays used even if no boss comes of it.
    // If the index gives no template, one of the stage's bosses is drawn instead.
    auto boss = GenerateBoss(gen, rnd, (*found)->TileObject->TakeBigSpawnSpot(), stage, worldID,
                             ActorIndex::Instance().GetActor(world->EndBossTemplate), true, nullptr, 0);
    if (!boss) return;
    Place(*boss);
    const bool intro = world->IntroWorld;
    const int32_t row = DataManager::Instance().GetFlatProgressionID(*world, gen.DifficultyID());
    auto total = [&](const char* table, const char* column) {
        return DataManager::GetTable(table).GetInt(column, row, CSVTable::SampleMode::ClampRow, 0);
    };
    // The introductory world has fixed totals and does not read the tables. The boss pays a tenth
    // of them: 220 becomes 22 before `AltRound`, and 0 stays 0.
    const int32_t soft = intro ? 220 : total("sc-gameplay", "Total_SC_from_World");
    const int32_t hard = intro ? 0 : total("hc-gameplay", "Total_HC_from_World");
    boss->dukatsFixedReward = Util::AltRound(static_cast<float>(soft) * 0.1f, stage);
    boss->gemsFixedReward = Util::AltRound(static_cast<float>(hard) * 0.1f, stage);
    // Only the gems are halved on a rerun; the dukats keep their full amount.
    if (gen.IsRerun()) boss->gemsFixedReward /= 2;
    if (world->EndBossGiveItem) {
        ItemRarity rarity = world->EndBossItemRarity;
        bool give = true;
        // A rerun gives an item one rarity lower, and nothing where the world's rarity is Common
        // or Rare. The subtraction relies on the values of `ItemRarity` being consecutive and
        // ascending.
        if (gen.IsRerun()) {
            give = rarity != ItemRarity::Common && rarity != ItemRarity::Rare;
            if (give) rarity = static_cast<ItemRarity>(static_cast<int32_t>(rarity) - 1);
        }
        if (give) {
            const auto& items = DataManager::Instance().Items().GetItemsOfRarity(rarity);
            if (const auto* item = Util::PickByFrequency(items, &rnd); item && *item)
                boss->itemFixedReward = {(*item)->id};
        }
    }
    gen.AddZombie(boss, true);
    engine::LogInfo("End boss '{}' generated",
                    boss->DisplayedName().empty() ? boss->uiName : boss->DisplayedName());
}

int32_t BossSpawnerTask::SpawnRegularBosses(RoomGenerator& gen) {
    FastRandom& rnd = *gen.Randomizer;
    const DifficultyScaling& difficulty = DifficultyScaling::LevelClamped(gen.DifficultyID());
    const int32_t wanted = gen.GetBossGraphValue("count");
    // Halves round to the even number in the default rounding mode: 5 wanted at 50 percent is 2.5
    // and gives 2, while 3 at 50 percent is 1.5 and also gives 2.
    const int32_t n = static_cast<int32_t>(std::nearbyint(wanted * difficulty.EnemyCount / 100.0));
    if (n <= 0) return 0;
    const int32_t third = static_cast<int32_t>(gen.VisibleEnemyFillQueue.size()) / 3;
    std::vector<LevelTile*> candidates;
    for (LevelTile* tile : gen.EnemyFillQueue)
        if (!tile->TileObject->safeTile && HasBigSpot(tile) && tile->PathStepID >= third)
            candidates.push_back(tile);
    Util::Shuffle(candidates, rnd);
    const auto bosses = BossesOf(gen);
    int32_t placed = 0;
    size_t cursor = 0;
    for (int32_t b = 0; b < n && !candidates.empty(); ++b) {
        LevelTile* tile = nullptr;
        // The search starts at the cursor and goes round the list once, so bosses spread over the
        // tiles before one is used again. With tiles of 2, 1 and 1 spots, four bosses land on
        // tiles 0, 1, 2 and 0, and a fifth finds no room.
        for (size_t tried = 0; tried < candidates.size() && !tile; ++tried) {
            LevelTile* candidate = candidates[(cursor + tried) % candidates.size()];
            if (HasBigSpot(candidate)) {
                tile = candidate;
                cursor = (cursor + tried) % candidates.size();
            }
        }
        if (!tile) continue;
        // A kind past the end of the list is its last boss.
        const int32_t type = gen.GetBossGraphValue("type");
        const std::shared_ptr<engine::Template> chosen = BossOfKind(bosses, type);
        auto boss = GenerateBoss(gen, rnd, tile->TileObject->TakeBigSpawnSpot(), gen.StageID(),
                                 std::max(gen.WorldID(), 0), chosen, false, nullptr, 0);
        // A failed boss ends the placing, but those already placed still count in the result.
        if (!boss) break;
        Place(*boss);
        const int32_t shards = gen.GetLootGraphValue("shard_count");
        if (shards > 0) boss->characterShardsFixedReward.assign(static_cast<size_t>(shards), std::string());
        ++tile->EnemyCount;
        ++placed;
        gen.AddZombie(boss, true);
        cursor = (cursor + 1) % candidates.size();
    }
    return placed;
}

// The tile is held as a plain pointer and must live until `Perform`. The position stays at the
// origin, which is used if the tile has no object by then.
SingleBossSpawner::SingleBossSpawner(LevelTile* targetTile,
                                     std::shared_ptr<engine::Template> specificTemplate,
                                     std::string itemToDrop, SpawnCallback callback, bool dropChest,
                                     std::optional<MetaChest> specificChest, MetaChest::ChestType chestRarity)
    : targetTile(targetTile),
      specificTemplate(std::move(specificTemplate)),
      itemToDrop(std::move(itemToDrop)),
      callback(std::move(callback)),
      dropChest(dropChest),
      specificChest(std::move(specificChest)),
      chestRarity(chestRarity) {}

// The tile stays null here, which is what makes `Perform` use the point.
SingleBossSpawner::SingleBossSpawner(glm::vec3 targetPosition,
                                     std::shared_ptr<engine::Template> specificTemplate,
                                     std::string itemToDrop, SpawnCallback callback, bool dropChest,
                                     std::optional<MetaChest> specificChest, MetaChest::ChestType chestRarity)
    : targetPosition(targetPosition),
      specificTemplate(std::move(specificTemplate)),
      itemToDrop(std::move(itemToDrop)),
      callback(std::move(callback)),
      dropChest(dropChest),
      specificChest(std::move(specificChest)),
      chestRarity(chestRarity) {}

// Passing the boss as an end boss keeps the template's own health and skips the effects. Without a
// random source nothing is spawned and the callback is not called.
void SingleBossSpawner::Perform(RoomGenerator& gen) {
    if (!gen.Randomizer) return;
    const glm::vec3 at =
        targetTile && targetTile->TileObject ? targetTile->TileObject->TakeBigSpawnSpot() : targetPosition;
    auto boss = BossSpawnerTask::GenerateBoss(gen, *gen.Randomizer, at, gen.StageID(), gen.WorldID(),
                                              specificTemplate, true, nullptr, 0);
    if (!boss) return;
    Place(*boss);
    if (!itemToDrop.empty()) boss->itemFixedReward = {itemToDrop};
    if (dropChest) {
        // A specific chest wins over the rarity. The rarity needs a running session, and without
        // one the boss gets no chest.
        if (specificChest) {
            boss->chestFixedReward = {*specificChest};
        } else if (PlaySession* session = GameManager::Session()) {
            boss->chestFixedReward = {session->GenerateStageChest(chestRarity)};
        }
    }
    engine::LogInfo("Special boss '{}' generated",
                    boss->DisplayedName().empty() ? boss->uiName : boss->DisplayedName());
    // Called last, so that the receiver sees the boss placed and with its rewards set, and may
    // still change them.
    if (callback) callback(*boss);
}

}  // namespace game

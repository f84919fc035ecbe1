/*
 * Turns the amounts that the stage, loot and weapon graphs ask for into rewards on zombies and
 * containers that already stand. Each step reads its amounts from the RoomGenerator, weights or
 * shuffles the candidates and writes the result onto them, so the generator's lists must be filled
 * before it runs. The steps draw from the generator's one Randomizer, which makes the number and
 * order of draws part of what a seed yields: adding, dropping or moving one shifts whatever is
 * drawn after it. An empty list or a zero count ends a step early, without its shuffles.
 */
#include "levelgen/resource_spawners.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/csv_table.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "effects/powerups/powerup.h"
#include "enemies/stage_director.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"

#include <cmath>

namespace game {

namespace {

/// What the stage's run says about its rewards; a stage built without a run (tests, tools) takes
/// the normal difficulty and a full powerup share.
struct RunFacts {
    // Borrowed, not owned. FactsOf replaces it in every case with the scaling of the generator's
    // difficulty.
    const DifficultyScaling* difficulty = &DifficultyScaling::Normal();
    // In percent: 100 leaves the number of powerups as graph and difficulty give it, 50 halves it.
    int32_t powerupPercentage = 100;
    bool isWarp = false;
    bool warpExperimental = false;
    int32_t stage = 0;
};

// Difficulty and stage number always come from the generator. The powerup share and the warp flags
// come from the running session, which wins over the root world; without a session the root
// world's own flags are taken, and without either the defaults stand.
RunFacts FactsOf(const RoomGenerator& gen) {
    RunFacts facts;
    facts.difficulty = &DifficultyScaling::LevelClamped(gen.DifficultyID());
    facts.stage = gen.StageID();
    if (const PlaySession* session = CurrentRun::Get()) {
        facts.powerupPercentage = session->PowerupPercentage;
        facts.isWarp = session->IsWarp;
        facts.warpExperimental = session->IsWarpExperimental;
    } else if (gen.RootWorld()) {
        facts.isWarp = gen.RootWorld()->Warp;
        facts.warpExperimental = gen.RootWorld()->WarpExperimental;
    }
    return facts;
}

// Follows the floating-point rounding mode, which by default sends halves to the even neighbour:
// 2.5 becomes 2 and 3.5 becomes 4.
int32_t RoundHalfEven(float value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

int32_t TableTotal(const char* table, const char* column, int32_t row) {
    return DataManager::GetTable(table).GetInt(column, row, CSVTable::SampleMode::ClampRow, 0);
}

/// The stage's share of the world's whole length, 0 when the lengths add up to nothing.
float Share(int32_t current, int32_t sum) {
    // Lengths of 30 out of 120 give 0.25. Without the test a zero sum would give infinity or NaN,
    // which the callers would carry on into whole amounts.
    return sum == 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(sum);
}

// Gives an empty reference where no manager exists, so callers have to test it before use.
engine::Ref<StageDirector> DirectorOf() {
    auto manager = GameRegistry::GetInstance();
    return manager ? manager->Director<StageDirector>() : engine::Ref<StageDirector>();
}

}  // namespace

// Takes the amounts from the graphs, replaces them by a share of the world's budget where the
// world belongs to the progression, cuts the gems for reruns and warps, and then deals every
// amount by weight. The share at index i belongs to the zombie at index i, so the list must keep
// its order from the weights to the last loop.
void EnemyResourceDropsGenerator::Perform(RoomGenerator& gen) {
    auto& zombies = gen.GeneratedZombies;
    if (zombies.empty()) return;
    const RunFacts facts = FactsOf(gen);
    const DifficultyScaling& difficulty = *facts.difficulty;
    // How much of these three survives depends on the branch below: an experimental warp replaces
    // them all, an ordinary world replaces dukats and gems but keeps the zbd, and outside the
    // progression all three stand. The graphs are read in each case.
    int32_t dukats = Util::CeilPercent(gen.GetResourceGraphValue("dukats"), difficulty.Dukat);
    int32_t zbd = Util::CeilPercent(gen.GetResourceGraphValue("zbd"), difficulty.ZBD);
    int32_t gems = Util::CeilPercent(gen.GetResourceGraphValue("gems"), difficulty.Gem);
    // With 5 powerups in the graph, a difficulty of 150 and a run share of 50 this is 7.5, then
    // 3.75, and so 4. Rounding happens once, at the end, so the two percentages do not each lose a
    // fraction.
    const int32_t powerups = RoundHalfEven(static_cast<float>(gen.GetStageGraphValue("powerups")) *
                                           static_cast<float>(difficulty.Powerup) / 100.0f *
                                           static_cast<float>(facts.powerupPercentage) / 100.0f);

    const WorldDescriptor* root = gen.RootWorld().get();
    const WorldDescriptor* world = gen.World().get();
    // An intro world takes its budget even when its root is not shown in the progression.
    if (root && world && (root->ShowInProgression || world->IntroWorld)) {
        const bool intro = world->IntroWorld;
        if (gen.IsEndBossStage()) {
            // The end boss pays its own reward: the stage adds no dukats or gems, only its satoshi.
            dukats = 0;
            gems = 0;
        } else if (facts.warpExperimental) {
            // A subworld can occur more than once in the warp's list. The lengths of all its
            // stretches go into one sum, so its budget is spread over them together and not paid
            // out again for each.
            int32_t sum = 0;
            const auto& tags = root->SubworldTags;
            for (size_t i = 0; i < tags.size(); ++i) {
                if (tags[i] != world->Tag) continue;
                // A stretch runs from the checkpoint before it to its own. The first has none
                // before it and starts at 1; a tag past the last checkpoint ends by the stage
                // count instead.
                const int32_t first = i == 0 ? 1 : root->WarpCheckpoints[i - 1].StageID;
                const int32_t last = i < root->WarpCheckpoints.size() ? root->WarpCheckpoints[i].StageID
                                                                      : root->StageCount() - 1;
                // Checkpoints count from 1 and stages from 0. With checkpoints at 5 and 9 the
                // first stretch covers stages 0 to 3 and the second 4 to 7, so neighbours neither
                // overlap nor leave a gap. ChooseWorld changes worlds at the same border.
                for (int32_t stage = first - 1; stage <= last - 2; ++stage)
                    sum += gen.GetStageGraphValueFor(stage, "stage_length");
            }
            const int32_t current = gen.GetStageGraphValueFor(gen.StageID(), "stage_length");
            int32_t sc = TableTotal("sc-gameplay", "Total_SC_from_World", world->ProgressionIndex);
            const int32_t zbdTotal =
                TableTotal("zbd-gameplay", "Total_ZBD_from_World", world->ProgressionIndex);
            int32_t hc = TableTotal("hc-gameplay", "Total_HC_from_World", world->ProgressionIndex);
            // The intro extras go only on top of a total that is above zero; a world whose table
            // gives nothing still pays nothing.
            if (intro && sc > 0) sc += 10;
            if (intro && hc > 0) hc += 1;
            // A stage of length 30 in a sum of 120 has a share of 0.25, so from a total of 200 it
            // gets 50 before rounding.
            const float f = Share(current, sum);
            dukats = Util::AltRound(f * static_cast<float>(sc), facts.stage);
            zbd = Util::AltRound(f * static_cast<float>(zbdTotal), facts.stage);
            gems = Util::AltRound(f * static_cast<float>(hc), facts.stage);
            engine::LogInfo("[GEN] Dukats: {} / {}", dukats, sc);
            engine::LogInfo("[GEN] ZBD: {} / {}", zbd, zbdTotal);
            engine::LogInfo("[GEN] Gems: {} / {}", gems, hc);
        } else {
            const int32_t row = DataManager::Instance().GetFlatProgressionID(*world, difficulty.ID);
            const int32_t onboarding =
                Account::IsAccountInitialized() ? Account::MyAccount().GetSavedInt("onboarding") : 0;
            const auto& counts = world->BaseStageCount;
            // The onboarding variant picks the world's number of stages, held within the list:
            // with counts of 8 and 10, a variant of 5 reads 10 and one of -1 reads 8. The empty
            // list is handled first because std::clamp needs its upper bound not to lie below the
            // lower one. It gives no stages, hence a share of 0 and no dukats or gems.
            const int32_t stages = counts.empty()
                                       ? 0
                                       : counts[static_cast<size_t>(std::clamp(
                                             onboarding, 0, static_cast<int32_t>(counts.size()) - 1))];
            int32_t sum = 0;
            for (int32_t stage = 0; stage < stages; ++stage)
                sum += gen.GetStageGraphValueFor(stage, "stage_length");
            const int32_t current = gen.GetStageGraphValueFor(gen.StageID(), "stage_length");
            // An intro world does not use the tables: its dukats come to 220 + 10 = 230, and its
            // gems stay at 0 because the extra gem needs a total above zero.
            int32_t sc = intro ? 220 : TableTotal("sc-gameplay", "Total_SC_from_World", row);
            int32_t hc = intro ? 0 : TableTotal("hc-gameplay", "Total_HC_from_World", row);
            if (intro && sc > 0) sc += 10;
            if (intro && hc > 0) hc += 1;
            const float f = Share(current, sum);
            // Only nine tenths of the total are dealt over the stages: an intro stage with a share
            // of 0.25 gets 230 * 0.9 * 0.25 = 51.75 before rounding. The log lines below print the
            // total before this cut.
            dukats = Util::AltRound(f * (static_cast<float>(sc) * 0.9f), facts.stage);
            gems = Util::AltRound(f * (static_cast<float>(hc) * 0.9f), facts.stage);
            engine::LogInfo("[GEN] Dukats: {} / {}", dukats, sc);
            engine::LogInfo("[GEN] Gems: {} / {}", gems, hc);
        }
    }
    // A rerun rounds its half up and a warp, further down, rounds down, so the order counts: 6
    // gems become 3 and then 1, while the other way round would leave 2. A single gem survives a
    // rerun but not a warp.
    if (gen.IsRerun()) {
        gems = static_cast<int32_t>(std::ceil(static_cast<float>(gems) / 2.0f));
        engine::LogInfo("Rerun, halving gem count to {}", gems);
    } else {
        engine::LogInfo("First playthrough, gem count stays at {}", gems);
    }
    if (facts.isWarp) gems /= 2;

    std::vector<float> dukatWeights, zbdWeights, gemWeights, powerupWeights;
    // A null zombie still gets an entry in each list; leaving it out would shift the shares of all
    // zombies behind it. Powerups ignore the zombies' scales and weigh every entry alike.
    for (const auto& zombie : zombies) {
        dukatWeights.push_back(zombie ? zombie->dukatsScale : 0.0f);
        zbdWeights.push_back(zombie ? zombie->zbdScale : 0.0f);
        gemWeights.push_back(zombie ? zombie->gemsScale : 0.0f);
        powerupWeights.push_back(1.0f);
    }
    FastRandom& rnd = *gen.Randomizer;
    // The four distributions take from the same random one after another, so swapping two of them
    // changes the drops of every seed.
    const auto dukatShares = Util::WeightedRandomDistribute(dukatWeights, 0.75f, dukats, nullptr, &rnd);
    const auto zbdShares = Util::WeightedRandomDistribute(zbdWeights, 0.9f, zbd, nullptr, &rnd);
    const auto gemShares = Util::WeightedRandomDistribute(gemWeights, 0.75f, gems, nullptr, &rnd);
    const auto powerupShares = Util::WeightedRandomDistribute(powerupWeights, 0.75f, powerups, nullptr, &rnd);

    auto director = DirectorOf();
    int32_t totalDukats = 0, totalZbd = 0, totalGems = 0, dealtPowerups = 0;
    for (size_t i = 0; i < zombies.size(); ++i) {
        ZombieController* zombie = zombies[i].Get();
        // A unique enemy drops what its template says; its shares are lost.
        if (!zombie || zombie->type == ActorType::UniqueEnemy) continue;
        // A negative value means that nothing was fixed yet. A reward set earlier stands,
        // including a fixed 0.
        if (zombie->dukatsFixedReward < 0) zombie->dukatsFixedReward = dukatShares[i];
        if (zombie->zbdFixedReward < 0) zombie->zbdFixedReward = zbdShares[i];
        if (zombie->gemsFixedReward < 0) zombie->gemsFixedReward = gemShares[i];
        // The director's fixed powerups first, then ones drawn at random outside the stage's seed.
        if (powerupShares[i] > 0 && director) {
            // dealtPowerups holds what the zombies before this one took, so the first to be
            // rewarded passes 0. If the director returns nothing the tag is emptied; with no
            // director at all it is left as it was.
            const auto powerup = director->GetPowerupRewardFor(zombies[i], dealtPowerups, powerups);
            zombie->powerupsReward = powerup ? powerup->UniqueTag() : std::string();
        }
        // These add up the dealt shares, not the fixed rewards that replaced them, and leave out
        // the skipped zombies. The logged totals can therefore differ from what really drops.
        totalDukats += dukatShares[i];
        totalZbd += zbdShares[i];
        totalGems += gemShares[i];
        dealtPowerups += powerupShares[i];
    }
    engine::LogInfo("Total dukats: {}", totalDukats);
    engine::LogInfo("Total zbd: {}", totalZbd);
    engine::LogInfo("Total gems: {}", totalGems);
    engine::LogInfo("Total powerups: {}", dealtPowerups);
}

namespace {

// Does nothing for a null container or one without a node.
template <typename T>
void SetActive(const engine::Ref<T>& container, bool active) {
    if (container && container->OwnerOrNull()) container->Owner().SetActive(active);
}

/// The pattern of the container steps: `count` of the shuffled containers stand, and the first
/// `adCount` places ask for an advertisement, whether their container stands or not.
template <typename T>
void SpreadContainers(RoomGenerator& gen, std::vector<engine::Ref<T>>& containers, int32_t count,
                      std::optional<int32_t> adCount) {
    const auto size = static_cast<int32_t>(containers.size());
    count = std::min(count, size);
    // Leaves before the shuffle, so a stage without such containers takes no draws here, and the
    // advertisement marks stay untouched.
    if (count == 0) {
        for (const auto& container : containers)
            SetActive(container, false);
        return;
    }
    // Shuffles the generator's own list in place; whoever reads it later sees the new order.
    Util::Shuffle(containers, *gen.Randomizer);
    // With 5 containers, a count of 2 and 3 ads, places 0 and 1 stand and both ask for an
    // advertisement, the third mark falling on a hidden one. With 1 ad only place 0 asks.
    const int32_t ads = adCount ? std::min(*adCount, size) : 0;
    for (int32_t i = 0; i < size; ++i) {
        const auto& container = containers[static_cast<size_t>(i)];
        SetActive(container, i < count);
        // Compiled for every T, so each container type has to offer SetWatchAdToUse, even the
        // powerup chests, which pass no ad count and never reach the call.
        if (adCount && container) container->SetWatchAdToUse(i < ads);
        if (!adCount) engine::LogInfo("powerup_chest ? {} active {}", i, i < count);
    }
    if (!adCount) engine::LogInfo("powerup_chest ? {} gen.PowerUpChest.Count {}", count, size);
}

}  // namespace

void MedCabinetGenerator::Perform(RoomGenerator& gen) {
    // The first two reads only take their draws; the stage uses the second pair.
    gen.GetStageGraphValue("med_cabinet_ads_count");
    gen.GetStageGraphValue("med_cabinet_count");
    // This pair reads the count first, the reverse of the pair above. Keep both orders, or the
    // draws go to other values.
    const int32_t count = gen.GetStageGraphValue("med_cabinet_count");
    const int32_t ads = gen.GetStageGraphValue("med_cabinet_ads_count");
    SpreadContainers(gen, gen.MedCabinets, count, ads);
}

// Passing no ad count leaves the chests' advertisement marks alone and turns on the log lines of
// SpreadContainers.
void PowerUpChestGenerator::Perform(RoomGenerator& gen) {
    SpreadContainers(gen, gen.PowerUpChests, gen.GetStageGraphValue("powerup_chest"), std::nullopt);
}

void WeaponCrateGenerator::Perform(RoomGenerator& gen) {
    // Read into variables one by one: as arguments of a single call the two reads could happen in
    // either order, and with them their draws.
    const int32_t count = gen.GetWeaponGraphValue("weapon_chest");
    const int32_t ads = gen.GetWeaponGraphValue("weapon_chest_ad");
    SpreadContainers(gen, gen.WeaponChests, count, ads);
}

void AmmoChestGenerator::Perform(RoomGenerator& gen) {
    const int32_t count = gen.GetWeaponGraphValue("ammo_chest");
    const int32_t ads = gen.GetWeaponGraphValue("ammo_chest_ad");
    SpreadContainers(gen, gen.AmmoChests, count, ads);
}

// Works in two passes: the items of each rarity are first only counted out to chest places, then
// each standing chest is filled from its counters. The graph values are read before the early
// return, so they are taken even where no chest exists.
void LootGenerator::Perform(RoomGenerator& gen) {
    auto& chests = gen.Chests;
    const int32_t chestCount = gen.GetLootGraphValue("chest_count");
    const int32_t common = gen.GetLootGraphValue("common_count");
    const int32_t rare = gen.GetLootGraphValue("rare_count");
    const int32_t legendary = gen.GetLootGraphValue("legendary_count");
    const int32_t count = std::min(chestCount, static_cast<int32_t>(chests.size()));
    // Also keeps a zero or negative count away from the size of the counter list and from rnd.Next
    // below.
    if (count <= 0) {
        for (const auto& chest : chests)
            SetActive(chest, false);
        return;
    }
    engine::LogInfo("Chest count: {}, common = {}, rare = {}, legendary = {}", count, common, rare,
                    legendary);
    FastRandom& rnd = *gen.Randomizer;
    Util::Shuffle(chests, rnd);
    struct Counters {
        int32_t common = 0, rare = 0, legendary = 0;
    };
    std::vector<Counters> dealt(static_cast<size_t>(count));
    // Each item picks its chest on its own, so one chest can get several and another none: with 3
    // chests and 4 common items, picks of 0, 2, 2 and 1 leave the chests with 1, 1 and 2.
    for (int32_t i = 0; i < common; ++i)
        ++dealt[static_cast<size_t>(rnd.Next(count))].common;
    for (int32_t i = 0; i < rare; ++i)
        ++dealt[static_cast<size_t>(rnd.Next(count))].rare;
    for (int32_t i = 0; i < legendary; ++i)
        ++dealt[static_cast<size_t>(rnd.Next(count))].legendary;

    // Binds to the scaling object that the facts point at, not to the temporary facts, so it stays
    // valid after this line.
    const DifficultyScaling& difficulty = *FactsOf(gen).difficulty;
    auto director = DirectorOf();
    const auto size = static_cast<int32_t>(chests.size());
    for (int32_t i = 0; i < size; ++i) {
        const auto& chest = chests[static_cast<size_t>(i)];
        if (i >= count) {
            SetActive(chest, false);
            continue;
        }
        SetActive(chest, true);
        // Drawn before the chest is tested for null, so an empty reference uses up its amounts and
        // the chests after it keep theirs.
        const int32_t dukats = rnd.Range(difficulty.ChestDukatsMin, difficulty.ChestDukatsMax);
        const int32_t gems = rnd.Range(difficulty.ChestGemsMin, difficulty.ChestGemsMax);
        const int32_t heals = rnd.Range(difficulty.ChestHealsMin, difficulty.ChestHealsMax);
        std::vector<ItemIndex::Item> items;
        const Counters& mine = dealt[static_cast<size_t>(i)];
        const std::pair<int32_t, ItemRarity> draws[] = {{mine.common, ItemRarity::Common},
                                                        {mine.rare, ItemRarity::Rare},
                                                        {mine.legendary, ItemRarity::Legendary}};
        // Without a director no items are drawn, but the chest still gets its dukats, gems and
        // heals. A draw that yields no item is left out of the list.
        for (const auto& [times, rarity] : draws)
            for (int32_t n = 0; n < times && director; ++n)
                if (auto item = director->GetLootFor(chest, rarity, &rnd, i, size)) items.push_back(item);
        if (chest) chest->SetDrops(&items, nullptr, dukats, gems, heals);
    }
}

}  // namespace game

namespace game {

void MetaChestGenerator::Perform(RoomGenerator& gen) {
    if (gen.GeneratedZombies.empty() || gen.IsRerun()) return;
    const int32_t common = gen.GetLootGraphValue("meta_common");
    const int32_t rare = gen.GetLootGraphValue("meta_rare");
    const int32_t legendary = gen.GetLootGraphValue("meta_legendary");
    // The index is the priority, 0 going first. Null zombies are skipped while sorting, which is
    // why the candidates are used below without a test.
    std::vector<engine::Ref<ZombieController>> groups[4];
    for (const auto& zombie : gen.GeneratedZombies) {
        if (!zombie) continue;
        switch (zombie->type) {
            case ActorType::UniqueEnemy:
                groups[0].push_back(zombie);
                break;
            case ActorType::BossEnemy:
                groups[1].push_back(zombie);
                break;
            case ActorType::RareEnemy:
                groups[2].push_back(zombie);
                break;
            default:
                groups[3].push_back(zombie);
                break;
        }
    }
    std::vector<engine::Ref<ZombieController>> candidates;
    // Shuffling within each group before joining them mixes equals and still keeps every higher
    // group ahead of the lower ones.
    for (auto& group : groups) {
        Util::Shuffle(group, *gen.Randomizer);
        candidates.insert(candidates.end(), group.begin(), group.end());
    }
    // The loot graph's legendary share gives epic chests.
    const std::pair<int32_t, MetaChest::ChestType> shares[] = {{legendary, MetaChest::ChestType::Epic},
                                                               {rare, MetaChest::ChestType::Rare},
                                                               {common, MetaChest::ChestType::Common}};
    // One position runs through all three shares, so the best chests go to the foremost zombies
    // and none gets two. With shares of 1 epic, 2 rare and 3 common and 4 candidates, the first
    // gets the epic one, the next two the rare ones and the last a common one; two common chests
    // lapse.
    size_t next = 0;
    for (const auto& [count, type] : shares)
        for (int32_t i = 0; i < count && next < candidates.size(); ++i)
            candidates[next++]->chestFixedReward = {gen.GenerateStageChest(type)};
    engine::LogInfo("Generated {} meta-chest(s).", next);
}

}  // namespace game

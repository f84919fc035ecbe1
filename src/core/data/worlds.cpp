/*
 * Holds the worlds of the game and works out stage counts, progression ids, rewards and prices
 * from them. ReadWorlds, registered by a static initializer, fills WorldIndex from data/worlds;
 * the index derives its three lists when one is first asked for, and the DataManager methods at
 * the end forward to it. Building the lists also numbers the progression worlds, and the
 * conversion between a world with its difficulty and a flat id rests on those numbers and on
 * required worlds standing first in the data.
 */
#include "core/data/worlds.h"
#include "core/data/data_manager.h"
#include "core/data/data_reading.h"
#include "engine/content/asset.h"

#include "core/data/content_codecs.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/content/content_root.h"

namespace game {
void WorldDescriptor::ArchetypeRatio::Describe(engine::TypeInfo<ArchetypeRatio>& type) {
    type.Field("ActorTag", &ArchetypeRatio::ActorTag).Required();
    type.Field("Ratio", &ArchetypeRatio::Ratio);
}

void WorldDescriptor::WorldSwitchPoint::Describe(engine::TypeInfo<WorldSwitchPoint>& type) {
    type.Field("StageID", &WorldSwitchPoint::StageID);
    type.Field("Checkpoint", &WorldSwitchPoint::Checkpoint);
    type.Field("JumpToNextStage", &WorldSwitchPoint::JumpToNextStage);
}

void WorldDescriptor::PostProcessOverride::Describe(engine::TypeInfo<PostProcessOverride>& type) {
    type.Field("StageID", &PostProcessOverride::StageID);
    type.Field("Profile", &PostProcessOverride::Profile);
}

void WorldDescriptor::Describe(engine::TypeInfo<WorldDescriptor>& type) {
    using T = WorldDescriptor;
    GAME_FIELD(Tag).Required();
    GAME_FIELD(Name);
    GAME_FIELD(Description);
    GAME_FIELD(Kit);
    // BuildLists overwrites this with the list position for worlds shown in progression, so a
    // value from the data lasts just for hidden worlds.
    GAME_FIELD(ProgressionIndex);
    GAME_FIELD(BaseStageCount);
    GAME_FIELD(Warp);
    GAME_FIELD(WarpExperimental);
    GAME_FIELD(HomeBase);
    GAME_FIELD(IntroWorld);
    GAME_FIELD(ShowInProgression);
    GAME_FIELD(IsRequired);
    GAME_FIELD(CanDropSoftCurrency);
    GAME_FIELD(CanDropHardCurrency);
    GAME_FIELD(CanDropZBDCurrency);
    GAME_FIELD(CanDropItems);
    GAME_FIELD(Designer);
    GAME_FIELD(DifficultyModifier);
    GAME_FIELD(PostProcessForStage);
    GAME_FIELD(EntryPrice);
    GAME_FIELD(LimitedDaily);
    GAME_FIELD(DailyLimit);
    GAME_FIELD(CompletionBaseReward);
    GAME_FIELD(AdditionalLiveReward);
    GAME_FIELD(AdditionalDieReward);
    GAME_FIELD(StageGeneration);
    GAME_FIELD(EnemySpawning);
    GAME_FIELD(EnemySpawners);
    GAME_FIELD(BossSpawning);
    GAME_FIELD(CurrencyDrops);
    GAME_FIELD(LootGeneration);
    GAME_FIELD(WeaponsGeneration);
    GAME_FIELD(StageDirections);
    GAME_FIELD(WarpBasicMelee);
    GAME_FIELD(WarpStrongMelee);
    GAME_FIELD(WarpTrappers);
    GAME_FIELD(WarpBasicRanged);
    GAME_FIELD(WarpStrongRanged);
    GAME_FIELD(WarpRunners);
    GAME_FIELD(HasEndBoss);
    GAME_FIELD(EndBossTemplate);
    GAME_FIELD(EndBossEnemySpawning);
    GAME_FIELD(EndBossEnemySpawners);
    GAME_FIELD(EndBossBossSpawning);
    GAME_FIELD(EndBossCurrencyDrops);
    GAME_FIELD(EndBossLootGeneration);
    GAME_FIELD(EndBossDukats);
    GAME_FIELD(EndBossGems);
    GAME_FIELD(EndBossGiveItem);
    GAME_FIELD(EndBossItemRarity);
    GAME_FIELD(Diorama);
    GAME_FIELD(FollowWorldOrder);
    GAME_FIELD(SubworldTags);
    GAME_FIELD(WarpCheckpoints);
}

// A boss adds one stage on top of the variant's count: with counts {10, 8}, variant 1 and an end
// boss the result is 9. A variant outside the list throws, since no count could be assumed for it.
int32_t WorldDescriptor::StageCountFor(int32_t variant) const {
    if (variant < 0 || variant >= static_cast<int32_t>(BaseStageCount.size()))
        throw engine::IndexError("World '" + Tag + "' has no stage count for onboarding variant " +
                                 std::to_string(variant));
    return BaseStageCount[static_cast<size_t>(variant)] + (HasEndBoss ? 1 : 0);
}

// A variant out of range or with an empty file name is no error here, unlike in StageCountFor. The
// range test must come first, as it guards the access to `files`.
Graph WorldDescriptor::LoadGraph(const std::vector<std::string>& files, int32_t variant) {
    if (variant < 0 || variant >= static_cast<int32_t>(files.size()) ||
        files[static_cast<size_t>(variant)].empty())
        return Graph();
    return Graph(engine::ReadContentText(files[static_cast<size_t>(variant)]));
}

// Rebuilds the three lists together, since the getters test `allWorlds` alone to learn whether
// they are current. SetWorlds relies on this: it resets that one list, and the next getter call
// renews the others too.
void WorldIndex::BuildLists() {
    allWorlds.emplace();
    progressionWorlds.emplace();
    requiredProgressionWorlds.emplace();
    for (size_t p = 0; p < worlds.size(); ++p) {
        const auto& world = worlds[p];
        allWorlds->Add(world);
        if (!world->ShowInProgression) continue;
        // The index is the position among all worlds, not among the progression worlds. For two
        // required worlds, one optional and one hidden, in that order, the first three get 0, 1
        // and 2 and the hidden one is left alone. With a hidden world in front, the numbers would
        // start at 1 and flat ids would shift.
        world->ProgressionIndex = static_cast<int32_t>(p);
        progressionWorlds->Add(world);
        if (world->IsRequired) requiredProgressionWorlds->Add(world);
    }
}

// The reference points into the index itself, so do not keep it across SetWorlds, which destroys
// this list.
const HashList<WorldIndex::World>& WorldIndex::AllWorlds() {
    if (!allWorlds) BuildLists();
    return *allWorlds;
}
const HashList<WorldIndex::World>& WorldIndex::ProgressionWorlds() {
    if (!allWorlds) BuildLists();
    return *progressionWorlds;
}
const HashList<WorldIndex::World>& WorldIndex::RequiredProgressionWorlds() {
    if (!allWorlds) BuildLists();
    return *requiredProgressionWorlds;
}

// With 5 required worlds and difficulty 1, the required world at index 2 gets 2 + 1 * 5 = 7, a
// warp world 5 * 2 = 10, and any other world 5, the start of that difficulty.
int32_t WorldIndex::GetFlatProgressionIndexFor(const WorldDescriptor& world, int32_t difficultyID) {
    // Asking for the list first also makes sure that BuildLists has set the ProgressionIndex read
    // below.
    int32_t required = RequiredProgressionWorlds().Count();
    if (world.Warp) return required * (difficultyID + 1);
    if (world.ShowInProgression && world.IsRequired) return world.ProgressionIndex + difficultyID * required;
    return difficultyID * required;
}

// With a DailyLimit of 1, zero completions today still earn the reward and one no longer does.
// Worlds that are not LimitedDaily ignore the count.
bool WorldIndex::CanGetBaseRewardWith(const WorldDescriptor& world, int32_t completionsToday) {
    return !world.LimitedDaily || completionsToday < world.DailyLimit;
}

// The scaled amount keeps the currency of the world's reward; a reward of zero is returned as it
// is.
MoneyAmount WorldIndex::GetBaseRewardFor(const WorldDescriptor& world, int32_t gemPercentage) {
    const MoneyAmount& reward = world.CompletionBaseReward;
    if (reward.Amount() == 0) return reward;
    int32_t amount = Util::IntRound(Util::CeilPercent(reward.Amount(), gemPercentage), 5, true);
    return MoneyAmount::For(amount, reward.GetCurrency());
}

MoneyAmount WorldIndex::GetEntryPriceFor(const WorldDescriptor& world, int32_t gemPercentage,
                                         int32_t entryAddition) {
    const MoneyAmount& price = world.EntryPrice;
    // A free world stays free: without this return, `entryAddition` would be charged even where
    // the price is zero.
    if (price.Amount() == 0) return price;
    // The addition comes after the rounding, so the total need not be a multiple of 5: a price
    // rounded to 30 with an addition of 3 costs 33.
    int32_t amount =
        Util::IntRound(Util::CeilPercent(price.Amount(), gemPercentage), 5, true) + entryAddition;
    return MoneyAmount::For(amount, price.GetCurrency());
}

int32_t WorldIndex::GetGraphValue(const Graph& graph, std::string_view key, int32_t stage, bool print) {
    const GraphTrack* track = graph.GetTrack(key);
    if (!track) throw engine::KeyError("The graph has no track '" + std::string(key) + "'");
    int32_t min = engine::ToInt32(track->GetMinAt(stage));
    int32_t max = engine::ToInt32(track->GetMaxAt(stage));
    int32_t value = (min + max) / 2;
    if (print) engine::LogInfo("{} = {} [{} - {}]", key, value, min, max);
    return value;
}

// Adds up one value per stage of the variant, the boss stage included. With 4 stages and a boss
// loot graph, the regular graph is read at stages 0, 1 and 2 and the boss graph at its own stage
// 0. An invalid variant throws in StageCountFor.
int32_t WorldIndex::GetMaxChestReward(const WorldDescriptor& world, int32_t variant) {
    Graph loot = WorldDescriptor::LoadGraph(world.LootGeneration, variant);
    std::optional<Graph> bossLoot;
    if (!world.EndBossLootGeneration.empty())
        bossLoot = WorldDescriptor::LoadGraph(world.EndBossLootGeneration, variant);
    int32_t stages = world.StageCountFor(variant);
    int32_t sum = 0;
    for (int32_t i = 0; i < stages; ++i) {
        bool last = i == stages - 1;
        const Graph& graph = last && bossLoot ? *bossLoot : loot;
        sum += GetGraphValue(graph, "meta_common", last ? 0 : i);
    }
    return sum;
}

// The index reads its own file of content/data at the start.

/// data/worlds: every world in the designers' order.
class WorldCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<WorldCatalogue>& type);
    std::vector<WorldDescriptor> worlds;
};

namespace {

void ReadWorlds(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    using namespace DataReading;
    auto worlds = ReadCatalogue<WorldCatalogue>("data/worlds", issues);
    RequireFields(worlds->worlds, "data/worlds", "worlds", issues);
    // Assigns the list directly, without the reset that SetWorlds does, so this has to run before
    // any of the derived lists is first asked for.
    data.Worlds().worlds = Shared(worlds->worlds);
}

// Registers ReadWorlds during static initialization; the constant itself is not read.
[[maybe_unused]] const bool kRead = DataManager::AddIndex(1, &ReadWorlds);

}  // namespace

ENGINE_REGISTER(WorldCatalogue, engine::Asset);

void WorldCatalogue::Describe(engine::TypeInfo<WorldCatalogue>& type) {
    type.Field("worlds", &WorldCatalogue::worlds);
}

WorldIndex& DataManager::Worlds() {
    return GetIndex<WorldIndex>();
}
// The first call of this or of the two list getters below may build the lists and number the
// worlds.
const HashList<DataManager::World>& DataManager::AllWorlds() {
    return Worlds().AllWorlds();
}
const HashList<DataManager::World>& DataManager::ProgressionWorlds() {
    return Worlds().ProgressionWorlds();
}
const HashList<DataManager::World>& DataManager::RequiredProgressionWorlds() {
    return Worlds().RequiredProgressionWorlds();
}
int32_t DataManager::GetFlatProgressionID(const WorldDescriptor& world, int32_t difficultyID) {
    return Worlds().GetFlatProgressionIndexFor(world, difficultyID);
}

// Undoes GetFlatProgressionIndexFor for required worlds: with 5 of them and 3 difficulties, id 7
// gives difficulty 7 / 5 = 1 and the world at 7 % 5 = 2. `difficulty` is set on every path, also
// when the result is nullptr.
DataManager::World DataManager::GetWorldFromFlatProgressionID(int32_t flatID, int32_t& difficulty,
                                                              int32_t difficultyCount) {
    const auto& required = Worlds().RequiredProgressionWorlds();
    int32_t count = required.Count();
    // The test for zero worlds also protects the division and the remainder below.
    if (flatID < 0 || count == 0) {
        difficulty = 0;
        return nullptr;
    }
    int32_t d = flatID / count;
    if (d < difficultyCount) {
        difficulty = d;
        return required[flatID % count];
    }
    // Past the last difficulty there is no world, and the highest difficulty is reported: id 15 in
    // the same example gives 2 and nullptr.
    difficulty = difficultyCount - 1;
    return nullptr;
}

}  // namespace game

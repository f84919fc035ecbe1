#pragma once
#include "core/currency.h"
#include "core/data/general_rarity.h"
#include "core/data/items.h"
#include "core/graph.h"
#include "core/hash_list.h"
#include "core/localization/loc_man.h"
#include "engine/content/type_info.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAccount;
class DifficultyScaling;

/// One campaign of stages: its level kit, its stage count, the graphs that drive generation,
/// spawning and loot stage by stage, its end boss, rewards and entry price. Several fields hold one
/// entry per onboarding variant, chosen by the account's saved "onboarding" value.
class WorldDescriptor : public IUniqueTag, public LocalizedData {
public:
    struct ArchetypeRatio {
        static void Describe(engine::TypeInfo<ArchetypeRatio>& type);
        std::string ActorTag;
        float Ratio = 1;
        std::string UniqueTag() const { return ActorTag; }
    };
    struct WorldSwitchPoint {
        static void Describe(engine::TypeInfo<WorldSwitchPoint>& type);
        int32_t StageID = 0;
        bool Checkpoint = false;
        bool JumpToNextStage = false;
    };
    struct PostProcessOverride {
        static void Describe(engine::TypeInfo<PostProcessOverride>& type);
        int32_t StageID = 0;
        std::string Profile;
    };
    static void Describe(engine::TypeInfo<WorldDescriptor>& type);

    std::string UniqueTag() const override { return Tag; }
    const std::string& UIName() const { return Name; }
    const std::string& UIDescription() const { return Description; }
    /// Regular stages of the account's onboarding variant, plus the end-boss stage.
    int32_t StageCount() const;
    int32_t StageCountFor(int32_t variant) const;
    /// The graph of a per-variant list, read from its text; an empty graph when the variant has none.
    static Graph LoadGraph(const std::vector<std::string>& files, int32_t variant);

    std::string Tag;
    std::string Name;
    std::string Description;
    std::string Kit;  ///< the kit template by content path ("templates/kits/graveyard"), which the stage
                      ///< generator loads
    int32_t ProgressionIndex = 0;
    std::vector<int32_t> BaseStageCount;
    bool Warp = false;
    bool WarpExperimental = false;
    bool HomeBase = false;
    bool IntroWorld = false;
    bool ShowInProgression = true;
    bool IsRequired = true;
    bool CanDropSoftCurrency = true;
    bool CanDropHardCurrency = true;
    bool CanDropZBDCurrency = true;
    bool CanDropItems = true;
    std::string Designer;  ///< the session designer by content path ("data/designers/realistic")
    float DifficultyModifier = 1;
    std::vector<PostProcessOverride> PostProcessForStage;
    MoneyAmount EntryPrice;
    bool LimitedDaily = true;
    int32_t DailyLimit = 1;
    MoneyAmount CompletionBaseReward;
    MoneyAmount AdditionalLiveReward;
    MoneyAmount AdditionalDieReward;
    std::vector<std::string> StageGeneration;
    std::vector<std::string> EnemySpawning;
    std::vector<std::string> EnemySpawners;
    std::vector<std::string> BossSpawning;
    std::vector<std::string> CurrencyDrops;
    std::vector<std::string> LootGeneration;
    std::vector<std::string> WeaponsGeneration;
    std::vector<std::string> StageDirections;
    std::vector<ArchetypeRatio> WarpBasicMelee, WarpStrongMelee, WarpTrappers, WarpBasicRanged,
        WarpStrongRanged, WarpRunners;
    bool HasEndBoss = false;
    std::string EndBossTemplate;  ///< the end boss's actor tag, found through `ActorIndex::GetActor`
    std::vector<std::string> EndBossEnemySpawning, EndBossEnemySpawners, EndBossBossSpawning,
        EndBossCurrencyDrops, EndBossLootGeneration;
    int32_t EndBossDukats = 0;
    int32_t EndBossGems = 0;
    bool EndBossGiveItem = false;
    ItemRarity EndBossItemRarity = ItemRarity::Common;
    std::string Diorama;
    bool FollowWorldOrder = false;
    std::vector<std::string> SubworldTags;
    std::vector<WorldSwitchPoint> WarpCheckpoints;

private:
    std::string LocTag() const override { return Tag; }
    std::string LocPrefix() const override { return "WORLD"; }
    std::string OwnName() const override { return Name; }
    std::string OwnDescription() const override { return Description; }
};

/// Every world, and the world lists, flat progression ids, rewards and previews derived from them.
/// The designers' order matters: the required progression worlds first, then the other
/// progression worlds, then the hidden ones.
class WorldIndex {
public:
    using World = std::shared_ptr<WorldDescriptor>;

    const HashList<World>& AllWorlds();
    const HashList<World>& ProgressionWorlds();
    const HashList<World>& RequiredProgressionWorlds();
    /// Difficulty by difficulty on one line: a required world's progression index plus the
    /// difficulty times the number of required worlds.
    int32_t GetFlatProgressionIndexFor(const WorldDescriptor& world, int32_t difficultyID);

    /// Whether today's completions still earn the base reward: the daily completion counters of
    /// the world, less `excludedCompletions`, below `DailyLimit`.
    static bool CanGetBaseReward(const WorldDescriptor& world, int32_t excludedCompletions = 0);
    /// The same from a count of today's completions.
    static bool CanGetBaseRewardWith(const WorldDescriptor& world, int32_t completionsToday);
    /// The completion reward scaled by the difficulty's gem percentage, in steps of 5.
    static MoneyAmount GetBaseRewardFor(const WorldDescriptor& world, int32_t gemPercentage);
    static MoneyAmount GetEntryPriceFor(const WorldDescriptor& world, int32_t gemPercentage,
                                        int32_t entryAddition);
    /// The chest keys a full run can drop: the sum of "meta_common" over the stages.
    static int32_t GetMaxChestReward(const WorldDescriptor& world, int32_t variant);
    /// (minimum + maximum) / 2 of the track at the stage, each truncated first.
    static int32_t GetGraphValue(const Graph& graph, std::string_view key, int32_t stage, bool print = false);

    /// Puts these worlds in place of the read ones (tools and tests); the lists follow them.
    void SetWorlds(std::vector<World> list) {
        worlds = std::move(list);
        allWorlds.reset();
    }

    std::vector<World> worlds;

private:
    void BuildLists();
    std::optional<HashList<World>> allWorlds;
    std::optional<HashList<World>> progressionWorlds;
    std::optional<HashList<World>> requiredProgressionWorlds;
};

}  // namespace game

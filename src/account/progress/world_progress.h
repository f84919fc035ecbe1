#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/worlds.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace game {

/// The stages the player has completed of each world on one difficulty level. The saved map keeps
/// tags of worlds that no longer exist, and writes them again.
class WorldProgress {
public:
    struct WorldData {
        std::string WorldTag;
        std::shared_ptr<WorldDescriptor> World;
        int CompletedStages = 0;
        int TotalStages = 0;
        bool Completed() const { return CompletedStages >= TotalStages; }
    };

    /// An empty record: every known world at 0.
    WorldProgress();
    /// From a saved map (tag to stages).
    explicit WorldProgress(std::vector<std::pair<std::string, int>> saved);

    /// The saved stages of the world, or -1 for a tag that is not in the map.
    int GetProgress(const std::string& worldTag) const;
    /// Whether the saved map that this record was read from named the world; a record of a game
    /// older than the world lacks it.
    bool WasStored(const std::string& worldTag) const;
    const WorldData& DataOf(const std::string& worldTag) const;
    void UpdateWorldProgress(const std::string& worldTag, int lastStage, bool updateHistory, bool force);
    bool IsWorldCompleted(const std::string& worldTag) const { return DataOf(worldTag).Completed(); }
    bool IsWorldLocked(const WorldDescriptor& world) const;
    bool IsFullyCompleted() const;
    /// The last progression world that this difficulty does not lock, or none when all are.
    std::shared_ptr<WorldDescriptor> LatestUnlockedWorld() const;
    bool IsPreviousDifficultyCompleted() const { return !Previous || Previous->IsFullyCompleted(); }
    /// Takes the non-warp totals from the stage counts of this onboarding variant.
    void RefreshTotals(int onboardingVariant);

    Json ToJson() const;
    /// Null reads as an empty record; throws for another kind than an object.
    static WorldProgress FromJson(const Json& json);

    /// Every world of the game's data as the account walks them: the progression worlds in
    /// their order, then the others.
    static std::vector<std::shared_ptr<WorldDescriptor>> KnownWorlds();
    /// The stages of a world for an onboarding variant; a variant beyond the world's list takes
    /// its last entry, and a warp world always counts 2.
    static int StageCountOf(const WorldDescriptor& world, int onboardingVariant);
    static bool IsProgressionWorld(const WorldDescriptor& world);
    static bool IsRequiredWorld(const WorldDescriptor& world);

    int Difficulty = 0;
    bool IsLastDifficulty = false;
    WorldProgress* Previous = nullptr;
    WorldProgress* Next = nullptr;
    /// Marks in the history when a world or a difficulty unlocks; set by the account.
    std::function<void(bool difficultyUnlocked)> OnUnlock;

private:
    void CreateData();
    int* Saved(const std::string& tag);

    std::vector<std::pair<std::string, int>> progressionMap;
    /// The entries of the map that were read; those after them were added for known worlds.
    std::size_t storedCount = 0;
    std::vector<WorldData> worlds;
};

}  // namespace game

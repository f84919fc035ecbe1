#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/gift_item.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAccount;

/// The player's progress when a chest was granted, reduced to the flat progression number that
/// selects the rows of the chest-drop tables. It never changes after it is made, so a chest
/// opened later gives what it would have given then.
class ProgressionSnapshot {
public:
    /// Outside a run.
    static ProgressionSnapshot CreateFor(const UserAccount& account);
    /// In a run: its world tag, difficulty and stage.
    static ProgressionSnapshot CreateFor(const UserAccount& account, const std::string& worldTag,
                                         int difficulty, int stage);
    /// The stored form; entries out of range are brought into it.
    static ProgressionSnapshot FromJson(const Json& json);
    Json ToJson() const;

    const std::vector<int>& LatestCompletedWorldID() const { return latestCompletedWorldID; }
    int PlayerLevel() const { return playerLevel; }
    /// "" without a world; a tag that no world has any more reads as none.
    const std::string& CurrentWorldTag() const { return currentWorldTag; }
    bool HasCurrentWorld() const;
    int CurrentStage() const { return currentStage; }
    int CurrentDifficultyID() const { return currentDifficultyID; }
    int FlatProgressionID() const { return flatProgressionID; }

private:
    void ComputeFlatProgressionID();

    std::vector<int> latestCompletedWorldID;
    int playerLevel = 0;
    std::string currentWorldTag;
    int currentStage = -1;
    int currentDifficultyID = -1;
    int flatProgressionID = 0;
};

/// A reward box in the chest inbox. Its contents are fixed when granted, or made from its
/// snapshot when it is opened (a deferred chest).
class MetaChest {
public:
    enum class ChestType { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(ChestType, Common, Rare, Epic, Legendary)

    ChestType Type = ChestType::Common;
    std::vector<GiftItem> Items;
    std::string SpecialTag;
    bool Defered = false;
    std::optional<ProgressionSnapshot> Progression;

    /// Makes the contents of a deferred chest; a chest that is not deferred stays as it is.
    void Prepare(UserAccount& account);
    std::string ToString() const;
    Json ToJson() const;
    /// The stored form; a type outside the four is damage.
    static MetaChest FromJson(const Json& json);
};

namespace MetaChestUtil {
/// The general rarity of the same number, or 5 (none) for any other value.
int ToGeneralRarity(MetaChest::ChestType type);
std::string GetLocalizedName(MetaChest::ChestType type);
std::string TypeName(MetaChest::ChestType type);
}  // namespace MetaChestUtil

}  // namespace game

/*
 * Takes the snapshot of a player's progress that goes with a chest, and turns chests and snapshots
 * into JSON and back. A snapshot is filled from the account or from stored JSON, and both ways end
 * in ComputeFlatProgressionID, which derives one number from the other fields. That number is not
 * stored, so loading works it out again from the current world data. The world lists come from the
 * shared DataManager, which must be loaded before a snapshot is made or read.
 */
#include "account/gifts/meta_chest.h"

#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/json_read.h"
#include "engine/base/errors.h"

#include <algorithm>

namespace game {
namespace {

// Gives -1 for no world, which the flat progression number skips as "nothing on this difficulty".
int ProgressionIndex(const std::shared_ptr<WorldDescriptor>& world) {
    return world ? DataManager::Instance().Worlds().ProgressionWorlds().IndexOfKey(world->Tag) : -1;
}

}  // namespace

// The empty tag makes HasCurrentWorld false, so the flat number comes from the list of worlds per
// difficulty.
ProgressionSnapshot ProgressionSnapshot::CreateFor(const UserAccount& account) {
    return CreateFor(account, "", -1, -1);
}

ProgressionSnapshot ProgressionSnapshot::CreateFor(const UserAccount& account, const std::string& worldTag,
                                                   int difficulty, int stage) {
    ProgressionSnapshot snapshot;
    snapshot.playerLevel = account.PlayerUpgradeLevel();
    snapshot.currentStage = stage;
    snapshot.currentWorldTag = worldTag;
    snapshot.currentDifficultyID = difficulty;
    // The position in the list is the difficulty, so an entry is added even when there is no
    // world. Despite the field's name, the value is the index of the latest unlocked world,
    // completed or not.
    for (std::size_t d = 0; d < account.WorldProgress.size(); ++d)
        snapshot.latestCompletedWorldID.push_back(
            ProgressionIndex(account.GetLatestUnlockedWorld(static_cast<int>(d))));
    // Must come last, because it reads the world tag, the difficulty and the list set above.
    snapshot.ComputeFlatProgressionID();
    return snapshot;
}

ProgressionSnapshot ProgressionSnapshot::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::FormatError("A progression snapshot must be a JSON object");
    ProgressionSnapshot snapshot;
    auto levels = static_cast<std::size_t>(DifficultyLevelCount);
    auto worldCount = static_cast<int>(DataManager::Instance().Worlds().ProgressionWorlds().Count());
    // The list always gets one entry per difficulty. Missing entries stay 0 and surplus ones are
    // ignored: with 3 levels, a stored [4] becomes [4, 0, 0].
    snapshot.latestCompletedWorldID.assign(levels, 0);
    if (auto stored = json.find("LatestCompletedWorldID"); stored != json.end() && !stored->is_null()) {
        if (!stored->is_array()) throw engine::FormatError("Stored latest worlds are not a list");
        for (std::size_t i = 0; i < levels && i < stored->size(); ++i)
            snapshot.latestCompletedWorldID[i] = ReadInt32((*stored)[i]);
    }
    // The world list may be shorter than when the chest was stored, so an index past the end
    // becomes the last world: with 10 worlds, 12 becomes 9. Negative entries are kept, since they
    // mean no world.
    for (auto& entry : snapshot.latestCompletedWorldID)
        if (entry >= worldCount) entry = worldCount - 1;
    snapshot.playerLevel = ReadMember(json, "PlayerLevel", ReadInt32, 0);
    snapshot.currentWorldTag = ReadMember(json, "CurrentWorldTag", ReadString, std::string());
    snapshot.currentStage = ReadMember(json, "CurrentStage", ReadInt32, -1);
    int difficulty = ReadMember(json, "CurrentDifficultyID", ReadInt32, -1);
    // Any negative value becomes -1, the mark for no run, and one that is too high becomes the top
    // difficulty.
    snapshot.currentDifficultyID = difficulty < 0 ? -1 : std::min(difficulty, static_cast<int>(levels) - 1);
    snapshot.ComputeFlatProgressionID();
    return snapshot;
}

Json ProgressionSnapshot::ToJson() const {
    return Json{{"LatestCompletedWorldID", latestCompletedWorldID},
                {"PlayerLevel", playerLevel},
                {"CurrentWorldTag", currentWorldTag},
                {"CurrentStage", currentStage},
                {"CurrentDifficultyID", currentDifficultyID}};
}

bool ProgressionSnapshot::HasCurrentWorld() const {
    // Searches all worlds, not just the progression list, so a run in a world outside the
    // progression counts too.
    return !currentWorldTag.empty() && DataManager::Instance().Worlds().AllWorlds().Find(currentWorldTag);
}

void ProgressionSnapshot::ComputeFlatProgressionID() {
    auto& index = DataManager::Instance().Worlds();
    // A known current world decides the number alone, and the list is then ignored. A difficulty
    // of -1 is read as 0, and a negative index becomes 0.
    if (HasCurrentWorld()) {
        flatProgressionID =
            std::max(0, index.GetFlatProgressionIndexFor(*index.AllWorlds().At(currentWorldTag),
                                                         std::max(0, currentDifficultyID)));
        return;
    }
    auto worlds = static_cast<int>(index.ProgressionWorlds().Count());
    auto levels = static_cast<int>(DifficultyLevelCount);
    flatProgressionID = 0;
    // Each entry that is not negative overwrites the result, so the highest difficulty with a
    // world decides: [4, 2, -1] uses the entry 2 at difficulty 1. If all are negative, the number
    // stays 0.
    for (int i = 0; i < static_cast<int>(latestCompletedWorldID.size()); ++i)
        if (int entry = latestCompletedWorldID[static_cast<std::size_t>(i)]; entry >= 0)
            flatProgressionID = entry + worlds * i * levels;
}

std::string MetaChest::ToString() const {
    std::string text = "[CHEST " + MetaChestUtil::TypeName(Type) + " ";
    if (!SpecialTag.empty()) text += "(" + SpecialTag + ") ";
    text += ": ";
    // Returns before the items are read, as a deferred chest has its contents made only when it is
    // opened.
    if (Defered) return text + "???";
    for (std::size_t i = 0; i < Items.size(); ++i)
        text += (i ? " " : "") + Items[i].ToString();
    return text + "]";
}

Json MetaChest::ToJson() const {
    Json items = Json::array();
    for (const auto& item : Items)
        items.push_back(item.ToJson());
    // The type is written as its number, so the enum values must not be renumbered. A chest
    // without a snapshot writes null, which FromJson reads the same as a missing member.
    return Json{{"Type", static_cast<int>(Type)},
                {"Items", std::move(items)},
                {"SpecialTag", SpecialTag},
                {"Defered", Defered},
                {"Progression", Progression ? Progression->ToJson() : Json()}};
}

MetaChest MetaChest::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::FormatError("A chest must be a JSON object");
    MetaChest chest;
    int type = ReadMember(json, "Type", ReadInt32, 0);
    // Checked before the cast, so a chest never holds a type outside the enum. A missing type
    // reads as 0, a common chest.
    if (type < 0 || type > 3) throw engine::FormatError(fmt::format("Unknown chest type {}", type));
    chest.Type = static_cast<ChestType>(type);
    if (auto items = json.find("Items"); items != json.end() && !items->is_null()) {
        if (!items->is_array()) throw engine::FormatError("Stored chest items are not a list");
        for (const auto& item : *items)
            chest.Items.push_back(GiftItem::FromJson(item));
    }
    chest.SpecialTag = ReadMember(json, "SpecialTag", ReadString, std::string());
    chest.Defered = ReadMember(json, "Defered", ReadBool, false);
    if (auto progression = json.find("Progression"); progression != json.end() && !progression->is_null())
        chest.Progression = ProgressionSnapshot::FromJson(*progression);
    return chest;
}

int MetaChestUtil::ToGeneralRarity(MetaChest::ChestType type) {
    auto value = static_cast<int>(type);
    return value >= 0 && value <= 3 ? value : 5;
}

std::string MetaChestUtil::GetLocalizedName(MetaChest::ChestType type) {
    // There are just two names: Common, Epic and Legendary all give "Silver".
    return type == MetaChest::ChestType::Rare ? "Gold" : "Silver";
}

std::string MetaChestUtil::TypeName(MetaChest::ChestType type) {
    auto value = static_cast<int>(type);
    // The range test guards the array index; a value outside it is shown as its number, so 7 gives
    // "7".
    return value >= 0 && value <= 3 ? GiftItem::ChestTypeNames[value] : std::to_string(value);
}

}  // namespace game

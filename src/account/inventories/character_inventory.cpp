/*
 * Keeps what a player owns of characters and skins, as short lists of tag and value pairs searched
 * in order by the helpers at the top. Shards are collected first, unlocking spends them and puts
 * the character in the owned list, and an upgrade then spends money and shards and records the
 * chosen node. The active tags are stored apart from those lists, so the character side checks its
 * own again on reading and loading. Both inventories become JSON objects, and loading starts from
 * a default-built inventory, so the starting entries survive an incomplete record.
 */
#include "account/inventories/character_inventory.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/analytics.h"

#include <algorithm>

namespace game {
namespace {

// The pointer leads into the vector itself, so it holds only until the next insertion into that
// list. Null means the tag is missing, which is not the same as a stored 0.
template <typename T>
T* Entry(std::vector<std::pair<std::string, T>>& list, const std::string& tag) {
    for (auto& [key, value] : list)
        if (key == tag) return &value;
    return nullptr;
}

template <typename T>
const T* Entry(const std::vector<std::pair<std::string, T>>& list, const std::string& tag) {
    for (const auto& [key, value] : list)
        if (key == tag) return &value;
    return nullptr;
}

// Overwrites in place when the tag is there, which keeps tags unique. The loaders rely on it to
// replace the constructor's default entry; a second entry with the same tag would never be reached
// by Entry.
template <typename T>
void Put(std::vector<std::pair<std::string, T>>& list, const std::string& tag, T value) {
    if (auto* found = Entry(list, tag))
        *found = std::move(value);
    else
        list.emplace_back(tag, std::move(value));
}

// Separates three cases for the loaders: a missing or null member gives null and its section is
// skipped, an object gives a pointer into `json`, and another type throws. The pointer lives no
// longer than the document passed in.
const Json* Object(const Json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return nullptr;
    if (!found->is_object())
        throw engine::FormatError(std::string("Stored \"") + key + "\" is not a JSON object");
    return &*found;
}

}  // namespace

CharacterInventory::CharacterInventory() {
    ownedCharacters.emplace_back(DefaultCharacter, 0);
}

std::optional<int> CharacterInventory::GetCharacter(const std::string& tag) const {
    if (const auto* level = Entry(ownedCharacters, tag)) return *level;
    return std::nullopt;
}

std::optional<int> CharacterInventory::GetCharacterShards(const std::string& tag) const {
    if (const auto* shards = Entry(ownedShards, tag)) return *shards;
    return std::nullopt;
}

bool CharacterInventory::HasCharacterShardCount(const std::string& tag, int amount) const {
    const auto shards = GetCharacterShards(tag);
    return shards && *shards >= amount;
}

// A requirement is looked up by the level to be reached: at level 2 the shards are compared with
// the need of level 3. A tag missing from the game data answers false, as does one not owned.
bool CharacterInventory::HasCharacterShardCountForNextUpgrade(const std::string& tag) const {
    const auto level = GetCharacter(tag);
    const auto character = DataManager::Instance().Characters().Get(tag);
    if (!level || !character) return false;
    return HasCharacterShardCount(tag, character->GetShardsRequiredFor(*level + 1));
}

const std::string& CharacterInventory::GetSelectedCharacter() const {
    // The method returns a reference, so the fallback has to be a string that outlives the call;
    // one built from the constant on the spot would be gone by the time the caller read it.
    static const std::string fallback = DefaultCharacter;
    return HasCharacter(ActiveCharacter) ? ActiveCharacter : fallback;
}

bool CharacterInventory::CanAddCharacter(const CharacterItem& character) const {
    // Even a character that needs no shards is unlocked from an entry of its shards, one of 0 at
    // least: whoever unlocks it for nothing makes that entry first.
    return HasCharacterShardCount(character.uniqueTag, character.GetShardsRequiredFor(0));
}

// Takes the whole amount or nothing: with 30 shards, asking for 20 leaves 10, while asking for 40
// returns false and leaves 30. An emptied entry stays in the list at 0.
bool CharacterInventory::RemoveCharacterShards(const CharacterItem& character, int amount) {
    int* shards = Entry(ownedShards, character.uniqueTag);
    if (!shards || *shards < amount) return false;
    *shards -= amount;
    return true;
}

bool CharacterInventory::AddCharacter(const std::string& tag, int level, bool setAsActive) {
    auto character = DataManager::Instance().Characters().Get(tag);
    if (!character || HasCharacter(tag)) return false;
    // Spending is the last check, so a refused unlock costs nothing. The price is that of level 0
    // even when `level` is higher.
    if (!RemoveCharacterShards(*character, character->GetShardsRequiredFor(0))) return false;
    ownedCharacters.emplace_back(tag, level);
    if (setAsActive) ActiveCharacter = tag;
    return true;
}

// Shards may come before the character is owned; the tag only has to exist in the game data. An
// amount of 0 still creates the entry that CanAddCharacter looks for. The sum is made in 64 bits
// and held between 0 and the largest int: 2147483640 plus 100 stops at 2147483647, and 5 plus -8
// ends at 0.
bool CharacterInventory::AddCharacterShards(const std::string& tag, int amount, bool userInitiated) {
    if (!DataManager::Instance().Characters().Has(tag)) return false;
    int* shards = Entry(ownedShards, tag);
    if (!shards) {
        ownedShards.emplace_back(tag, 0);
        shards = &ownedShards.back().second;
    }
    *shards =
        static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(*shards) + amount, 0, INT32_MAX));
    if (userInitiated && counters && Account::IsAccountInitialized())
        counters->IncrementIntCounter("meta.equipment.cards." + tag, amount);
    return true;
}

void CharacterInventory::SetCharacter(const std::string& tag) {
    if (!HasCharacter(tag)) throw engine::Error("Character '" + tag + "' is not owned!");
    ActiveCharacter = tag;
}

// Choices are appended one per upgrade, so index 0 is the step from level 0 to level 1 for a
// character unlocked at level 0. After two upgrades with nodes 1 and 0 the list is {1, 0}: level 0
// gives 1, level 1 gives 0 and level 2 gives -1.
int CharacterInventory::GetProgressionIndexForLevel(const std::string& tag, int level) const {
    const auto* choices = Entry(characterProgressions, tag);
    if (!choices || level < 0 || static_cast<std::size_t>(level) >= choices->size()) return -1;
    return (*choices)[static_cast<std::size_t>(level)];
}

bool CharacterInventory::IsMaxLevel(const CharacterItem& character) const {
    const auto level = GetCharacter(character.uniqueTag);
    return level && *level >= character.maxLevel;
}

bool CharacterInventory::CanUpgradeCharacter(const CharacterItem& character, const Wallet& wallet,
                                             bool checkForMoney) const {
    const auto level = GetCharacter(character.uniqueTag);
    if (!level || IsMaxLevel(character)) return false;
    // The shard test applies only to characters that have `shardsRequired` set. For those a
    // missing shard entry refuses the upgrade, even where the requirement is 0.
    if (character.shardsRequired) {
        const auto shards = GetCharacterShards(character.uniqueTag);
        if (!shards || *shards < character.GetShardsRequiredFor(*level + 1)) return false;
    }
    return !checkForMoney || wallet.HasAmount(character.GetMoneyRequiredFor(*level + 1));
}

// Everything that can refuse is asked before anything is spent, and that check also proves the
// character is owned, so the level pointer below is not null.
bool CharacterInventory::UpgradeCharacter(const CharacterItem& character, int chosenNode, Wallet& wallet) {
    if (!CanUpgradeCharacter(character, wallet, true)) return false;
    const std::string& tag = character.uniqueTag;
    // This pointer is last used before the event is raised: a handler that adds a character could
    // move the storage it points into.
    int* level = Entry(ownedCharacters, tag);
    const int next = *level + 1;
    wallet.RemoveAmount(character.GetMoneyRequiredFor(next), "equipment_upgrade");
    RemoveCharacterShards(character, character.GetShardsRequiredFor(next));
    *level = next;
    // Reported after the spending, so the shard count sent is what is left over.
    AnalyticsManager::EV_CharacterUpgrade(tag, next, GetCharacterShards(tag).value_or(0));
    if (counters) counters->IncrementIntCounter("meta.equipment.upgrade." + tag, 1);
    // Money and shards are already spent here, so an exception from a handler is logged instead of
    // leaving the method before the choice is recorded.
    try {
        OnCharacterUpgraded(tag, next);
    } catch (const std::exception& error) {
        engine::LogError("Weapon level increase, invoke event error: {}", error.what());
    }
    // Looked up after the handlers have run, so no pointer is held across them. Handlers asking
    // for this upgrade's choice do not find it yet.
    auto* choices = Entry(characterProgressions, tag);
    if (!choices) {
        characterProgressions.emplace_back(tag, std::vector<int>{});
        choices = &characterProgressions.back().second;
    }
    choices->push_back(chosenNode);
    return true;
}

// Each list becomes an object keyed by tag, which loses nothing because a tag occurs once per
// list. The member names have to match those FromJson reads.
Json CharacterInventory::ToJson() const {
    Json owned = Json::object(), shards = Json::object(), progressions = Json::object();
    for (const auto& [tag, level] : ownedCharacters)
        owned[tag] = level;
    for (const auto& [tag, count] : ownedShards)
        shards[tag] = count;
    for (const auto& [tag, choices] : characterProgressions)
        progressions[tag] = choices;
    return Json{{"activeCharacter", ActiveCharacter},
                {"activeSkin", ActiveSkin},
                {"ownedCharacters", std::move(owned)},
                {"ownedShards", std::move(shards)},
                {"characterProgressions", std::move(progressions)}};
}

// An empty record gives the default inventory. Owned and shard entries whose tag is not in the
// game data are dropped, while upgrade choices are kept for whatever tag they carry. Wrongly typed
// sections throw, so a half-filled inventory is never returned.
std::shared_ptr<CharacterInventory> CharacterInventory::FromJson(const Json& json) {
    auto inventory = std::make_shared<CharacterInventory>();
    if (json.is_null() || (json.is_object() && json.empty())) return inventory;
    if (!json.is_object()) throw engine::FormatError("A stored character inventory must be a JSON object");
    auto& characters = DataManager::Instance().Characters();
    inventory->ActiveCharacter =
        ReadMember(json, "activeCharacter", ReadString, std::string(DefaultCharacter));
    inventory->ActiveSkin = ReadMember(json, "activeSkin", ReadString, std::string(DefaultSkin));
    if (const auto* owned = Object(json, "ownedCharacters"))
        for (const auto& [tag, level] : owned->items())
            if (characters.Has(tag)) Put(inventory->ownedCharacters, tag, ReadInt32(level));
    if (const auto* shards = Object(json, "ownedShards"))
        for (const auto& [tag, count] : shards->items())
            if (characters.Has(tag)) Put(inventory->ownedShards, tag, ReadInt32(count));
    if (const auto* progressions = Object(json, "characterProgressions"))
        for (const auto& [tag, choices] : progressions->items()) {
            if (!choices.is_array()) throw engine::FormatError("Stored character choices are not a list");
            std::vector<int> list;
            for (const auto& choice : choices)
                list.push_back(ReadInt32(choice));
            Put(inventory->characterProgressions, tag, std::move(list));
        }
    // A stored active character that is not owned would leave every caller without one.
    if (!inventory->HasCharacter(inventory->ActiveCharacter)) {
        engine::LogWarning("[UDATA] The active character '{}' is not owned; using '{}'",
                           inventory->ActiveCharacter, DefaultCharacter);
        inventory->ActiveCharacter = DefaultCharacter;
    }
    return inventory;
}

// Gives the default character its default skin, so that the initial active pair passes HasSkin.
SkinInventory::SkinInventory() {
    availableSkins.emplace_back(CharacterInventory::DefaultCharacter,
                                std::vector<std::string>{CharacterInventory::DefaultSkin});
}

bool SkinInventory::HasSkin(const std::string& character, const std::string& skin) const {
    const auto* skins = Entry(availableSkins, character);
    return skins && std::find(skins->begin(), skins->end(), skin) != skins->end();
}

// A skin already listed is not added again but can still be put on. SetSkin has to come after the
// insertion, since it throws for a skin that is not in the active character's list.
void SkinInventory::AddSkin(const std::string& character, const std::string& skin, bool setTheSkin) {
    auto* skins = Entry(availableSkins, character);
    if (!skins) {
        availableSkins.emplace_back(character, std::vector<std::string>{});
        skins = &availableSkins.back().second;
    }
    if (std::find(skins->begin(), skins->end(), skin) == skins->end()) skins->push_back(skin);
    if (setTheSkin && character == ActiveCharacter) SetSkin(skin);
}

void SkinInventory::SetSkin(const std::string& skin) {
    if (!HasSkin(ActiveCharacter, skin))
        throw engine::Error("Skin '" + skin + "' is not available for character '" + ActiveCharacter + "'!");
    ActiveSkin = skin;
}

void SkinInventory::RemoveSkin(const std::string& character, const std::string& skin) {
    auto* skins = Entry(availableSkins, character);
    if (!skins) {
        engine::LogWarning("There aren't any skins for character '{}' to remove!", character);
        return;
    }
    auto found = std::find(skins->begin(), skins->end(), skin);
    if (found == skins->end()) {
        engine::LogWarning("Skin '{}' isn't owned for character '{}', nothing to remove.", skin, character);
        return;
    }
    // Removing the worn skin puts both active tags back to the defaults, so the character changes
    // along with the skin.
    if (character == ActiveCharacter && skin == ActiveSkin) {
        ActiveCharacter = CharacterInventory::DefaultCharacter;
        ActiveSkin = CharacterInventory::DefaultSkin;
    }
    // The position was found before the reset above, so the right entry goes even when the caller
    // passed `ActiveSkin` itself by reference.
    skins->erase(found);
}

Json SkinInventory::ToJson() const {
    Json available = Json::object();
    for (const auto& [character, skins] : availableSkins)
        available[character] = skins;
    return Json{{"activeCharacter", ActiveCharacter},
                {"activeSkin", ActiveSkin},
                {"availableCharacters", std::move(available)}};
}

// A stored list replaces the whole list of its character. The constructor's entry for the default
// character remains only when the record does not name that character.
std::shared_ptr<SkinInventory> SkinInventory::FromJson(const Json& json) {
    auto inventory = std::make_shared<SkinInventory>();
    if (json.is_null() || (json.is_object() && json.empty())) return inventory;
    if (!json.is_object()) throw engine::FormatError("A stored skin inventory must be a JSON object");
    inventory->ActiveCharacter =
        ReadMember(json, "activeCharacter", ReadString, std::string(CharacterInventory::DefaultCharacter));
    inventory->ActiveSkin =
        ReadMember(json, "activeSkin", ReadString, std::string(CharacterInventory::DefaultSkin));
    if (const auto* available = Object(json, "availableCharacters"))
        for (const auto& [character, skins] : available->items()) {
            if (!skins.is_array()) throw engine::FormatError("Stored skins are not a list");
            std::vector<std::string> list;
            for (const auto& skin : skins) {
                // Repeats are dropped because RemoveSkin erases a single occurrence; a second copy
                // would leave the skin owned after its removal.
                auto tag = ReadString(skin);
                if (std::find(list.begin(), list.end(), tag) == list.end()) list.push_back(std::move(tag));
            }
            Put(inventory->availableSkins, character, std::move(list));
        }
    return inventory;
}

}  // namespace game

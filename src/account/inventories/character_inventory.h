#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/characters.h"
#include "engine/base/event.h"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class Counters;
class Wallet;

/// The playable characters the player owns with their levels, the shards collected to unlock
/// them, the choices made at each upgrade and the active character.
class CharacterInventory {
public:
    static constexpr const char* DefaultCharacter = "player_martin";
    static constexpr const char* DefaultSkin = "martin-pajamas";

    /// Owns the default character at level 0.
    CharacterInventory();

    bool HasCharacter(const std::string& tag) const { return GetCharacter(tag).has_value(); }
    /// The owned level of the character, or none when it is not owned.
    std::optional<int> GetCharacter(const std::string& tag) const;
    std::optional<int> GetCharacterShards(const std::string& tag) const;
    /// The shards held per character, also for characters not owned, in the order they came.
    const std::vector<std::pair<std::string, int>>& CharacterShards() const { return ownedShards; }
    /// Whether there are shards of the character and at least `amount` of them.
    bool HasCharacterShardCount(const std::string& tag, int amount) const;
    /// Whether an owned character's shards reach what its next level asks for.
    bool HasCharacterShardCountForNextUpgrade(const std::string& tag) const;
    /// The active character's tag; the default character when the active one is not owned.
    const std::string& GetSelectedCharacter() const;
    /// Whether an entry of its shards holds what its level 0 needs: without an entry, not even a
    /// need of 0 is met.
    bool CanAddCharacter(const CharacterItem& character) const;
    /// Unlocks a character that is not owned, spending the shards of its level 0 from their entry
    /// (false without one). A character already owned is left as it is and answers false.
    bool AddCharacter(const std::string& tag, int level, bool setAsActive);
    bool AddCharacterShards(const std::string& tag, int amount, bool userInitiated);
    bool RemoveCharacterShards(const CharacterItem& character, int amount);
    /// Makes an owned character the active one; throws for one not owned.
    void SetCharacter(const std::string& tag);
    /// The recorded upgrade choice of a level, or -1.
    int GetProgressionIndexForLevel(const std::string& tag, int level) const;
    /// An owned character at its last level or beyond; false for one not owned.
    bool IsMaxLevel(const CharacterItem& character) const;
    /// An owned character below its last level whose shards (where it needs them) and, with
    /// `checkForMoney`, the wallet's money reach the requirements of its next level.
    bool CanUpgradeCharacter(const CharacterItem& character, const Wallet& wallet,
                             bool checkForMoney = true) const;
    /// Raises an owned character one level: the wallet pays the next level's money, its shards
    /// are spent, the upgrade is counted and reported, and the choice made at this rank is
    /// recorded. False, changing nothing, when it cannot be upgraded.
    bool UpgradeCharacter(const CharacterItem& character, int chosenNode, Wallet& wallet);

    /// Raised after a character was upgraded, with its tag and new level.
    engine::Event<const std::string&, int> OnCharacterUpgraded;

    Json ToJson() const;
    static std::shared_ptr<CharacterInventory> FromJson(const Json& json);

    std::string ActiveCharacter = DefaultCharacter;
    std::string ActiveSkin = DefaultSkin;
    game::Counters* counters = nullptr;

private:
    std::vector<std::pair<std::string, int>> ownedCharacters;
    std::vector<std::pair<std::string, int>> ownedShards;
    std::vector<std::pair<std::string, std::vector<int>>> characterProgressions;
};

/// The skins owned for each character and the skin the player character wears.
class SkinInventory {
public:
    SkinInventory();

    bool HasSkin(const std::string& character, const std::string& skin) const;
    /// Adds the skin to the character's list, creating the list when missing; it is worn only
    /// when the character is the one whose skins this record chooses from.
    void AddSkin(const std::string& character, const std::string& skin, bool setTheSkin = true);
    /// Throws when the active character does not own the skin.
    void SetSkin(const std::string& skin);
    void RemoveSkin(const std::string& character, const std::string& skin);

    Json ToJson() const;
    static std::shared_ptr<SkinInventory> FromJson(const Json& json);

    std::string ActiveSkin = CharacterInventory::DefaultSkin;
    std::string ActiveCharacter = CharacterInventory::DefaultCharacter;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> availableSkins;
};

}  // namespace game

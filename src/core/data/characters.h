#pragma once
#include "core/currency.h"
#include "core/data/general_rarity.h"
#include "core/fast_random.h"
#include "core/hash_list.h"
#include "core/localization/loc_man.h"
#include "engine/content/type_info.h"

#include <boost/describe/enum.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class UserAccount;

/// A playable character: its default weapons, starting powerup and perks, default skin, its level
/// progression with a choice per level, a rarity that sets its prices and shard needs, and the rule
/// that unlocks it.
class CharacterItem : public IUniqueTag, public LocalizedData {
public:
    enum class ProgressType : int32_t {
        STARTING_POWERUP = 0,
        STARTING_SECOND_WEAPON = 1,
        STARTING_PERK = 2,
        PERK = 3,
        NONE = 4
    };
    BOOST_DESCRIBE_NESTED_ENUM(ProgressType, STARTING_POWERUP, STARTING_SECOND_WEAPON, STARTING_PERK, PERK,
                               NONE)
    struct CharacterProgressionNode {
        static void Describe(engine::TypeInfo<CharacterProgressionNode>& type);
        ProgressType type = ProgressType::NONE;
        std::string data;
    };
    struct CharacterProgressionLevelChoices {
        static void Describe(engine::TypeInfo<CharacterProgressionLevelChoices>& type);
        std::vector<CharacterProgressionNode> choices;
    };
    static void Describe(engine::TypeInfo<CharacterItem>& type);

    std::string UniqueTag() const override { return uniqueTag; }
    std::string UIName() { return Loc().Name(); }
    std::string UIDescription() { return Loc().Description(); }
    std::string NameLocTag() { return Loc().LocNameTag(); }
    std::string DescriptionLocTag() { return Loc().LocDescriptionTag(); }
    int32_t ClampLevel(int32_t level) const;
    /// The dukat price of the level from "character-price", by the rarity's column.
    MoneyAmount GetMoneyRequiredFor(int32_t level) const;
    /// The shards for the level from "character-shards"; 0 without shards.
    int32_t GetShardsRequiredFor(int32_t level) const;
    /// Available by shards owned, or by world progress on the normal difficulty.
    bool IsAvailable(const UserAccount& account) const;
    /// The same rule from the facts it needs: the shards owned, the progression index of the latest
    /// world unlocked on normal (nothing when none is), whether it is completed, and the number of
    /// progression worlds.
    bool IsAvailableWith(int32_t ownedShards, std::optional<int32_t> latestUnlockedIndex,
                         bool latestCompleted, int32_t progressionWorldCount) const;

    GeneralRarity rarity = GeneralRarity::Common;
    std::string uniqueTag;
    std::string defaultWeapon;
    std::vector<CharacterProgressionLevelChoices> progression;
    std::string defaultSecondWeapon;
    std::string startingPowerup;
    std::vector<std::string> startingPerks;
    std::string defaultSkin;
    std::string customLocPrefix;
    std::string icon;
    std::string alternateIcon;
    float shopIconScale = 1;
    int32_t maxLevel = 10;
    bool showInShop = true;
    MoneyAmount price;
    bool shardsRequired = true;
    int32_t minWorldUnlocked = 1;
    std::string visualTemplate;
    std::string UIDisplayTemplate;
    std::string name;
    std::string description;

private:
    std::string TableColumn() const;
    std::string LocTag() const override { return uniqueTag; }
    std::string LocPrefix() const override { return customLocPrefix.empty() ? "EQ" : customLocPrefix; }
    std::string OwnName() const override { return name; }
    std::string OwnDescription() const override { return description; }
};

/// A look of a character: head and body meshes and materials.
class CharacterSkin : public IUniqueTag, public LocalizedData {
public:
    static void Describe(engine::TypeInfo<CharacterSkin>& type);
    std::string UniqueTag() const override { return SkinTag; }

    std::string TargetCharacter;
    bool ShowIfNotOwned = true;
    bool ShopSkin = true;
    std::string SkinName;
    std::string SkinDescription;
    std::string SkinPortrait;
    std::string SkinTag;
    std::string HeadMesh;
    std::string BodyMesh;
    std::vector<std::string> HeadMaterials;
    std::vector<std::string> BodyMaterials;

private:
    std::string LocTag() const override { return SkinTag; }
    std::string LocPrefix() const override { return "SKIN"; }
    std::string OwnName() const override { return SkinName; }
    std::string OwnDescription() const override { return SkinDescription; }
};

class CharacterIndex : public GenericDataIndex<std::shared_ptr<CharacterItem>> {
public:
    /// A random owned character drawn from the generator, or any character when none is given.
    std::shared_ptr<CharacterItem> GetRandomCharacter(const UserAccount& account, FastRandom* rnd);
    std::shared_ptr<CharacterItem> GetRandomCharacterOf(const std::vector<std::string>& ownedTags,
                                                        FastRandom* rnd);
};

class CharacterSkinIndex : public GenericDataIndex<std::shared_ptr<CharacterSkin>> {
public:
    std::vector<std::shared_ptr<CharacterSkin>> ShopSkins();
    /// The skins of a character, or nullptr when it has none.
    const HashList<std::shared_ptr<CharacterSkin>>* GetFor(std::string_view characterTag);

protected:
    void InitializeData() override;

private:
    std::unordered_map<std::string, HashList<std::shared_ptr<CharacterSkin>>> skinsPerCharacter;
};

}  // namespace game

/*
 * Describes characters and skins to the content reader, loads them into their indexes, and answers
 * what a character costs and when it can be had. A static initialiser registers ReadCharacters
 * with DataManager; when run, it reads one catalogue and fills both item lists from it.
 * InitializeData then groups the skins by character for GetFor. Prices and shard counts are not
 * stored on the character but looked up in shared tables, with the rarity as column and the level
 * as row.
 */
#include "core/data/characters.h"
#include "core/data/data_reading.h"
#include "engine/content/asset.h"

#include "core/csv_table.h"
#include "core/data/content_codecs.h"
#include "core/data/data_manager.h"
#include "core/random/util_random.h"

namespace game {
void CharacterItem::CharacterProgressionNode::Describe(engine::TypeInfo<CharacterProgressionNode>& type) {
    type.Field("type", &CharacterProgressionNode::type);
    type.Field("data", &CharacterProgressionNode::data);
}

void CharacterItem::CharacterProgressionLevelChoices::Describe(
    engine::TypeInfo<CharacterProgressionLevelChoices>& type) {
    type.Field("choices", &CharacterProgressionLevelChoices::choices);
}

void CharacterItem::Describe(engine::TypeInfo<CharacterItem>& type) {
    using T = CharacterItem;
    GAME_FIELD(rarity);
    GAME_FIELD(uniqueTag).Required();
    GAME_FIELD(defaultWeapon);
    GAME_FIELD(progression);
    GAME_FIELD(defaultSecondWeapon);
    GAME_FIELD(startingPowerup);
    GAME_FIELD(startingPerks);
    GAME_FIELD(defaultSkin);
    GAME_FIELD(customLocPrefix);
    GAME_FIELD(icon);
    GAME_FIELD(alternateIcon);
    GAME_FIELD(shopIconScale);
    GAME_FIELD(maxLevel);
    GAME_FIELD(showInShop);
    GAME_FIELD(price);
    GAME_FIELD(shardsRequired);
    GAME_FIELD(minWorldUnlocked);
    GAME_FIELD(visualTemplate);
    GAME_FIELD(UIDisplayTemplate);
    GAME_FIELD(name);
    GAME_FIELD(description);
}

// The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when its
// bounds are reversed. With maxLevel 10, level 12 gives 10; with maxLevel -1, every level gives 0.
int32_t CharacterItem::ClampLevel(int32_t level) const {
    return std::clamp(level, 0, std::max(maxLevel, 0));
}

// Unique characters share the Legendary column; the other rarities use their own name, which must
// therefore match a column title exactly, or the table lookup throws.
std::string CharacterItem::TableColumn() const {
    if (rarity == GeneralRarity::Unique) return "Legendary";
    return GeneralRarityUtil::Name(rarity);
}

MoneyAmount CharacterItem::GetMoneyRequiredFor(int32_t level) const {
    // Answered before the table is touched, so this rarity needs no column there.
    if (rarity == GeneralRarity::None) return MoneyAmount::For(0, CurrencyID::Dukat);
    // Level 0 is the first data row. The default ClampRow mode applies, so a level past the end of
    // the table costs as much as the last row.
    int32_t value = DataManager::GetTable("character-price").GetInt(TableColumn(), level);
    return MoneyAmount::For(value, CurrencyID::Dukat);
}

// The order of the tests matters: a character that needs no shards gives 0 whatever its rarity,
// and only then does rarity None give a flat 1 for every level.
int32_t CharacterItem::GetShardsRequiredFor(int32_t level) const {
    if (!shardsRequired) return 0;
    if (rarity == GeneralRarity::None) return 1;
    return DataManager::GetTable("character-shards").GetInt(TableColumn(), level);
}

// A character bought with shards depends on the shards alone, measured against level 0; world
// progress is ignored. For the others, no unlocked world means not available.
bool CharacterItem::IsAvailableWith(int32_t ownedShards, std::optional<int32_t> latestUnlockedIndex,
                                    bool latestCompleted, int32_t progressionWorldCount) const {
    if (shardsRequired) return ownedShards >= GetShardsRequiredFor(0);
    if (!latestUnlockedIndex) return false;
    if (*latestUnlockedIndex >= minWorldUnlocked) return true;
    // A minimum equal to the number of worlds asks for the latest world to be finished. With 5
    // worlds and a minimum of 5, a latest index of 4 falls short above, and latestCompleted
    // decides.
    if (minWorldUnlocked == progressionWorldCount) return latestCompleted;
    return false;
}

void CharacterSkin::Describe(engine::TypeInfo<CharacterSkin>& type) {
    using T = CharacterSkin;
    // InitializeData groups by this text and GetFor searches by it, so it has to equal the
    // character's tag exactly.
    GAME_FIELD(TargetCharacter).Required();
    GAME_FIELD(ShowIfNotOwned);
    GAME_FIELD(ShopSkin);
    GAME_FIELD(SkinName);
    GAME_FIELD(SkinDescription);
    GAME_FIELD(SkinPortrait);
    GAME_FIELD(SkinTag).Required();
    GAME_FIELD(HeadMesh);
    GAME_FIELD(BodyMesh);
    GAME_FIELD(HeadMaterials);
    GAME_FIELD(BodyMaterials);
}

std::shared_ptr<CharacterItem> CharacterIndex::GetRandomCharacterOf(const std::vector<std::string>& ownedTags,
                                                                    FastRandom* rnd) {
    CheckInit();
    if (!rnd) return Util::PickAtRandom(ItemList);
    // Collected in the order of ItemList, so neither the order of ownedTags nor a tag listed twice
    // affects the pick.
    std::vector<std::shared_ptr<CharacterItem>> owned;
    for (const auto& character : ItemList)
        if (std::ranges::find(ownedTags, character->uniqueTag) != ownedTags.end()) owned.push_back(character);
    return rnd->Pick(owned);
}

std::vector<std::shared_ptr<CharacterSkin>> CharacterSkinIndex::ShopSkins() {
    CheckInit();
    std::vector<std::shared_ptr<CharacterSkin>> skins;
    for (const auto& skin : ItemList)
        if (skin->ShopSkin) skins.push_back(skin);
    return skins;
}

// The pointer refers into skinsPerCharacter and must not be kept across InitializeData, which
// clears the map. A character without skins gives nullptr, not an empty list.
const HashList<std::shared_ptr<CharacterSkin>>* CharacterSkinIndex::GetFor(std::string_view characterTag) {
    CheckInit();
    auto found = skinsPerCharacter.find(std::string(characterTag));
    return found == skinsPerCharacter.end() ? nullptr : &found->second;
}

// Clearing first keeps skins of an earlier load from staying in the groups. The groups share their
// skin objects with ItemList.
void CharacterSkinIndex::InitializeData() {
    skinsPerCharacter.clear();
    for (const auto& skin : ItemList)
        skinsPerCharacter[skin->TargetCharacter].Add(skin);
}

// The index reads its own file of content/data at the start.

/// data/characters: the characters and their skins.
class CharacterCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<CharacterCatalogue>& type);
    std::vector<CharacterItem> characters;
    std::vector<CharacterSkin> skins;
};

namespace {

// Field checks run on the plain vectors before they are turned into the shared items that the
// indexes hold.
void ReadCharacters(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    using namespace DataReading;
    auto characters = ReadCatalogue<CharacterCatalogue>("data/characters", issues);
    RequireFields(characters->characters, "data/characters", "characters", issues);
    RequireFields(characters->skins, "data/characters", "skins", issues);
    data.Characters().ItemList = Shared(characters->characters);
    data.CharacterSkins().ItemList = Shared(characters->skins);
}

// The constant exists for the call that initialises it, which registers the reader during static
// initialisation; nothing reads its value.
[[maybe_unused]] const bool kRead = DataManager::AddIndex(4, &ReadCharacters);

}  // namespace

ENGINE_REGISTER(CharacterCatalogue, engine::Asset);

// These two names are the keys in the catalogue's data, and ReadCharacters passes the same words
// to RequireFields, so a renamed key has to change in both places.
void CharacterCatalogue::Describe(engine::TypeInfo<CharacterCatalogue>& type) {
    type.Field("characters", &CharacterCatalogue::characters);
    type.Field("skins", &CharacterCatalogue::skins);
}

CharacterIndex& DataManager::Characters() {
    return GetIndex<CharacterIndex>();
}
CharacterSkinIndex& DataManager::CharacterSkins() {
    return GetIndex<CharacterSkinIndex>();
}

}  // namespace game

#pragma once
#include "core/currency.h"
#include "core/data/equipment_slot.h"
#include "core/data/general_rarity.h"
#include "core/hash_list.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "engine/content/type_info.h"
#include "engine/scene/object.h"

#include <boost/describe/enum.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace game {

class EquipmentTrait;

BOOST_DESCRIBE_ENUM(EquipmentSlotType, MainWeapon, Head, Chest, Feet, Pet, Aura)
enum class EquipmentAttachmentPoint : int32_t { None = 0, HeadRigid = 1, BodySkinned = 2 };
BOOST_DESCRIBE_ENUM(EquipmentAttachmentPoint, None, HeadRigid, BodySkinned)

namespace EquipmentSlotTypeUtil {
const std::array<EquipmentSlotType, 6>& Slots();
}

/// A piece of equipment the player can own: its slot, rarity, level limit, the rules for cards and
/// per-level requirements (from the "equipment-cards", "equipment-mastery" and "equipment-price"
/// tables), and what it does to the character when equipped.
class EquipmentItem : public IUniqueTag, public IFrequency, public LocalizedData {
public:
    virtual ~EquipmentItem() = default;
    template <typename T>
    static void DescribeFields(engine::TypeInfo<T>& type);

    std::string UniqueTag() const override { return uniqueTag; }
    float Frequency() const override { return relativeFrequency; }
    std::string UIName() { return Loc().Name(); }
    std::string UIDescription() { return Loc().Description(); }
    std::string NameLocTag() { return Loc().LocNameTag(); }
    std::string DescriptionLocTag() { return Loc().LocDescriptionTag(); }
    bool IsSpecial() const { return !characterSpecialTag.empty(); }
    virtual std::string VisualTemplate() const { return visualTemplate; }

    int32_t ClampLevel(int32_t level) const;
    int32_t GetCardsRequiredFor(int32_t level) const;
    int32_t GetMasteryRequiredFor(int32_t level) const;
    MoneyAmount GetMoneyRequiredFor(int32_t level) const;
    /// 0 up to cap(1) points, L above cap(L) up to cap(L + 1), and 4 above cap(4).
    int32_t GetMasteryLevel(int32_t xp) const;
    std::vector<std::shared_ptr<EquipmentTrait>>& GatherTraits(
        int32_t level, std::vector<std::shared_ptr<EquipmentTrait>>& traits);
    std::vector<std::shared_ptr<EquipmentTrait>> GatherTraits(int32_t level);

    /// Puts the item on the player's character (nothing without one); true when it counts as equipped.
    virtual bool Equip(engine::Object* player, int32_t itemLevel, bool firstTime) = 0;
    virtual bool Unequip(engine::Object* player) = 0;
    virtual void GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits, int32_t level) = 0;
    /// Carries a level just raised to what the item stands for outside the account (a weapon's
    /// template); throws when it cannot.
    virtual void ApplyLevel(int32_t) {}

    EquipmentSlotType targetSlot = EquipmentSlotType::MainWeapon;
    GeneralRarity rarity = GeneralRarity::Common;
    float relativeFrequency = 1;
    std::string uniqueTag;
    std::string customLocPrefix;
    std::string icon;
    std::string alternateIcon;
    float shopIconScale = 1;
    int32_t maxLevel = 20;
    bool showInShop = true;
    bool specialUse = false;
    std::string characterSpecialTag;
    MoneyAmount price;
    bool generateCards = true;
    bool cardsRequired = true;
    int32_t unlockThreshold = 2;
    int32_t minimumLevelStep = 2;
    int32_t cardsPerLevel = 1;
    int32_t minWorldUnlocked = 1;
    EquipmentAttachmentPoint attachmentPoint = EquipmentAttachmentPoint::None;
    std::string visualTemplate;
    std::string name;
    std::string description;

private:
    std::string Column() const;
    std::string LocTag() const override { return uniqueTag; }
    std::string LocPrefix() const override { return customLocPrefix.empty() ? "EQ" : customLocPrefix; }
    std::string OwnName() const override { return name; }
    std::string OwnDescription() const override { return description; }
};

/// Equipping starts a set of effects on the character, some scaled with the item's level.
class PassiveEquipment : public EquipmentItem {
public:
    static void Describe(engine::TypeInfo<PassiveEquipment>& type);
    bool Equip(engine::Object* player, int32_t itemLevel, bool firstTime) override;
    bool Unequip(engine::Object* player) override;
    void GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits, int32_t level) override;
    float ScaleAt(int32_t level) const { return scalePerLevel * static_cast<float>(level) + 1.0f; }

    /// Effects applied as they are, by content path ("data/effects/...").
    std::vector<std::string> fixedEffects;
    /// Effects applied scaled by `ScaleAt` the item's level, by content path.
    std::vector<std::string> scalableEffects;
    float scalePerLevel = 0.05f;
};

/// Which companion each player has: one at a time.
class PetSlots {
public:
    /// Records the new pet and hands back the one it replaces, for the caller to destroy.
    engine::Ref<engine::Object> Replace(engine::Ref<engine::Object> player, engine::Ref<engine::Object> pet);
    /// Forgets the player's pet and hands it back.
    engine::Ref<engine::Object> Remove(engine::Ref<engine::Object> player);
    engine::Ref<engine::Object> PetOf(engine::Ref<engine::Object> player) const;

private:
    std::vector<std::pair<engine::Ref<engine::Object>, engine::Ref<engine::Object>>> pets;
};

/// A companion next to the character, scaled to the item's level. Equipping again replaces the
/// companion rather than adding one, and unequipping removes it.
class PetEquipment : public EquipmentItem {
public:
    static void Describe(engine::TypeInfo<PetEquipment>& type);
    bool Equip(engine::Object* player, int32_t itemLevel, bool firstTime) override;
    bool Unequip(engine::Object* player) override;
    void GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits, int32_t level) override;
    static PetSlots& Slots();

    /// The companion's template below "templates/" ("props/gun-drone"): its root carries the prop.
    std::string petTemplate;
};

/// A weapon of the main-weapon slot: equipping puts an instance of its template into the hand.
class WeaponEquipment : public EquipmentItem {
public:
    static void Describe(engine::TypeInfo<WeaponEquipment>& type);
    bool Equip(engine::Object* player, int32_t itemLevel, bool firstTime) override;
    bool Unequip(engine::Object* player) override;
    void GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits, int32_t level) override;
    /// The weapon's template takes the level, so that its copies come at it.
    void ApplyLevel(int32_t level) override;

    /// The weapon template's tag: the weapon index names its file ("weapons/shotgun").
    std::string weaponTemplate;
    bool abilityWeapon = false;
    /// The weapon of a character's ability: the shops and the weapon offers leave it out.
    bool IsAbilityWeapon() const { return abilityWeapon; }
};

/// All equipment, by tag and grouped by slot, by rarity and by both; special items are found by
/// tag but kept out of the groups.
class EquipmentItemIndex : public GenericDataIndex<std::shared_ptr<EquipmentItem>> {
public:
    using Items = HashList<std::shared_ptr<EquipmentItem>>;
    const Items& GetItemsFor(EquipmentSlotType slot);
    const Items& GetItemsFor(GeneralRarity rarity);
    const Items& GetItemsFor(EquipmentSlotType slot, GeneralRarity rarity);
    std::shared_ptr<EquipmentItem> GetWeaponForTag(std::string_view weaponTag) const;

protected:
    void InitializeData() override;

private:
    std::vector<Items> itemsPerRarity;
    std::vector<Items> itemsPerSlot;
    std::vector<std::vector<Items>> itemsPerSlotPerRarity;
};

}  // namespace game

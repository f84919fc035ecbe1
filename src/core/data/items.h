#pragma once
#include "core/currency.h"
#include "core/data/general_rarity.h"
#include "core/hash_list.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "engine/base/event.h"
#include "engine/content/type_info.h"

#include <boost/describe/enum.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ActorEffect;
class PlayerController;
class PlaySession;
struct WeaponStats;

enum class ItemType : int32_t { FOOD = 0, POTION = 1, TURRET = 2, OTHER = 3 };
BOOST_DESCRIBE_ENUM(ItemType, FOOD, POTION, TURRET, OTHER)
enum class ItemRarity : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Unique = 4 };
BOOST_DESCRIBE_ENUM(ItemRarity, Common, Rare, Epic, Legendary, Unique)

/// A consumable that the player carries into a run in the belt: food and potions apply effects,
/// turrets and drones are deployed.
class GameItem : public IFrequency, public IUniqueTag, public LocalizedData {
public:
    /// The effect copies that one use started on the player, in the order of `itemEffects`.
    using AppliedEffects = std::vector<std::shared_ptr<ActorEffect>>;

    static void Describe(engine::TypeInfo<GameItem>& type);
    template <typename T>
    static void DescribeFields(engine::TypeInfo<T>& type);

    std::string UniqueTag() const override { return id; }
    float Frequency() const override { return relativeFrequency; }
    const std::string& ID() const { return id; }
    /// The id in title case, for the designers' table.
    std::string Name() const;
    bool TurretOrDrone() const { return type == ItemType::TURRET; }
    /// The lifetime that a turret's deploy action gives the prop; -1 for other items (defined
    /// with the deploy action, actors/actions/spawn_prop_action.cpp).
    float TurretLifetime() const;
    std::string UIName() const { return LocMan::Get(nameKey); }
    std::string UIDescription() const { return LocMan::Get(descriptionKey); }
    bool operator==(const GameItem& other) const { return id == other.id; }

    /// The in-run shop price: dearer with difficulty, world and every second stage.
    MoneyAmount ShopPrice(int32_t difficulty, int32_t world, int32_t stage, bool discounted) const;
    /// Performs the actions, applies the effects, plays the sound, raises `OnUse`, counts the use
    /// and reports it, then hands the applied effects to `callback`. A refused action with
    /// `actionPriority` set plays the error sound and stops the use: the item is not spent. Without
    /// a player nothing is performed or applied. Defined by the game flow
    /// (flow/session/data_rules.cpp), where actors and effects are.
    void Activate(PlayerController* player, const std::function<void(const AppliedEffects&)>& callback);

    static const std::vector<std::string>& ColumnTitles();
    std::vector<std::string> DataValues() const;
    /// Counts the use under the run's `CounterItemUse` + id and reports it (defined by the game
    /// flow, flow/session/data_rules.cpp); nothing outside a run.
    void CountUseInRun() const;

    std::string id;
    std::string nameKey;
    std::string descriptionKey;
    std::string icon;
    float iconScale = 1;
    ItemType type = ItemType::FOOD;
    bool actionPriority = true;
    /// Actions the player performs on use, in order, by content path ("data/actions/...").
    std::vector<std::string> itemActions;
    /// Effects applied to the player on use, in order, by content path ("data/effects/...").
    std::vector<std::string> itemEffects;
    ItemRarity rarity = ItemRarity::Common;
    float relativeFrequency = 1;
    bool showInShop = true;
    MoneyAmount price;
    int32_t maxEquipedAmount = 0;
    /// The clip played once on use, by content path.
    std::string useSound;
    /// Raised after a use with the item, true and the effects applied.
    engine::Event<const GameItem&, bool, const AppliedEffects&> OnUse;

private:
    std::string LocTag() const override { return id; }
    std::string LocPrefix() const override { return "ITEM"; }
    std::string OwnName() const override { return UIName(); }
    std::string OwnDescription() const override { return UIDescription(); }
};

/// A turret or drone from the belt. Its weapon stats are those of the gun it deploys.
class TurretItem : public GameItem {
public:
    static void Describe(engine::TypeInfo<TurretItem>& type);
    /// The deployed gun's stats at level 0, or null when the item deploys no gun (defined with
    /// the deploy action, actors/actions/spawn_prop_action.cpp).
    const WeaponStats* TurretStats() const;
};

/// A key that opens a gate inside a level.
class QuestItem : public IUniqueTag, public LocalizedData {
public:
    enum class QuestItemType : int32_t { GateKey = 0 };
    BOOST_DESCRIBE_NESTED_ENUM(QuestItemType, GateKey)
    static void Describe(engine::TypeInfo<QuestItem>& type);
    std::string UniqueTag() const override { return id; }
    bool IsCountable() const { return countable; }
    std::string UIName() { return Loc().Name(); }
    std::string UIDescription() { return Loc().Description(); }

    std::string id;
    QuestItemType type = QuestItemType::GateKey;
    bool countable = true;
    std::string icon;

private:
    std::string LocTag() const override { return id; }
    std::string LocPrefix() const override { return "QITEM"; }
    std::string OwnName() const override { return {}; }
    std::string OwnDescription() const override { return {}; }
};

/// Every belt item, with lookups by id, kind and rarity and the three random pseudo-ids that loot
/// tables, gifts and daily rewards use.
class ItemIndex {
public:
    static constexpr const char* RANDOM_TAG = "random";
    static constexpr const char* RANDOM_CONSUMEABLE_TAG = "random-consumeable";
    static constexpr const char* RANDOM_TURRET_TAG = "random-turret";
    using Item = std::shared_ptr<GameItem>;

    /// A random pick for the pseudo-ids (an empty list throws), else the item of that id or nullptr.
    Item GetItem(std::string_view id, bool shop = true) const;
    bool ItemExists(std::string_view id) const;
    std::vector<Item> AllItems(bool shop) const;
    std::vector<Item> Consumeables(bool shop) const;
    std::vector<Item> TurretsAndDrones(bool shop) const;
    std::vector<Item> FoodItems(bool shop) const;
    std::vector<Item> PotionItems(bool shop) const;
    std::vector<Item> NonTypeItems(bool shop) const;
    /// The shop items of a rarity; the lists are built once.
    const std::vector<Item>& GetItemsOfRarity(ItemRarity rarity);
    const Item& Empty() const { return empty; }

    std::string EquipItemSound;
    std::string UneqipItemSound;
    std::vector<Item> items;
    Item empty;
    int32_t fourthSlotPrice = 0;
    int32_t fifthSlotPrice = 0;
    int32_t sixthSlotPrice = 0;

private:
    std::vector<Item> Filtered(bool shop, const std::function<bool(const GameItem&)>& keep) const;
    std::optional<std::vector<std::vector<Item>>> itemsByRarity;
};

namespace ItemRarityUtils {
glm::vec4 GetColor(ItemRarity rarity);
GeneralRarity ToGeneralRarity(ItemRarity rarity);
}  // namespace ItemRarityUtils

}  // namespace game

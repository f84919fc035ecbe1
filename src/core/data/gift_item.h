#pragma once
#include "core/json.h"

#include <boost/describe/enum.hpp>

#include <optional>
#include "engine/base/date_time.h"

#include <string>

namespace game {

class UserAccount;

/// The game's universal reward: one kind, a tag naming what is given, a quantity, an expiry and a
/// message. Every reward is granted through `ClaimTo`, which checks the gift against the account
/// and then changes it; a dry run answers what the claim would give and changes nothing.
class GiftItem {
public:
    enum class Type {
        Gems = 0,
        Medals = 1,
        Item = 2,
        Weapon = 3,
        WorldUnlock = 4,
        CharacterSkin = 5,
        StarterPack = 6,
        BeltSlot = 7,
        MetaChest = 8,
        EquipmentCard = 9,
        SpecialToken = 10,
        AdRule = 11,
        Currency = 12,
        TimedProduct = 13,
        SeasonPass = 14,
        CharacterShard = 15,
        CharacterItem = 16,
    };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Gems, Medals, Item, Weapon, WorldUnlock, CharacterSkin, StarterPack,
                               BeltSlot, MetaChest, EquipmentCard, SpecialToken, AdRule, Currency,
                               TimedProduct, SeasonPass, CharacterShard, CharacterItem)
    enum class ClaimStatus { OK = 0, Error = 1, Expired = 2, AlreadyOwned = 3, NoRoom = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(ClaimStatus, OK, Error, Expired, AlreadyOwned, NoRoom)
    static constexpr const char* ChestTypeNames[] = {"Common", "Rare", "Epic", "Legendary"};

    /// A gift of nothing, for lists that are filled in place.
    GiftItem() = default;
    /// Expires a year from now.
    GiftItem(Type giftType, std::string tagData, int quantity);
    GiftItem(Type giftType, std::string tagData, int quantity, engine::DateTime expirationDate,
             std::string message);

    ClaimStatus ClaimTo(UserAccount& account, bool dryRun = false, bool ignoreExpiration = false) const;
    ClaimStatus CheckWith(UserAccount& account) const { return ClaimTo(account, true, false); }
    ClaimStatus ClaimWithNoExpiration(UserAccount& account) const { return ClaimTo(account, false, true); }
    /// Checks a gift that came from outside (a gift code).
    bool Verify() const;
    std::string ToString() const;

    Json ToJson() const;
    /// The stored form; with `shortNames` the one-letter names of gift codes.
    static GiftItem FromJson(const Json& json, bool shortNames = false);
    /// The chest type a tag names before its first "|": a member name or 0 to 3.
    static std::optional<int> ParseChestType(const std::string& tag);

    Type GiftType = Type::Gems;
    std::string TagData;
    int Quantity = 0;
    engine::DateTime ExpirationDate;
    std::string Message;
};

}  // namespace game

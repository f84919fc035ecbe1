/*
 * Works out how a gift is shown: its icon, name, background, rarity, and the counts the account
 * already holds. GetDataForGift starts from values taken straight from the gift, calls GiftIcon
 * for the image, then lets a switch on the gift type refine the rest. GetTitleAndDescription is a
 * separate path that needs no account and covers fewer types. Nothing here grants a gift or
 * changes the account.
 */
#include "meta/gift_display.h"

#include "account/gifts/meta_chest.h"
#include "account/user_account.h"
#include "core/currency.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/gift_item.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"

namespace game {
namespace {

std::string CurrencyIcon(const std::string& key) {
    // The gem key is taken from Currency, while "energy" is matched by its literal key; every
    // other key, known or not, gets the coins.
    if (key == Currency::Gem().Key) return "gems";
    if (key == "energy") return "power-lightning";
    return "two-coins";
}

std::string RarityBackground(int rarity) {
    return "bg-rarity-" + std::to_string(rarity);
}

}  // namespace

std::string GiftIcon(const GiftItem& gift) {
    auto& data = DataManager::Instance();
    using Type = GiftItem::Type;
    switch (gift.GiftType) {
        case Type::Gems:
            return "gems";
        case Type::Medals:
            return "medal";
        case Type::Currency:
            return CurrencyIcon(gift.TagData);
        case Type::Item:
            // A missing item or one without an icon leaves the switch and ends at the generic
            // "present" icon; weapons and cards do the same.
            if (data.Items().ItemExists(gift.TagData))
                if (auto item = data.Items().GetItem(gift.TagData, false); item && !item->icon.empty())
                    return item->icon;
            break;
        case Type::Weapon:
        case Type::EquipmentCard:
            if (auto item = data.Equipment().Get(gift.TagData); item && !item->icon.empty())
                return item->icon;
            break;
        case Type::MetaChest:
            // Two lookups can fail, the tag's chest type and the chest's definition, and either
            // way the plain "chest" icon is used instead of "present".
            if (const auto type = GiftItem::ParseChestType(gift.TagData))
                if (const auto* chest = data.Chests().GetChest(
                        MetaChestUtil::TypeName(static_cast<MetaChest::ChestType>(*type))))
                    return chest->chestSprite;
            return "chest";
        default:
            break;
    }
    return "present";
}

GiftDisplayData GiftClaimerButton::GetDataForGift(const UserAccount& account, const GiftItem& gift,
                                                  bool onlyImportantBackgrounds) {
    auto& data = DataManager::Instance();
    GiftDisplayData shown;
    shown.quantity = gift.Quantity;
    shown.message = gift.Message;
    // The raw tag is the starting name. Types that call only `important` below, such as weapons
    // and character skins, keep it.
    shown.name = gift.TagData;
    shown.image = GiftIcon(gift);
    // Sets the name always but the background only when the caller wants one for ordinary gifts
    // too; otherwise the background keeps its default.
    auto plain = [&](std::string name) {
        shown.name = std::move(name);
        if (!onlyImportantBackgrounds) shown.background = "bg-plain";
    };
    // Ignores onlyImportantBackgrounds, so these gifts get their rarity background in both modes.
    // It leaves the name alone.
    auto important = [&](int rarity) {
        shown.rarity = rarity;
        shown.background = RarityBackground(rarity);
    };
    using Type = GiftItem::Type;
    switch (gift.GiftType) {
        case Type::Gems:
            plain("Gems");
            // This reads what the account holds at the time of the call, as do the other previous
            // quantities, so a caller that wants the count before the gift must ask before
            // claiming it.
            shown.previousQuantity = (*account.Wallet)[Currency::Gem()];
            break;
        case Type::Medals:
            plain("Medals");
            shown.previousQuantity = account.Medals;
            break;
        case Type::Item:
            plain(gift.TagData);
            // An item that the data does not know is never fetched, and its previous quantity
            // keeps the default.
            if (auto item = data.Items().ItemExists(gift.TagData) ? data.Items().GetItem(gift.TagData, false)
                                                                  : nullptr)
                shown.previousQuantity = account.ItemInventory->GetItemCount(*item);
            break;
        case Type::Weapon: {
            auto definition = data.Equipment().Get(gift.TagData);
            // A weapon missing from the equipment data is still shown, with rarity 0.
            important(definition ? static_cast<int>(definition->rarity) : 0);
            break;
        }
        case Type::EquipmentCard: {
            auto definition = data.Equipment().Get(gift.TagData);
            important(definition ? static_cast<int>(definition->rarity) : 0);
            shown.previousQuantity = account.EquipmentInventory->GetEquipmentCards(gift.TagData);
            shown.currentLevel = account.EquipmentInventory->GetEquipmentLevel(gift.TagData);
            if (definition) {
                // A level outside the item's levels asks for no cards.
                auto cards = [&](int level) {
                    return level >= 0 && level <= definition->maxLevel
                               ? definition->GetCardsRequiredFor(level)
                               : 0;
                };
                // The two limits bracket the current level. At level 4 of 5 they are the cards for
                // levels 4 and 5; at level 5 the next would be 6, beyond the maximum, so the
                // second limit is 0.
                shown.previousLevelLimit = cards(shown.currentLevel);
                shown.nextLevelLimit = cards(shown.currentLevel + 1);
            }
            break;
        }
        case Type::WorldUnlock: {
            // Find may give null, and what it points to may be empty as well, so both are tested
            // before the name is read; otherwise the tag serves as the name.
            const auto* world = data.Worlds().AllWorlds().Find(gift.TagData);
            plain(world && *world ? (*world)->Name : gift.TagData);
            // For a world, Quantity is an index into the difficulty names and not an amount.
            // Within range, the name of the difficulty replaces the gift's own message; outside it
            // the message stays.
            if (gift.Quantity >= 0 && gift.Quantity < DifficultyLevelCount)
                shown.message = DifficultyNames[static_cast<std::size_t>(gift.Quantity)];
            break;
        }
        case Type::CharacterSkin:
            // Skins, shards and character items have fixed rarities here (2, 1 and 3), whichever
            // character the tag names.
            important(2);
            break;
        case Type::StarterPack:
            plain("Starter pack");
            break;
        case Type::BeltSlot:
            plain("Belt slot");
            shown.previousQuantity = account.ItemInventory->UsedSlots();
            break;
        case Type::MetaChest: {
            // A tag that does not parse is shown as chest type 0, so the name and rarity are
            // always those of some chest type.
            auto type = GiftItem::ParseChestType(gift.TagData).value_or(0);
            auto chestType = static_cast<MetaChest::ChestType>(type);
            important(MetaChestUtil::ToGeneralRarity(chestType));
            shown.name = MetaChestUtil::GetLocalizedName(chestType) + " chest";
            break;
        }
        case Type::SpecialToken:
            plain("Special token");
            break;
        case Type::AdRule:
            plain("No advertisements");
            break;
        case Type::Currency:
            if (const auto* currency = Currency::GetByKey(gift.TagData)) {
                plain(currency->Name);
                shown.previousQuantity = (*account.Wallet)[*currency];
            } else {
                // An unknown currency shows its raw key and no previous quantity, since there is
                // nothing to look up in the wallet.
                plain(gift.TagData);
            }
            break;
        case Type::TimedProduct:
            plain(gift.TagData);
            break;
        case Type::SeasonPass:
            plain("Season pass");
            break;
        case Type::CharacterShard:
            important(1);
            shown.previousQuantity = account.CharacterInventory->GetCharacterShards(gift.TagData).value_or(0);
            break;
        case Type::CharacterItem:
            important(3);
            break;
        default:
            plain("?");
            break;
    }
    return shown;
}

void GiftClaimerButton::GetTitleAndDescription(const GiftItem& gift, std::string& title,
                                               std::string& description) {
    // Cleared first so that text left over from an earlier gift cannot remain: types not handled
    // below return with both strings empty, and the caller must expect that.
    title.clear();
    description.clear();
    using Type = GiftItem::Type;
    switch (gift.GiftType) {
        case Type::Gems:
            title = "Gems";
            description = "Spend them in the shop.";
            break;
        case Type::Item:
            title = gift.TagData;
            description = "An item for your belt.";
            break;
        case Type::Weapon:
            title = gift.TagData;
            description = "A new weapon.";
            break;
        case Type::EquipmentCard:
            title = gift.TagData;
            description = "Cards to upgrade it.";
            break;
        case Type::MetaChest:
            title = MetaChestUtil::GetLocalizedName(static_cast<MetaChest::ChestType>(
                        GiftItem::ParseChestType(gift.TagData).value_or(0))) +
                    " chest";
            description = "Open it to see what is inside.";
            break;
        case Type::Currency:
            if (const auto* currency = Currency::GetByKey(gift.TagData))
                title = currency->Name;
            else
                title = gift.TagData;
            description = "Added to your wallet.";
            break;
        default:
            // Returns instead of breaking, so that an empty title does not end up as a bare amount
            // such as " (x3)".
            return;
    }
    // A single gift gets no suffix; a quantity of 3 adds " (x3)".
    if (gift.Quantity >= 2) title += " (x" + std::to_string(gift.Quantity) + ")";
}

}  // namespace game

namespace game {

GiftClaimerButton& DataManager::GiftResolver() {
    // The resolver keeps nothing of its own: one serves the whole game.
    static GiftClaimerButton resolver;
    return resolver;
}

}  // namespace game

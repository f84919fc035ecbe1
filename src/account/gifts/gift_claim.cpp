/*
 * Grants a gift to an account and checks a gift's own data. ClaimTo looks up what TagData names in
 * the shared game data, compares it with the account, and then changes the wallet, an inventory,
 * world progress, the chest inbox or the ad rule. A dry run follows the same checks but answers
 * with a status before the grant. Verify never sees an account: it judges expiry, quantity and tag
 * alone, so a gift that passes can still be refused by ClaimTo for what the player already has.
 * The meaning of Quantity and TagData depends on GiftType, in both methods alike.
 */
#include "core/data/gift_item.h"

#include "account/gifts/meta_chest.h"
#include "account/monetisation/ad_rules.h"
#include "account/monetisation/timed_products.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <algorithm>
#include <charconv>

namespace game {
namespace {

/// The product id of the starter pack, whose gift also switches rewarded advertisements off.
constexpr const char* StarterPackProduct = "dukat_pack1";

// A missing or null list is not an array and so holds nothing. The text is compared as a JSON
// string, so an element of another JSON type does not match.
bool Contains(const Json& list, const std::string& text) {
    return list.is_array() && std::find(list.begin(), list.end(), Json(text)) != list.end();
}

// Keeps each source at most once in the list, so adding "gift" twice leaves one entry. A member
// that is absent or not an array is replaced by an empty array first, because push_back needs one.
void AddBlocker(Json& rule, const char* list, const std::string& source) {
    auto& blockers = rule[list];
    if (!blockers.is_array()) blockers = Json::array();
    if (!Contains(blockers, source)) blockers.push_back(source);
}

/// The item of an id, or for the random ids a random one among the shop items of that kind; none
/// when there is no such item.
ItemIndex::Item PickItem(const std::string& id) {
    // Only engine errors become null here; any other exception passes on to the caller. A caller
    // should keep the returned item instead of asking again, since a second call with a random id
    // may give a different one.
    try {
        return DataManager::Instance().Items().GetItem(id, true);
    } catch (const engine::Error&) {
        return nullptr;  // a random id with no candidate
    }
}

}  // namespace

// The usual order in a case is: refuse what is invalid or already owned, return OK if this is a
// dry run, then change the account. A new case must keep that order, or a mere question about a
// gift would grant it. The method is const because the gift itself is not marked as used;
// preventing a second claim of a consumable gift such as gems is left to the caller.
GiftItem::ClaimStatus GiftItem::ClaimTo(UserAccount& account, bool dryRun, bool ignoreExpiration) const {
    // A gift is still valid at the exact moment of ExpirationDate and expires only after it. With
    // ignoreExpiration the date is not looked at.
    if (!ignoreExpiration && engine::DateTime::UtcNow() > ExpirationDate) return ClaimStatus::Expired;
    auto& data = DataManager::Instance();
    // Logs for a real claim only, so that probing with a dry run stays quiet; the status is the
    // same either way. It serves outcomes that need a status of their own, such as AlreadyOwned.
    auto realError = [&](const std::string& message, ClaimStatus status) {
        if (!dryRun) engine::LogError("{}", message);
        return status;
    };
    // Logs on a dry run too, unlike realError, and the status is fixed to Error. It is used mainly
    // where the gift names something the data does not hold.
    auto error = [&](const std::string& message) {
        engine::LogError("{}", message);
        return ClaimStatus::Error;
    };
    // Ends a real claim, after the account has been changed. An empty message gives OK without a
    // log line.
    auto done = [&](const std::string& message) {
        if (!message.empty()) engine::LogInfo("{}", message);
        return ClaimStatus::OK;
    };
    switch (GiftType) {
        case Type::Gems:
            // A quantity of 0 or less is answered with AlreadyOwned and no log line, before the
            // wallet is touched, so a negative gift cannot take gems away. Medals, items, chests
            // and currencies begin with the same test.
            if (Quantity < 1) return ClaimStatus::AlreadyOwned;
            if (dryRun) return ClaimStatus::OK;
            account.Wallet->AddAmount(Currency::Gem(), Quantity, TagData);
            return done(fmt::format("[GIFT] Claimed {} gem(s)", Quantity));
        case Type::Medals:
            if (Quantity < 1) return ClaimStatus::AlreadyOwned;
            if (dryRun) return ClaimStatus::OK;
            account.AddMedals(Quantity);
            return done(fmt::format("[GIFT] Claimed {} medal(s)", Quantity));
        case Type::Item: {
            if (Quantity < 1) return ClaimStatus::AlreadyOwned;
            auto item = PickItem(TagData);
            if (!item) return error("[GIFT] Item '" + TagData + "' does not exist!");
            // The dry run has to ask whether the whole quantity fits, because it cannot learn this
            // from AddItem without changing the inventory. The real claim takes its answer from
            // AddItem's result instead.
            if (dryRun)
                return account.ItemInventory->CanFitItem(*item, Quantity) ? ClaimStatus::OK
                                                                          : ClaimStatus::NoRoom;
            if (!account.ItemInventory->AddItem(*item, Quantity, false)) {
                engine::LogError("[GIFT] Can't fit {} piece(s) of '{}' into inventory!", Quantity, TagData);
                return ClaimStatus::NoRoom;
            }
            return done(fmt::format("[GIFT] Claimed '{}' (x{})", TagData, Quantity));
        }
        case Type::Weapon: {
            auto definition = data.Equipment().Get(TagData);
            if (!definition) return error("[GIFT] Weapon '" + TagData + "' does not exist!");
            // Ownership is tested before the dry run returns, so the caller can learn from a dry
            // run that the weapon is already there.
            if (account.EquipmentInventory->IsOwned(TagData))
                return realError("[GIFT] Weapon '" + TagData + "' already owned!", ClaimStatus::AlreadyOwned);
            if (dryRun) return ClaimStatus::OK;
            account.EquipmentInventory->AddEquipment(*definition, true, 0);
            return done("[GIFT] Claimed weapon '" + TagData + "'!");
        }
        case Type::WorldUnlock: {
            // Quantity is the difficulty for this type, so 0 is a valid value and the usual test
            // for less than 1 is absent. The range check must come before the lock test and the
            // loop, since d is used as an index into WorldProgress.
            int d = Quantity;
            if (d < 0 || d >= static_cast<int>(account.WorldProgress.size()))
                return error(
                    fmt::format("[GIFT] Invalid diffculty {} for unlocking of world '{}'", d, TagData));
            const auto& worlds = data.Worlds().ProgressionWorlds();
            // Only a world of the progression list will do, because the loop below reaches its
            // target by walking that list.
            const auto* world = worlds.Find(TagData);
            if (!world) return error("[GIFT] World '" + TagData + "' does not exist, or not in progression.");
            if (!account.IsWorldLocked(d, **world))
                return realError("[GIFT] World '" + TagData + "' already unlocked.", ClaimStatus::Error);
            if (dryRun) return ClaimStatus::OK;
            // Unlocks the target by completing what comes before it: every progression world on
            // the lower difficulties, then the worlds ahead of the target on difficulty d. With
            // worlds A, B, C, target B and d = 1, it completes A, B and C on 0 and A on 1, then
            // returns on reaching B, which itself stays uncompleted on 1.
            for (int i = 0; i <= d; ++i)
                for (const auto& each : worlds) {
                    if (i == d && each->Tag == TagData) return ClaimStatus::OK;
                    auto& record = *account.WorldProgress[static_cast<std::size_t>(i)];
                    // Worlds that are already completed are passed over, so their stored record
                    // stays untouched.
                    if (!record.IsWorldCompleted(each->Tag))
                        record.UpdateWorldProgress(each->Tag, account.StageCount(*each), true, false);
                }
            return ClaimStatus::OK;
        }
        case Type::CharacterSkin: {
            auto skin = data.CharacterSkins().Get(TagData);
            if (!skin) return error("[GIFT] Character skin '" + TagData + "' does not exist!");
            // Skins are kept per character, so the check needs the target character from the
            // skin's data as well as the tag.
            if (account.SkinInventory->HasSkin(skin->TargetCharacter, TagData))
                return realError("[GIFT] Character skin '" + TagData + "' already owned!",
                                 ClaimStatus::AlreadyOwned);
            if (dryRun) return ClaimStatus::OK;
            account.SkinInventory->AddSkin(skin->TargetCharacter, skin->SkinTag, true);
            return done("[GIFT] Claimed character skin '" + TagData + "' (for '" + skin->TargetCharacter +
                        "')!");
        }
        // Gives nothing on any claim, and Verify rejects the type as well. The value still has a
        // case so that such a gift gets its own message instead of the unknown type one.
        case Type::StarterPack:
            return realError("[GIFT] Starter pack gift is obsolete!", ClaimStatus::Error);
        case Type::BeltSlot:
            if (!account.ItemInventory->CanAddMoreSlots())
                return realError("[GIFT] Belt slots are already at max!", ClaimStatus::AlreadyOwned);
            if (dryRun) return ClaimStatus::OK;
            account.ItemInventory->IncreaseSlots();
            return done("[GIFT] Claimed belt slot!");
        case Type::MetaChest: {
            if (Quantity < 1) return ClaimStatus::AlreadyOwned;
            // Only the known chest types: a gift code may carry any text or number here.
            auto type = ParseChestType(TagData);
            if (!type)
                return realError("[GIFT] Invalid chest type '" + TagData.substr(0, TagData.find('|')) + "'",
                                 ClaimStatus::Error);
            if (dryRun) return ClaimStatus::OK;
            // Text after the first bar becomes the special tag: a tag ending in "|summer" gives
            // "summer", and a tag without a bar gives an empty one.
            auto bar = TagData.find('|');
            auto special = bar == std::string::npos ? std::string() : TagData.substr(bar + 1);
            MetaChest chest;
            chest.Type = static_cast<MetaChest::ChestType>(*type);
            chest.SpecialTag = special;
            // The chest is stored without items, so its contents have to be made later from
            // Progression. The snapshot must therefore be taken now, while the account still has
            // the progress of the moment of the claim.
            chest.Defered = true;
            chest.Progression = ProgressionSnapshot::CreateFor(account);
            // Serialized once and added Quantity times, so a gift of 3 puts three equal entries in
            // the inbox, all with the same snapshot.
            auto stored = chest.ToJson();
            for (int i = 0; i < Quantity; ++i)
                account.ChestInbox.push_back(stored);
            return done(fmt::format("[GIFT] Claimed {} chest x{}", ChestTypeNames[*type], Quantity));
        }
        case Type::EquipmentCard:
            if (!data.Equipment().Has(TagData))
                return error("[GIFT] Equipment card '" + TagData + "' does not exist!");
            if (dryRun) return ClaimStatus::OK;
            account.EquipmentInventory->AddEquipmentCards(*data.Equipment().Get(TagData), Quantity, true);
            return done(fmt::format("[GIFT] Claimed {} card(s) for {}!", Quantity, TagData));
        case Type::SpecialToken:
            // The account holds a single token. Only the same text counts as owned; a different
            // token replaces the one before it.
            if (account.SpecialToken == TagData) {
                if (!dryRun) engine::LogWarning("[GIFT] Special token already present");
                return ClaimStatus::AlreadyOwned;
            }
            if (dryRun) return ClaimStatus::OK;
            account.SpecialToken = TagData;
            return done("[GIFT] Claimed special token!");
        case Type::AdRule: {
            // The tag is a kind with an optional source after a bar: "rewarded|promo" gives kind
            // "rewarded" and source "promo", while plain "rewarded" gives the source "gift".
            // Ownership is judged per source, so the same kind can be claimed again under another
            // source.
            auto bar = TagData.find('|');
            auto kind = TagData.substr(0, bar);
            auto source = bar == std::string::npos ? std::string("gift") : TagData.substr(bar + 1);
            auto& rule = account.UserAdRule;
            if (kind == "interstitial") {
                if (Contains(rule["interstitialBlockers"], source)) return ClaimStatus::AlreadyOwned;
                if (!dryRun) AddBlocker(rule, "interstitialBlockers", source);
                return ClaimStatus::OK;
            }
            if (kind == "rewarded") {
                // A rewarded rule blocks both sorts of advertisement, so it counts as owned only
                // when the source is in both lists. A source that has only the interstitial block
                // can still claim this one; AddBlocker then skips the list that already holds it.
                if (Contains(rule["interstitialBlockers"], source) &&
                    Contains(rule["rewardedBlockers"], source))
                    return ClaimStatus::AlreadyOwned;
                if (!dryRun) {
                    AddBlocker(rule, "interstitialBlockers", source);
                    AddBlocker(rule, "rewardedBlockers", source);
                }
                return ClaimStatus::OK;
            }
            // A kind that no rule knows gives nothing, and must not look granted.
            return error("[GIFT] Unknown ad kind '" + kind + "'");
        }
        case Type::Currency: {
            if (Quantity < 1) return ClaimStatus::AlreadyOwned;
            const auto* currency = Currency::GetByKey(TagData);
            if (!currency) return error("[GIFT] There's no currency with key '" + TagData + "'");
            if (dryRun) return ClaimStatus::OK;
            // TagData is taken up by the currency key here, so Message is passed with the amount,
            // where the gem case passes TagData.
            account.Wallet->AddAmount(*currency, Quantity, Message);
            return done(fmt::format("[GIFT] Claimed {} of {}(s)", Quantity, currency->Name));
        }
        case Type::TimedProduct: {
            if (!TimedProducts::IsKnownProduct(TagData))
                return realError("[GIFT] Incorrect product id!", ClaimStatus::Error);
            // Only a real claim switches advertisements off: a dry run must leave the account as
            // it was.
            if (!dryRun) {
                AdRules::SetInterstitialOff(account, TagData);
                if (TagData == StarterPackProduct) AdRules::SetRewardedOff(account, TagData);
            }
            // Tested after the advertisement rules are set, so a real claim for a product that is
            // already active still switches its advertisements off before it answers AlreadyOwned.
            if (TimedProducts::GetActiveProduct(account, TagData))
                return realError("[GIFT] Starter pack already owned!", ClaimStatus::AlreadyOwned);
            if (dryRun) return ClaimStatus::OK;
            // A product that is already on offer keeps that offer; otherwise one is made first, so
            // that the activation below finds an offered product in both cases.
            if (!TimedProducts::GetOfferedProduct(account, TagData))
                TimedProducts::OfferProduct(account, TagData);
            TimedProducts::ActivateProduct(account, TagData, true);
            account.EquipmentInventory->CheckForNewEquipment(true);
            return done("[GIFT] Claimed starter pack!");
        }
        case Type::SeasonPass:
            if (!account.CanPurchasePremiumSeason())
                return realError("[GIFT] Can't claim the season pass right now!", ClaimStatus::AlreadyOwned);
            if (dryRun) return ClaimStatus::OK;
            account.MarkPremiumPurchased();
            return ClaimStatus::OK;
        case Type::CharacterShard:
            if (!data.Characters().Has(TagData))
                return error("[GIFT] Character shards '" + TagData + "' does not exist!");
            if (dryRun) return ClaimStatus::OK;
            account.CharacterInventory->AddCharacterShards(TagData, Quantity, true);
            return done(fmt::format("[GIFT] Claimed {} shard(s) for {}!", Quantity, TagData));
        case Type::CharacterItem:
            if (!data.Characters().Has(TagData))
                return error("[GIFT] Character shards '" + TagData + "' does not exist!");
            if (dryRun) return ClaimStatus::OK;
            // An owned character gives OK in a dry run and in a real claim alike, with nothing
            // added; only the real claim reaches this log line.
            if (account.CharacterInventory->HasCharacter(TagData)) {
                engine::LogError("[GIFT] Character {} character already owned!", TagData);
                return ClaimStatus::OK;
            }
            // When the inventory refuses the character, the full shard amount for
            // GetShardsRequiredFor(0) is added first, whatever the player already holds. This must
            // come before AddCharacter. The pointer needs no null test, as Has was checked above.
            if (auto character = data.Characters().Get(TagData);
                !account.CharacterInventory->CanAddCharacter(*character))
                account.CharacterInventory->AddCharacterShards(TagData, character->GetShardsRequiredFor(0),
                                                               true);
            account.CharacterInventory->AddCharacter(TagData, 0, false);
            return done("[GIFT] Claimed " + TagData + " character!");
    }
    // Every case returns, so this is reached only by a GiftType value that has no case, such as a
    // number from stored data.
    engine::LogError("[GIFT] Can't claim {} - unknown type.", static_cast<int>(GiftType));
    return ClaimStatus::Error;
}

// Logs the reason for most refusals, but an expired gift, a starter pack, a bad chest type and an
// unknown product are refused silently.
bool GiftItem::Verify() const {
    if (ExpirationDate < engine::DateTime::UtcNow()) return false;
    auto& data = DataManager::Instance();
    // Returns false so that it can stand after || in the cases below: the message is logged only
    // when the check before it fails.
    auto fail = [](const std::string& message) {
        engine::LogError("{}", message);
        return false;
    };
    // Both ends are allowed: with a top of 100, the quantities 1 and 100 pass while 0 and 101
    // fail. The limit is passed twice, as a number to compare and as text for the message, so both
    // must be changed together.
    auto range = [&](const char* what, int top, const char* shown) {
        if (Quantity >= 1 && Quantity <= top) return true;
        return fail(
            fmt::format("{} quantity over/underflow : {} (allowed range is 1 - {})", what, Quantity, shown));
    };
    bool character = data.Characters().Has(TagData);
    switch (GiftType) {
        case Type::Gems:
            return range("Gems", 10000, "10.000");
        case Type::Medals:
            return range("Medals", 1000, "1.000");
        case Type::Item:
            // The quantity is checked first, and && stops there if it fails, so a bad gift logs
            // one reason and no item is looked up.
            return range("Item", 100, "100") &&
                   (PickItem(TagData) || fail("Item with tag '" + TagData + "' doesn't exist."));
        case Type::Weapon:
            return data.Equipment().Has(TagData) || fail("Weapon with tag '" + TagData + "' doesn't exist.");
        case Type::WorldUnlock: {
            // Quantity is a difficulty index here, so 0 is allowed and the top is one below the
            // count: with 3 levels, 0 to 2 pass.
            int top = DifficultyLevelCount - 1;
            if (Quantity < 0 || Quantity > top)
                return fail(fmt::format("Quantity -> Difficulty is out of range, got {} (expected [0-{}])",
                                        Quantity, top));
            return data.Worlds().AllWorlds().Find(TagData) ||
                   fail("World with tag '" + TagData + "' doesn't exist.");
        }
        case Type::CharacterSkin:
            return data.CharacterSkins().Has(TagData) ||
                   fail("Character skin with tag '" + TagData + "' doesn't exist.");
        case Type::StarterPack:
            return false;
        // These types use no lookup and no quantity limit. Whether they can be granted depends on
        // the account, which ClaimTo checks.
        case Type::BeltSlot:
        case Type::SpecialToken:
        case Type::SeasonPass:
            return true;
        case Type::MetaChest:
            return ParseChestType(TagData).has_value();
        case Type::EquipmentCard:
            return range("Weapon card", 100, "100") &&
                   (data.Equipment().Has(TagData) ||
                    fail("Weapon card with tag '" + TagData + "' doesn't exist."));
        case Type::AdRule:
            return TagData == "interstitial" || TagData == "rewarded" ||
                   fail("Tag data is not describing which ad type should it go to.");
        case Type::Currency:
            return range("Currency", 10000, "10.000") &&
                   (Currency::GetByKey(TagData) || fail("No currency with key '" + TagData + "'"));
        case Type::TimedProduct:
            return TimedProducts::IsKnownProduct(TagData);
        case Type::CharacterShard:
            return range("Shard", 100, "100") &&
                   (character || fail("Character shard with tag '" + TagData + "' doesn't exist."));
        case Type::CharacterItem:
            return character || fail("Character with tag '" + TagData + "' doesn't exist.");
    }
    return fail("Unknown gift type!");
}

}  // namespace game

// The analytics reports of the account, defined beside the account they read.
#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/json_dates.h"
#include "services/analytics.h"

namespace game {

// `claimed` is sent as a JSON array, which is empty when nothing was claimed; the two texts are
// passed on as given.
void AnalyticsManager::EV_AchievementDialog(const UserAccount& account,
                                            const std::vector<std::string>& claimed,
                                            const std::string& openedTime, const std::string& firstClaimed) {
    Report("achievement_dialog", {{"claimed", claimed},
                                  {"opened", openedTime},
                                  {"first", firstClaimed},
                                  {"brand_new", account.BrandNew}});
}

// `items` is the number of items in the chest, not their ids.
void AnalyticsManager::EV_ChestOpen(const MetaChest& chest) {
    Report("chest_open", {{"chest", MetaChestUtil::TypeName(chest.Type)},
                          {"items", chest.Items.size()},
                          {"tag", chest.SpecialTag}});
}

// Without a chest the type is sent as empty text. `waiting` is the inbox size at the moment of the
// call, so reporting before or after a chest is taken out gives different numbers.
void AnalyticsManager::EV_ChestPopup(const UserAccount& account, const MetaChest* chest, bool accepted) {
    Report("chest_popup", {{"chest", chest ? MetaChestUtil::TypeName(chest->Type) : ""},
                           {"waiting", account.ChestInbox.size()},
                           {"accepted", accepted}});
}

void AnalyticsManager::EV_DailyRewardDialog(const std::string& openedTime) {
    Report("daily_reward_dialog", {{"opened", openedTime}});
}

void AnalyticsManager::EV_EndScreen(const UserAccount& account, const std::string& arrivalTime,
                                    const std::string& statsPressedTime,
                                    const std::string& leaderboardPressedTime) {
    Report("EndScreen", {{"arrival", arrivalTime},
                         {"statsPressed", statsPressedTime},
                         {"leaderboardPressed", leaderboardPressedTime},
                         {"brand_new", account.BrandNew}});
}

void AnalyticsManager::EV_GemsForAD(int earned) {
    Report("gems_for_ad", {{"gems", earned}});
}

// The account is accepted but not read, so null is fine here.
void AnalyticsManager::EV_HomebaseArrival(const UserAccount*, bool activeCheckpoint) {
    Report("homebase_arrival", {{"active_checkpoint", activeCheckpoint}});
}

void AnalyticsManager::EV_HomebaseLeft(const UserAccount* account, double timeInBase) {
    // The inner braces make a JSON object with one key. An ordered object keeps the order of
    // insertion, so the optional field below follows the fixed one.
    nlohmann::ordered_json fields = {{"seconds", timeInBase}};
    // Without an account or its history the key is left out, which keeps "not known" apart from a
    // real value of 0.
    if (account && account->UserHistory)
        fields["play_start"] = static_cast<int>(account->UserHistory->PlayStart);
    Report("homebase_left", std::move(fields));
}

void AnalyticsManager::EV_OnboardingStep(const UserAccount& account, const std::string& step) {
    // Where the account stands: its talent level and the furthest world it has begun on the
    // furthest difficulty, with the sessions played.
    int difficulty = 0;
    // An account that has begun no world is reported with an empty world, stage 0 and difficulty
    // 0.
    std::string world;
    int stage = 0;
    // Fetched once, because the list is walked again for each difficulty. Its order decides which
    // world counts as the furthest.
    const auto worlds = WorldProgress::KnownWorlds();
    for (std::size_t d = 0; d < account.WorldProgress.size(); ++d)
        for (const auto& known : worlds)
            if (const int reached = account.WorldProgress[d]->GetProgress(known->UniqueTag()); reached > 0) {
                // The walk does not stop at a match; each later one overwrites the earlier, so the
                // last wins. With graveyard at 5 and desert at 3 on difficulty 0, and graveyard at
                // 1 on difficulty 1, the report says graveyard, stage 1, difficulty 1.
                difficulty = static_cast<int>(d);
                world = known->UniqueTag();
                stage = reached;
            }
    Report("OnboardingStep", {{"step", step},
                              {"level", account.PlayerUpgradeLevel()},
                              {"world", world},
                              {"stage", stage},
                              {"difficulty", difficulty},
                              {"session", account.UserHistory ? account.UserHistory->SessionsCount() : 0}});
}

// The time out is the gap between the previous session's end and this one's start, so the history
// must already hold the new start and still hold the old end. An end at 10:00:00 and a start at
// 10:05:30 give 330 seconds.
void AnalyticsManager::EV_UserSessionStart(const UserHistory& history) {
    const auto& start = history.SessionStartTime();
    // A default end time means that no session has ended yet; subtracting it would give a gap of
    // many centuries. The flag also covers a missing start, which must not be dereferenced below.
    const bool first = history.LastSessionEndTime == engine::DateTime() || !start;
    Report("user_session_start",
           {{"sessions", history.SessionsCount()},
            {"days_played", history.TotalDaysPlayed()},
            {"time_out_seconds", first ? 0.0 : (*start - history.LastSessionEndTime).TotalSeconds()}});
}

// The end is read from the history, so it has to be recorded there before this is called.
void AnalyticsManager::EV_UserSessionEnd(const UserHistory& history) {
    Report("user_session_end", {{"end", DateText(history.LastSessionEndTime)},
                                {"equipment_shop_visited", history.EquipmentShopVisited},
                                {"talent_shop_visited", history.TalentShopVisited},
                                {"discord_pressed", history.DiscordPressed},
                                {"facebook_pressed", history.FacebookPressed}});
}

// All four flags are sent each time, so the event shows the state reached and not which step
// raised it.
void AnalyticsManager::EV_FTUEEvent(const UserHistory& history) {
    Report("ftue_event", {{"welcome_gift_collected", history.WelcomeGiftCollected},
                          {"choose_world_visited", history.ChooseWorldVisitedForTheFirstTime},
                          {"equipment_onboarding_done", history.EquipmentOnboardingDone},
                          {"items_onboarding_cleared", history.ItemsOnboardingCleared}});
}

// Sends what the history holds at the call and clears nothing. Unless the caller resets the
// purchase fields, the next report repeats them.
void AnalyticsManager::EV_EquipmentShop(const UserHistory& history) {
    Report("equipment_shop", {{"chests_bought", history.ChestsBoughtInShop},
                              {"last_chest_type", history.LastBoughtChestType},
                              {"gems", history.LastBoughtGems},
                              {"dukats", history.LastBoughtDukats},
                              {"skin", history.LastBoughtSkin},
                              {"pass", history.LastBoughtPass},
                              {"item", history.LastBoughtItem},
                              {"daily_ad_gems", history.DailyAdGemsCollected},
                              {"daily_ad_dukats", history.DailyAdDukatsCollected}});
}

// Here `gems` carries the pack's id as text, whereas `EV_GemsForAD` and `EV_WeaponEquip` send a
// number under that key.
void AnalyticsManager::EV_TalentShop(const UserHistory& history, const std::string& packId) {
    Report("talent_shop", {{"upgraded_talent", history.UpgradedTalent},
                           {"reroll_via_dukats", history.RerollTalentViaDukats},
                           {"reroll_via_ad", history.RerollTalentViaAD},
                           {"gems", packId}});
}

// A null `previous` stands for no earlier item and is sent as "none" with level -1, since 0 is a
// real level. Both entries need their definition set. The slot goes out as the enum's number, so
// reordering `EquipmentSlotType` would change the meaning of reported values.
void AnalyticsManager::EV_EquipmentChange(const OwnedEquipment* previous, const OwnedEquipment& equipped) {
    Report("equipment_change", {{"prev_equipment", previous ? previous->definition->uniqueTag : "none"},
                                {"prev_equipment_level", previous ? previous->level : -1},
                                {"new_equipment", equipped.definition->uniqueTag},
                                {"new_equipment_level", equipped.level},
                                {"equipment_slot", static_cast<int>(equipped.definition->targetSlot)}});
}

// The level is the entry's level at the call, so it matters whether the caller reports before or
// after raising it. The entry does not supply the leftover cards; the caller passes them.
void AnalyticsManager::EV_EquipmentUpgrade(const OwnedEquipment& entry, int cardsLeft) {
    Report("equipment_upgrade", {{"equipment", entry.definition->uniqueTag},
                                 {"equipment_level", entry.level},
                                 {"equipment_slot", static_cast<int>(entry.definition->targetSlot)},
                                 {"leftover_equipment_cards", cardsLeft}});
}

// Uses the key names of the equipment upgrade: the character's tag goes under `equipment` and the
// remaining shards under `leftover_equipment_cards`. Only the event's name tells the two apart.
void AnalyticsManager::EV_CharacterUpgrade(const std::string& characterTag, int level, int shardsLeft) {
    Report(
        "CharacterUpgrade",
        {{"equipment", characterTag}, {"equipment_level", level}, {"leftover_equipment_cards", shardsLeft}});
}

void AnalyticsManager::EV_DailyRewardClaimed(const std::string& rewardKey, int amount) {
    Report("daily_reward_claimed", {{"item", rewardKey}, {"amount", amount}});
}

// The outcome is a field of the event, so a sum of `amount` should count only events whose
// `success` is true.
void AnalyticsManager::EV_IAP_GEMS(const std::string& productId, int boughtInGame, bool success) {
    Report("iap_gems", {{"product", productId}, {"amount", boughtInGame}, {"success", success}});
}

void AnalyticsManager::EV_NavigationTracker(const UserAccount* account, const std::string& oldPanel,
                                            const std::string& newPanel, const std::string& inShopSwitch) {
    // Each flag compares the new panel's name with one fixed text, so at most one is true, and a
    // panel with any other name leaves all five false. Renaming a panel means changing its text
    // here too.
    nlohmann::ordered_json fields = {{"old_panel", oldPanel},
                                     {"new_panel", newPanel},
                                     {"page", inShopSwitch},
                                     {"character-screen-open", newPanel == "character"},
                                     {"home-screen-open", newPanel == "mainMenu"},
                                     {"belt-screen-open", newPanel == "utilityBelt"},
                                     {"talent-screen-open", newPanel == "talents"},
                                     {"shop-screen-open", newPanel == "shop"}};
    // Without an account the key is absent, not false.
    if (account) fields["brand_new"] = account->BrandNew;
    Report("navigation", std::move(fields));
}

void AnalyticsManager::EV_BeltPanel(const std::string& arrivalTime, const std::string& firstEquippedItem,
                                    const std::string& boughtSlots) {
    Report("BeltPanel", {{"arrivalTime", arrivalTime},
                         {"firstEquippedItem", firstEquippedItem},
                         {"boughtSlots", boughtSlots}});
}

void AnalyticsManager::EV_TalentBuy(const std::string& talent, int price) {
    Report("talent_buy", {{"talent", talent}, {"price", price}});
}

// The price is sent as given, even when `viaAd` is true, so spending has to be read from both
// fields together.
void AnalyticsManager::EV_TalentReroll(const std::string& talent, int price, bool viaAd) {
    Report("talent_reroll", {{"talent", talent}, {"price", price}, {"ad", viaAd}});
}

void AnalyticsManager::EV_WeaponBuy(const std::string& weapon, int price) {
    Report("WeaponBuy", {{"weapon", weapon}, {"price", price}});
    // The purchase is also booked as gems spent in the equipment shop, so `price` must be in gems.
    // A caller that reported the spending itself would count it twice.
    CUR_SpendCurrency(Currency::Gem(), price, FlowPoint::EquipmentShop, weapon);
}

void AnalyticsManager::EV_WeaponEquip(const std::string& weapon) {
    nlohmann::ordered_json fields = {{"weapon", weapon}};
    // `MyAccount` may load or create the account when none is held, and a report should not cause
    // that. Without an account only the weapon is sent.
    if (Account::IsAccountInitialized()) {
        const UserAccount& account = Account::MyAccount();
        // An account without a wallet leaves `gems` out, so a reported 0 means a real balance of
        // 0.
        if (account.Wallet) fields["gems"] = (*account.Wallet)[Currency::Gem()];
        fields["signature"] = account.ProgressionSignature();
        fields["talent_level"] = account.PlayerUpgradeLevel();
    }
    Report("WeaponEquip", std::move(fields));
}

}  // namespace game

/*
 * Builds an account from its stored JSON, brings it into a consistent state and writes it back.
 * `FromJson` reads most members through `StoredForm` into `Members`; the constructor moves them
 * in, and `Construct` fills gaps, links the records to the account and repairs world progress. The
 * late members are applied only after that. The linked records are given pointers to the account
 * or its counters, so the order of steps in `Construct` matters. Remote settings read through the
 * `GetSaved` methods are kept in `SavedConfig`, which is stored with the account.
 */
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/named_tags.h"
#include "core/data/worlds.h"

#include "account/account.h"
#include "account/monetisation/timed_products.h"
#include "account/storage/record_defaults.h"
#include "account/storage/stored_record.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/remote_config.h"

#include <algorithm>
#include <cstdlib>

namespace game {
namespace {

constexpr std::string_view LogTag = "[UDATA] ";

std::vector<std::string> WorldTags() {
    std::vector<std::string> tags;
    for (const auto& world : WorldProgress::KnownWorlds())
        tags.push_back(world->Tag);
    return tags;
}

}  // namespace

// The names come in stored order and include the late and computed members, since `StoredForm`
// describes them all in one list.
const std::vector<std::string>& UserAccount::MemberNames() {
    return StoredForm().Names();
}

// Takes the parts by value and moves them out. `UserInfoData` starts as an empty object because it
// is a late member, which `Finish` fills key by key after construction. Absent daily rewards and
// free chests become default records here.
UserAccount::UserAccount(Members m)
    : Talents(std::move(m.Talents)),
      Wallet(std::move(m.Wallet)),
      UserEvents(std::move(m.UserEvents)),
      UserInfoData(Json::object()),
      EquipmentInventory(std::move(m.EquipmentInventory)),
      ItemInventory(std::move(m.ItemInventory)),
      DailyRewardsAccount(m.DailyRewardsAccount.value_or(game::DailyRewardsAccount{})),
      SkinInventory(std::move(m.SkinInventory)),
      UserHistory(std::move(m.UserHistory)),
      TimedProductManager(std::move(m.TimedProductManager)),
      UserAdRule(std::move(m.UserAdRule)),
      UserAdWatchLimiters(std::move(m.UserAdWatchLimiters)),
      HomeBaseProgress(std::move(m.HomeBaseProgress)),
      CharacterInventory(std::move(m.CharacterInventory)),
      GameProductManager(std::move(m.GameProductManager)),
      SeasonPoints(m.SeasonPoints),
      SeasonPointsID(m.SeasonPointsID),
      CounterData(std::move(m.CounterData)),
      DailyCounterData(std::move(m.DailyCounterData)),
      LastPremiumSeasonID(m.LastPremiumSeasonID),
      PremiumSeasonPurchased(m.PremiumSeasonPurchased),
      FirstWeaponKey(std::move(m.FirstWeaponKey)),
      SkipIntro(m.SkipIntro),
      PendingSpecialEvents(std::move(m.PendingSpecialEvents)),
      GiftInventory(std::move(m.GiftInventory)),
      ClaimedGifts(std::move(m.ClaimedGifts)),
      ChestInbox(std::move(m.ChestInbox)),
      BrandNew(m.BrandNew),
      DataVersion(m.DataVersion),
      SpecialToken(std::move(m.SpecialToken)),
      BestKnownScores(std::move(m.BestKnownScores)),
      LastCheck(m.LastCheck),
      LastDailyChestCheck(m.LastDailyChestCheck),
      LastDailyCounterCheckpoint(m.LastDailyCounterCheckpoint),
      DailyChestAvailableCount(m.DailyChestAvailableCount),
      TenjinConversionValue(m.TenjinConversionValue),
      FreeChests(m.FreeChests.value_or(game::FreeChestsAccount{})),
      LimitedEvents(std::move(m.LimitedEvents)),
      SavedConfig(std::move(m.SavedConfig)),
      IncomeCorn(m.IncomeCorn),
      IncomeTomato(m.IncomeTomato),
      IncomePumpkin(m.IncomePumpkin),
      Medals(m.Medals) {
    // An empty list passes this test; a list that is absent or stored as null does not. A record
    // lacking one of them is therefore refused instead of being loaded as an account that has
    // claimed nothing.
    if (!m.ClaimedAchievements || !m.CompletedQuests || !m.ClaimedNodeRewards)
        throw engine::FormatError("A stored account lacks its claimed achievements, quests or node rewards");
    ClaimedAchievements = std::move(*m.ClaimedAchievements);
    CompletedQuests = std::move(*m.CompletedQuests);
    ClaimedNodeRewards = std::move(*m.ClaimedNodeRewards);
    // `Construct` uses the wallet without testing it, so this check has to come first.
    if (!Wallet) throw engine::FormatError("A stored account has no wallet");
    if (!m.WorldProgress) throw engine::FormatError("A stored account has no world progress");
    WorldProgress = std::move(*m.WorldProgress);
    // The account is announced while its constructor is still running, before `Construct` and
    // before `FromJson` can return it.
    Account::NoteAccountBeingBuilt(this);
    Construct(m.SubscriptionOfferAvailabe, m.SubscriptionDailyRewardReady);
}

UserAccount::~UserAccount() {
    // Someone else may still hold the inventory; it must not react to item use for an account
    // that is gone.
    if (ItemInventory) ItemInventory->StopItemUse();
}

// Runs once, at the end of the constructor. Missing records are filled in first, then the counters
// are built, then progress is repaired, and `CheckForUpdates` comes last, on an account whose
// records are linked. An exception from here means that no account is made.
void UserAccount::Construct(bool subscriptionOffer, bool subscriptionReward) {
    auto& data = DataManager::Instance();
    const std::vector<std::string> difficulties(DifficultyNames.begin(), DifficultyNames.end());
    // Sets hold each entry once; the first of repeated entries stays.
    auto unique = [](auto& list) {
        // Walking `j` down from the end keeps the positions still to be visited valid after an
        // erase. For [a, b, a, a] and `i` = 0, positions 3 and 2 are erased and [a, b] remains.
        // Only equality is needed, so the same code serves texts and JSON values.
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = list.size(); j-- > i + 1;)
                if (list[j] == list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
    };
    unique(ClaimedAchievements);
    unique(CompletedQuests);
    unique(ClaimedNodeRewards);

    Wallet->ParentAccount = this;
    // A difficulty is the position in this list, and the same position is used in
    // `DifficultyNames`, so the two sizes must agree.
    if (WorldProgress.size() != difficulties.size())
        throw engine::FormatError(
            fmt::format("A stored account has world progress for {} difficulty levels, not {}",
                        WorldProgress.size(), difficulties.size()));
    // Position and neighbours are not taken from storage but set from the order of the list. With
    // three records, the first has no `Previous`, and the third has no `Next` and is marked as
    // last. The links do not own the records, so they hold only as long as `WorldProgress` keeps
    // them.
    for (std::size_t i = 0; i < WorldProgress.size(); ++i) {
        auto& record = *WorldProgress[i];
        record.Difficulty = static_cast<int>(i);
        record.IsLastDifficulty = i + 1 == WorldProgress.size();
        record.Previous = i > 0 ? WorldProgress[i - 1].get() : nullptr;
        record.Next = i + 1 < WorldProgress.size() ? WorldProgress[i + 1].get() : nullptr;
    }

    // Replaces only null, which is what an absent member leaves behind; an empty object or list
    // that was stored stays as it is.
    auto fill = [](Json& record, Json empty) {
        if (record.is_null()) record = std::move(empty);
    };
    fill(SavedConfig, Json::object());
    fill(CounterData, Json::object());
    fill(DailyCounterData, Json::object());
    // Parts that were not filled through `StoredForm` may leave these pointers null, and both the
    // steps below and the writers in `StoredForm` dereference them.
    if (!EquipmentInventory) EquipmentInventory = std::make_shared<game::EquipmentInventory>();
    EquipmentInventory->account = this;
    if (!SkinInventory) SkinInventory = std::make_shared<game::SkinInventory>();
    if (!UserHistory) UserHistory = std::make_shared<game::UserHistory>();
    if (!ItemInventory) ItemInventory = std::make_shared<game::ItemInventory>();
    fill(TimedProductManager, EmptyTimedProductManager());
    fill(UserAdRule, EmptyUserAdRule());
    fill(UserAdWatchLimiters, EmptyUserAdWatchLimiters());
    if (!HomeBaseProgress) HomeBaseProgress = std::make_shared<game::HomeBaseProgress>();
    fill(GameProductManager, EmptyGameProductManager());
    if (!CharacterInventory) CharacterInventory = std::make_shared<game::CharacterInventory>();
    fill(GiftInventory, Json::array());
    fill(ChestInbox, Json::array());
    fill(BestKnownScores, Json::object());
    UserEvents.PurgeWithoutTemplates();
    if (!Talents) Talents = std::make_shared<TalentsCollection>();

    auto worlds = WorldTags();
    // The daily counters are built first because the lasting ones take a pointer to them. Both
    // need their JSON, which `fill` has already turned from null into an object.
    dailyCounters = std::make_unique<game::Counters>(DailyCounterData, true, nullptr, difficulties, worlds);
    counters =
        std::make_unique<game::Counters>(CounterData, false, dailyCounters.get(), difficulties, worlds);
    MakeAchievements();

    // A stored key is kept while the equipment data still has it. Otherwise the remote setting is
    // tried, and `pistol` is used when that names nothing known either.
    if (FirstWeaponKey.empty() || !data.Equipment().Has(FirstWeaponKey)) {
        FirstWeaponKey = RemoteConfig::GetString("startingWeapon");
        if (!data.Equipment().Has(FirstWeaponKey)) FirstWeaponKey = "pistol";
    }

    // The records were made before this account existed: their totals follow this account's
    // onboarding variant only from here on.
    int variant = OnboardingVariant();
    for (auto& record : WorldProgress)
        record->RefreshTotals(variant);
    // The repair compares progress with stage counts for this account's variant, so it follows the
    // refresh of the totals and needs `SavedConfig` to be in place.
    FixProgression();
    Wallet->SetUserAccount(this);
    UserHistory->userAccount = this;
    // These links must come after the counters are built; taken earlier, `counters.get()` would be
    // null.
    HomeBaseProgress->counters = counters.get();
    ItemInventory->counters = counters.get();
    // Paired with `StopItemUse` in the destructor. The inventory is given its counters before it
    // starts to follow item use.
    ItemInventory->FollowItemUse();
    CharacterInventory->counters = counters.get();

    // The stored flags travel as parameters and are set only here, so the steps above do not see
    // them but `CheckForUpdates` does.
    SubscriptionOfferAvailabe = subscriptionOffer;
    SubscriptionDailyRewardReady = subscriptionReward;
    CheckForUpdates();
}

// The result points into `LimitedEvents`, so it must not be kept across a change to that list.
// With repeated tags the first event is returned.
UserLimitedEvent* UserAccount::GetLimitedEvent(const std::string& uniqueTag) {
    for (auto& event : LimitedEvents)
        if (event.uniqueTag == uniqueTag) return &event;
    return nullptr;
}

// Looks only at what is already saved and, unlike `GetSavedInt`, never asks the remote
// configuration, so it can stay const. A missing or non-numeric entry counts as variant 0.
int UserAccount::OnboardingVariant() const {
    auto found = SavedConfig.find("onboarding");
    if (found == SavedConfig.end() || !found->is_number()) return 0;
    return ReadInt32(*found);
}

bool UserAccount::SpecialMode() const {
    const char* setting = std::getenv(SpecialTokenSetting);
    // A setting in the environment wins over the built-in token even when it is set to an empty
    // text. The mode needs a token that is not empty, so an account without one does not match
    // merely because none is configured.
    std::string token = setting ? setting : BuiltInSpecialToken;
    return !token.empty() && SpecialToken == token;
}

double UserAccount::DukatsPercentageBonus() const {
    // This account's own products: the wallet asks its owner, never the held account.
    return TimedProducts::DukatsPercentageBonus(*this);
}

// `at` throws `std::out_of_range` for an unknown difficulty. A negative one becomes a huge index
// in the cast and throws as well.
bool UserAccount::IsWorldCompleted(int difficulty, const std::string& worldTag) const {
    return WorldProgress.at(static_cast<std::size_t>(difficulty))->IsWorldCompleted(worldTag);
}

bool UserAccount::IsWorldLocked(int difficulty, const WorldDescriptor& world) const {
    return WorldProgress.at(static_cast<std::size_t>(difficulty))->IsWorldLocked(world);
}

std::shared_ptr<WorldDescriptor> UserAccount::GetLatestUnlockedWorld(int difficulty) const {
    return WorldProgress.at(static_cast<std::size_t>(difficulty))->LatestUnlockedWorld();
}

int UserAccount::StageCount(const WorldDescriptor& world) const {
    return WorldProgress::StageCountOf(world, OnboardingVariant());
}

// Searches from the last difficulty and its last world downwards, so the first hit is the furthest
// unlocked one. If all of difficulty 2 is locked and world 3 is the last one open in difficulty 1,
// the result is "D1_W3". Both numbers count from 0.
std::string UserAccount::ProgressionSignature() const {
    const auto& worlds = DataManager::Instance().Worlds().ProgressionWorlds();
    for (int d = static_cast<int>(WorldProgress.size()) - 1; d >= 0; --d)
        for (int32_t w = worlds.Count() - 1; w >= 0; --w)
            if (!IsWorldLocked(d, *worlds[w])) return fmt::format("D{}_W{}", d, w);
    return "D0_W0";
}

// Turns the stored progress into one unbroken sequence over all difficulties, using the flat index
// that gives a world and difficulty their place in it. Worlds before the furthest completed one
// are raised to completed, and worlds beyond the one after it are set to 0. With `flat` = 4,
// places 0 to 3 are filled up, place 5 may hold partial progress, and 6 onwards is cleared.
void UserAccount::FixProgression() {
    auto& index = DataManager::Instance().Worlds();
    std::vector<std::shared_ptr<WorldDescriptor>> required;
    for (const auto& world : index.RequiredProgressionWorlds())
        required.push_back(world);
    // Without this the repair below would take back every later world that such a player went on
    // to, as begun beyond the next one.
    if (!required.empty())
        for (std::size_t i = 0; i < WorldProgress.size(); ++i) {
            auto& record = *WorldProgress[i];
            const auto& first = *required.front();
            // Progress in any later required world of the same difficulty shows that the player
            // got past the first one.
            const bool wentOn = std::any_of(required.begin() + 1, required.end(), [&](const auto& world) {
                return record.GetProgress(world->Tag) > 0;
            });
            // A record that did store the first world keeps its value here, even a partial one.
            if (record.WasStored(first.Tag) || !wentOn) continue;
            engine::LogInfo("{}Counting {}/{} as cleared: the record is older than the world", LogTag,
                            DifficultyNames[i], first.Tag);
            record.UpdateWorldProgress(first.Tag, StageCount(first), false, false);
        }
    int difficulties = static_cast<int>(WorldProgress.size());
    // -1 stands for nothing completed. If `flat` stays at -1, progress survives only up to flat
    // index 0, since the clearing test below becomes `f > 0`.
    std::vector<int> latest(WorldProgress.size(), -1);
    int flat = -1;
    for (int i = 0; i < difficulties; ++i) {
        // There is no early exit, so the last completed world wins even across a gap: with worlds
        // 0 and 2 completed, `latest` is 2, and the repair below fills in world 1.
        for (std::size_t w = 0; w < required.size(); ++w)
            if (WorldProgress[static_cast<std::size_t>(i)]->GetProgress(required[w]->Tag) >=
                StageCount(*required[w]))
                latest[static_cast<std::size_t>(i)] = static_cast<int>(w);
        // Difficulties are visited in rising order and overwrite `flat`, so the highest one with a
        // completed world decides. With `latest` = {4, 1, -1}, it comes from world 1 of difficulty
        // 1.
        if (latest[static_cast<std::size_t>(i)] >= 0)
            flat = index.GetFlatProgressionIndexFor(
                *required[static_cast<std::size_t>(latest[static_cast<std::size_t>(i)])], i);
    }
    for (int i = 0; i < difficulties; ++i) {
        int w = latest[static_cast<std::size_t>(i)];
        engine::LogInfo("{}Latest completed: Difficulty [{}/{}] World [{}/{}] - {}", LogTag, i + 1,
                        difficulties, w + 1, required.size(),
                        w >= 0 ? required[static_cast<std::size_t>(w)]->Tag : "N/A");
    }
    int32_t flatDifficulty = 0;
    auto flatWorld = DataManager::Instance().GetWorldFromFlatProgressionID(flat, flatDifficulty);
    engine::LogInfo("{}Latest completed flat [{}] - {}", LogTag, flat, flatWorld ? flatWorld->Tag : "N/A");

    bool fixed = false;
    for (int i = 0; i < difficulties; ++i) {
        auto& record = *WorldProgress[static_cast<std::size_t>(i)];
        const char* name = DifficultyNames[static_cast<std::size_t>(i)];
        for (const auto& world : required) {
            int f = index.GetFlatProgressionIndexFor(*world, i);
            int stages = StageCount(*world);
            int p = record.GetProgress(world->Tag);
            // Progress is read again before each of the next two tests, because an earlier repair
            // may have changed it. For a world of 10 stages at place 3 with `flat` = 5, a stored 4
            // becomes 10, and the later tests then find nothing to do.
            if (f < flat && p < stages) {
                engine::LogWarning("{}Fixing {}/{} [{}] : {} -> {}", LogTag, name, world->Tag, f, p, stages);
                record.UpdateWorldProgress(world->Tag, stages, false, false);
                fixed = true;
            }
            p = record.GetProgress(world->Tag);
            // The place `flat + 1` is left out because it is the world the player may be in the
            // middle of.
            if (f > flat + 1 && p > 0) {
                engine::LogWarning("{}Fixing {}/{} [{}] : {} -> 0", LogTag, name, world->Tag, f, p);
                // The last argument is true in the two calls that lower progress and false in
                // those that raise it.
                record.UpdateWorldProgress(world->Tag, 0, false, true);
                fixed = true;
            }
            p = record.GetProgress(world->Tag);
            // Catches a record with more stages than the world now counts for this variant: 12 of
            // 10 becomes 10.
            if (p > stages) {
                engine::LogWarning("{}Fixing {}/{} [{}] : {} -> {}", LogTag, name, world->Tag, f, p, stages);
                record.UpdateWorldProgress(world->Tag, stages, false, true);
                fixed = true;
            }
        }
    }
    engine::LogInfo("{}", fixed ? "[UDATA] Some fixes were applied to the progression sequence."
                                : "[UDATA] Progression sequence is OK, no fixes applied.");
}

// The first read fixes the remote value for this account; later reads return the kept one, even if
// the remote setting has changed since. An entry of another type is treated as missing and
// overwritten. Nothing is saved here: the value reaches storage when the account is next written.
bool UserAccount::GetSavedBool(const std::string& key) {
    if (auto found = SavedConfig.find(key); found != SavedConfig.end() && found->is_boolean())
        return found->get<bool>();
    bool value = RemoteConfig::GetBool(key, !FirstSession);
    SavedConfig[key] = value;
    return value;
}

std::string UserAccount::GetSavedString(const std::string& key) {
    if (auto found = SavedConfig.find(key); found != SavedConfig.end() && found->is_string())
        return found->get<std::string>();
    auto value = RemoteConfig::GetString(key, !FirstSession);
    engine::LogInfo("Remote config {} value: {}", key, value);
    SavedConfig[key] = value;
    return value;
}

int UserAccount::GetSavedInt(const std::string& key) {
    if (auto found = SavedConfig.find(key); found != SavedConfig.end() && found->is_number())
        return ReadInt32(*found);
    int value = RemoteConfig::GetInt(key, !FirstSession);
    engine::LogInfo("Remote config {} value: {}", key, value);
    SavedConfig[key] = value;
    return value;
}

float UserAccount::GetSavedFloat(const std::string& key) {
    // A double outside the range of float has no defined conversion, so it is limited first: a
    // stored 1e300 gives 3.4e38.
    if (auto found = SavedConfig.find(key); found != SavedConfig.end() && found->is_number())
        return static_cast<float>(std::clamp(found->get<double>(), -3.4e38, 3.4e38));
    float value = RemoteConfig::GetFloat(key, !FirstSession);
    SavedConfig[key] = value;
    return value;
}

Json UserAccount::ToJson() const {
    return StoredForm().Write(*this);
}

// Throws when a member is damaged or a required one is missing, so the caller gets either a fully
// built account or none.
std::unique_ptr<UserAccount> UserAccount::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::FormatError("A stored account must be a JSON object");
    Members members;
    StoredForm().Read(json, members);
    auto account = std::make_unique<UserAccount>(std::move(members));
    // Late members arrive after the constructor has finished, so `Construct` and the
    // `CheckForUpdates` it calls run before the stored user info and consent answer are in place.
    StoredForm().Finish(json, *account);
    return account;
}

// The names below are the keys of accounts already stored: after a rename, the old value is passed
// over and the member reads as absent. Letter case does not matter, because `ExactNames` is not
// used. The description is built on the first call and then shared by reading, writing and
// `MemberNames`.
const StoredRecord<UserAccount::Members, UserAccount>& UserAccount::StoredForm() {
    using M = Members;
    using A = UserAccount;
    // A record that the account shares with others: read even when absent, as an empty one.
    auto shared = [](auto M::* in, auto A::* out) {
        return std::pair{[in](M& m, const Json* value) {
                             using Record = typename std::remove_reference_t<decltype(m.*in)>::element_type;
                             // `decltype` does not evaluate `m.*in`, so the pointer may still be
                             // null; only the type it points to is used, to choose which
                             // `FromJson` to call.
                             m.*in = Record::FromJson(value ? *value : Json());
                         },
                         [out](const A& account) { return (account.*out)->ToJson(); }};
    };
    // Elements stay as raw JSON. The optional remains unset for an absent list, which is how the
    // constructor tells it from an empty one.
    auto list = [](std::optional<std::vector<Json>> M::* in, std::vector<Json> A::* out) {
        return std::pair{
            [in](M& m, const Json* value) {
                if (!value) return;
                if (!value->is_array())
                    throw engine::FormatError(std::string("Expected a list, found ") + value->type_name());
                m.*in = std::vector<Json>(value->begin(), value->end());
            },
            [out](const A& account) { return Json(account.*out); }};
    };
    auto member = [](StoredRecord<M, A>& form, const char* name, auto readWrite) -> StoredRecord<M, A>& {
        return form.Member(name, readWrite.first, readWrite.second);
    };
    static const StoredRecord<M, A> form = [&] {
        StoredRecord<M, A> f;
        f.Member(
            "Talents",
            [](M& m, const Json* value) {
                // Absent talents leave the pointer null, and `Construct` then supplies an empty
                // collection.
                if (value)
                    m.Talents = TalentsJsonConverter::Read(*value, TalentsCollection::UpgradePerks(),
                                                           TalentsCollection::RandomPick);
            },
            [](const A& a) { return a.Talents ? TalentsJsonConverter::Write(*a.Talents) : Json(); });
        f.Member(
            "Wallet",
            [](M& m, const Json* value) {
                // An absent wallet is not replaced by a default; the pointer stays null and the
                // constructor refuses the record.
                if (value) m.Wallet = Wallet::FromJson(*value);
            },
            [](const A& a) { return a.Wallet->ToJson(); });
        f.Member(
            "UserEvents",
            [](M& m, const Json* value) {
                m.UserEvents = UserEventCollection::FromJson(value ? *value : Json());
            },
            [](const A& a) { return a.UserEvents.ToJson(); });
        f.Member(
            "WorldProgress",
            [](M& m, const Json* value) {
                if (!value) return;
                if (!value->is_array()) throw engine::FormatError("Stored world progress is not a list");
                // Setting the optional even for an empty list moves that case past the
                // constructor's test for presence; `Construct` then rejects it for its number of
                // difficulties.
                m.WorldProgress.emplace();
                for (std::size_t i = 0; i < value->size(); ++i)
                    m.WorldProgress->push_back(std::make_unique<game::WorldProgress>(
                        ReadField(std::to_string(i), game::WorldProgress::FromJson, (*value)[i])));
            },
            [](const A& a) {
                Json progress = Json::array();
                for (const auto& record : a.WorldProgress)
                    progress.push_back(record->ToJson());
                return progress;
            });
        f.Late(
            "UserInfoData",
            [](A& a, const Json* value) {
                if (!value) return;
                if (!value->is_object()) throw engine::FormatError("Stored user info is not a JSON object");
                // Entries are added to the object the account already has, so keys set during
                // construction stay unless the stored record holds them too.
                for (const auto& [key, text] : value->items())
                    a.UserInfoData[key] = ReadField(key, ReadString, text);
            },
            [](const A& a) { return a.UserInfoData; });
        member(f, "EquipmentInventory", shared(&M::EquipmentInventory, &A::EquipmentInventory));
        member(f, "ItemInventory", shared(&M::ItemInventory, &A::ItemInventory));
        f.Member(
            "DailyRewardsAccount",
            [](M& m, const Json* value) {
                if (value) m.DailyRewardsAccount = DailyRewardsAccount::FromJson(*value);
            },
            [](const A& a) { return a.DailyRewardsAccount.ToJson(); });
        member(f, "SkinInventory", shared(&M::SkinInventory, &A::SkinInventory));
        member(f, "UserHistory", shared(&M::UserHistory, &A::UserHistory));
        f.Object("TimedProductManager", &M::TimedProductManager, &A::TimedProductManager, "timed products");
        f.Object("UserAdRule", &M::UserAdRule, &A::UserAdRule, "advertisement rule");
        f.Object("UserAdWatchLimiters", &M::UserAdWatchLimiters, &A::UserAdWatchLimiters,
                 "advertisement limits");
        member(f, "HomeBaseProgress", shared(&M::HomeBaseProgress, &A::HomeBaseProgress));
        member(f, "CharacterInventory", shared(&M::CharacterInventory, &A::CharacterInventory));
        f.Object("GameProductManager", &M::GameProductManager, &A::GameProductManager, "game products");
        // Spelled out because `Plain` needs the same type on both sides, while the part here is
        // optional and the account's list is not.
        f.Member(
            "ClaimedAchievements",
            [](M& m, const Json* value) {
                if (value) m.ClaimedAchievements = StoredValue<std::vector<std::string>>::Read(*value);
            },
            [](const A& a) { return Json(a.ClaimedAchievements); });
        member(f, "CompletedQuests", list(&M::CompletedQuests, &A::CompletedQuests));
        member(f, "ClaimedNodeRewards", list(&M::ClaimedNodeRewards, &A::ClaimedNodeRewards));
        f.Plain("SeasonPoints", &M::SeasonPoints, &A::SeasonPoints);
        f.Plain("SeasonPointsID", &M::SeasonPointsID, &A::SeasonPointsID);
        f.Object("CounterData", &M::CounterData, &A::CounterData, "counters");
        f.Object("DailyCounterData", &M::DailyCounterData, &A::DailyCounterData, "daily counters");
        f.Plain("LastPremiumSeasonID", &M::LastPremiumSeasonID, &A::LastPremiumSeasonID);
        f.Plain("PremiumSeasonPurchased", &M::PremiumSeasonPurchased, &A::PremiumSeasonPurchased);
        f.Plain("FirstWeaponKey", &M::FirstWeaponKey, &A::FirstWeaponKey);
        f.Plain("SkipIntro", &M::SkipIntro, &A::SkipIntro);
        f.Plain("PendingSpecialEvents", &M::PendingSpecialEvents, &A::PendingSpecialEvents);
        f.List("GiftInventory", &M::GiftInventory, &A::GiftInventory);
        f.Plain("ClaimedGifts", &M::ClaimedGifts, &A::ClaimedGifts);
        f.List("ChestInbox", &M::ChestInbox, &A::ChestInbox);
        f.Plain("BrandNew", &M::BrandNew, &A::BrandNew);
        f.Plain("DataVersion", &M::DataVersion, &A::DataVersion);
        f.Plain("SpecialToken", &M::SpecialToken, &A::SpecialToken);
        f.Object("BestKnownScores", &M::BestKnownScores, &A::BestKnownScores, "best scores");
        f.Plain("LastCheck", &M::LastCheck, &A::LastCheck);
        f.Plain("LastDailyChestCheck", &M::LastDailyChestCheck, &A::LastDailyChestCheck);
        f.Plain("LastDailyCounterCheckpoint", &M::LastDailyCounterCheckpoint, &A::LastDailyCounterCheckpoint);
        f.Plain("DailyChestAvailableCount", &M::DailyChestAvailableCount, &A::DailyChestAvailableCount);
        f.Plain("TenjinConversionValue", &M::TenjinConversionValue, &A::TenjinConversionValue);
        f.Late(
            "GDPRConsentAnswer",
            [](A& a, const Json* value) {
                // A late reader also runs for an absent member, which counts as 0 here. Numbers
                // outside 0 to 2 are not cast: a stored 7 becomes `NOT_ANSWERED` and does not fail
                // the load.
                int consent = value ? ReadInt32(*value) : 0;
                a.GDPRConsentAnswer = consent >= 0 && consent <= 2 ? static_cast<GDPRConsent>(consent)
                                                                   : GDPRConsent::NOT_ANSWERED;
            },
            [](const A& a) { return Json(static_cast<int>(a.GDPRConsentAnswer)); });
        f.Member(
            "FreeChests",
            [](M& m, const Json* value) {
                if (value) m.FreeChests = FreeChestsAccount::FromJson(*value);
            },
            [](const A& a) { return a.FreeChests.ToJson(); });
        f.Member(
            "LimitedEvents",
            [](M& m, const Json* value) {
                if (!value) return;
                if (!value->is_array()) throw engine::FormatError("Stored limited events are not a list");
                // One damaged event makes the whole account fail to load. An absent list simply
                // leaves the account without limited events.
                for (const auto& event : *value)
                    m.LimitedEvents.push_back(UserLimitedEvent::FromJson(event));
            },
            [](const A& a) {
                Json limited = Json::array();
                for (const auto& event : a.LimitedEvents)
                    limited.push_back(event.ToJson());
                return limited;
            });
        f.Object("SavedConfig", &M::SavedConfig, &A::SavedConfig, "saved configuration");
        f.Plain("IncomeCorn", &M::IncomeCorn, &A::IncomeCorn);
        f.Plain("IncomeTomato", &M::IncomeTomato, &A::IncomeTomato);
        f.Plain("IncomePumpkin", &M::IncomePumpkin, &A::IncomePumpkin);
        // This spelling is the stored key and has to stay. Both subscription flags reach the
        // account through the parameters of `Construct`, not through the initialiser list.
        f.Plain("SubscriptionOfferAvailabe", &M::SubscriptionOfferAvailabe, &A::SubscriptionOfferAvailabe);
        f.Plain("SubscriptionDailyRewardReady", &M::SubscriptionDailyRewardReady,
                &A::SubscriptionDailyRewardReady);
        // Worked out from the account at each write, so editing the stored value changes nothing
        // on the next load.
        f.Computed("HasPremiumForCurrentSeason",
                   [](const A& a) { return Json(a.HasPremiumForCurrentSeason()); });
        f.Computed("CanPurchasePremiumSeason", [](const A& a) { return Json(a.CanPurchasePremiumSeason()); });
        f.Plain("Medals", &M::Medals, &A::Medals);
        f.Computed("SpecialMode", [](const A& a) { return Json(a.SpecialMode()); });
        return f;
    }();
    return form;
}

}  // namespace game

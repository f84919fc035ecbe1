#include "account/user_account.h"
#include "core/data/named_tags.h"

#include "account/account.h"
#include "account/monetisation/timed_products.h"
#include "account/storage/record_defaults.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/remote_config.h"

#include <cstdlib>

namespace game {
namespace {

constexpr std::string_view LogTag = "[UDATA] ";

std::vector<std::string> ReadStringList(const Json& value) {
    if (!value.is_array())
        throw engine::FormatError(std::string("Expected a list of texts, found ") + value.type_name());
    std::vector<std::string> list;
    for (const auto& element : value)
        list.push_back(ReadString(element));
    return list;
}

std::vector<Json> ReadList(const Json& value) {
    if (!value.is_array())
        throw engine::FormatError(std::string("Expected a list, found ") + value.type_name());
    return {value.begin(), value.end()};
}

/// A stored record in its own form: null or absent gives none; anything but an object is damage.
Json ObjectOrNull(const Json* value, const char* name) {
    if (!value || value->is_null()) return Json();
    if (!value->is_object())
        throw engine::FormatError(std::string("Stored ") + name + " is not a JSON object");
    return *value;
}

std::string LowerCase(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> WorldTags() {
    std::vector<std::string> tags;
    for (const auto& world : AccountGameData::Current().worlds)
        tags.push_back(world.tag);
    return tags;
}

}  // namespace

const std::vector<std::string>& UserAccount::MemberNames() {
    static const std::vector<std::string> names = {"Talents",
                                                   "Wallet",
                                                   "UserEvents",
                                                   "WorldProgress",
                                                   "UserInfoData",
                                                   "EquipmentInventory",
                                                   "ItemInventory",
                                                   "DailyRewardsAccount",
                                                   "SkinInventory",
                                                   "UserHistory",
                                                   "TimedProductManager",
                                                   "UserAdRule",
                                                   "UserAdWatchLimiters",
                                                   "HomeBaseProgress",
                                                   "CharacterInventory",
                                                   "GameProductManager",
                                                   "ClaimedAchievements",
                                                   "CompletedQuests",
                                                   "ClaimedNodeRewards",
                                                   "SeasonPoints",
                                                   "SeasonPointsID",
                                                   "CounterData",
                                                   "DailyCounterData",
                                                   "LastPremiumSeasonID",
                                                   "PremiumSeasonPurchased",
                                                   "FirstWeaponKey",
                                                   "SkipIntro",
                                                   "PendingSpecialEvents",
                                                   "GiftInventory",
                                                   "ClaimedGifts",
                                                   "ChestInbox",
                                                   "BrandNew",
                                                   "DataVersion",
                                                   "SpecialToken",
                                                   "BestKnownScores",
                                                   "LastCheck",
                                                   "LastDailyChestCheck",
                                                   "LastDailyCounterCheckpoint",
                                                   "DailyChestAvailableCount",
                                                   "TenjinConversionValue",
                                                   "GDPRConsentAnswer",
                                                   "FreeChests",
                                                   "LimitedEvents",
                                                   "SavedConfig",
                                                   "IncomeCorn",
                                                   "IncomeTomato",
                                                   "IncomePumpkin",
                                                   "SubscriptionOfferAvailabe",
                                                   "SubscriptionDailyRewardReady",
                                                   "HasPremiumForCurrentSeason",
                                                   "CanPurchasePremiumSeason",
                                                   "Medals",
                                                   "SpecialMode"};
    return names;
}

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
    if (!m.ClaimedAchievements || !m.CompletedQuests || !m.ClaimedNodeRewards)
        throw engine::FormatError("A stored account lacks its claimed achievements, quests or node rewards");
    ClaimedAchievements = std::move(*m.ClaimedAchievements);
    CompletedQuests = std::move(*m.CompletedQuests);
    ClaimedNodeRewards = std::move(*m.ClaimedNodeRewards);
    if (!Wallet) throw engine::FormatError("A stored account has no wallet");
    if (!m.WorldProgress) throw engine::FormatError("A stored account has no world progress");
    WorldProgress = std::move(*m.WorldProgress);
    Account::NoteAccountBeingBuilt(this);
    Construct(m.SubscriptionOfferAvailabe, m.SubscriptionDailyRewardReady);
}

UserAccount::~UserAccount() {
    // Someone else may still hold the inventory; it must not react to item use for an account
    // that is gone.
    if (ItemInventory) ItemInventory->StopItemUse();
}

void UserAccount::Construct(bool subscriptionOffer, bool subscriptionReward) {
    const auto& data = AccountGameData::Current();
    // Sets hold each entry once; the first of repeated entries stays.
    auto unique = [](auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = list.size(); j-- > i + 1;)
                if (list[j] == list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
    };
    unique(ClaimedAchievements);
    unique(CompletedQuests);
    unique(ClaimedNodeRewards);

    Wallet->ParentAccount = this;
    if (WorldProgress.size() != data.difficulties.size())
        throw engine::FormatError(
            fmt::format("A stored account has world progress for {} difficulty levels, not {}",
                        WorldProgress.size(), data.difficulties.size()));
    for (std::size_t i = 0; i < WorldProgress.size(); ++i) {
        auto& record = *WorldProgress[i];
        record.Difficulty = static_cast<int>(i);
        record.IsLastDifficulty = i + 1 == WorldProgress.size();
        record.Previous = i > 0 ? WorldProgress[i - 1].get() : nullptr;
        record.Next = i + 1 < WorldProgress.size() ? WorldProgress[i + 1].get() : nullptr;
    }

    auto fill = [](Json& record, Json empty) {
        if (record.is_null()) record = std::move(empty);
    };
    fill(SavedConfig, Json::object());
    fill(CounterData, Json::object());
    fill(DailyCounterData, Json::object());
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
    if (!Talents) Talents = std::make_shared<TalentsCollection>(data.upgradePerks);

    auto worlds = WorldTags();
    dailyCounters =
        std::make_unique<game::Counters>(DailyCounterData, true, nullptr, data.difficulties, worlds);
    counters =
        std::make_unique<game::Counters>(CounterData, false, dailyCounters.get(), data.difficulties, worlds);
    MakeAchievements();

    if (FirstWeaponKey.empty() || !data.HasEquipment(FirstWeaponKey)) {
        FirstWeaponKey = RemoteConfig::GetString("startingWeapon");
        if (!data.HasEquipment(FirstWeaponKey)) FirstWeaponKey = "pistol";
    }

    // The records were made before this account existed: their totals follow this account's
    // onboarding variant only from here on.
    int variant = OnboardingVariant();
    for (auto& record : WorldProgress)
        record->RefreshTotals(variant);
    FixProgression();
    Wallet->SetUserAccount(this);
    UserHistory->userAccount = this;
    HomeBaseProgress->counters = counters.get();
    ItemInventory->counters = counters.get();
    if (data.fromContent) ItemInventory->FollowItemUse();
    CharacterInventory->counters = counters.get();

    SubscriptionOfferAvailabe = subscriptionOffer;
    SubscriptionDailyRewardReady = subscriptionReward;
    CheckForUpdates();
}

UserLimitedEvent* UserAccount::GetLimitedEvent(const std::string& uniqueTag) {
    for (auto& event : LimitedEvents)
        if (event.uniqueTag == uniqueTag) return &event;
    return nullptr;
}

int UserAccount::OnboardingVariant() const {
    auto found = SavedConfig.find("onboarding");
    if (found == SavedConfig.end() || !found->is_number()) return 0;
    return ReadInt32(*found);
}

bool UserAccount::SpecialMode() const {
    const char* setting = std::getenv(SpecialTokenSetting);
    std::string token = setting ? setting : BuiltInSpecialToken;
    return !token.empty() && SpecialToken == token;
}

double UserAccount::DukatsPercentageBonus() const {
    // This account's own products: the wallet asks its owner, never the held account.
    return TimedProducts::DukatsPercentageBonus(*this);
}

bool UserAccount::IsWorldCompleted(int difficulty, const std::string& worldTag) const {
    return WorldProgress.at(static_cast<std::size_t>(difficulty))->IsWorldCompleted(worldTag);
}

bool UserAccount::IsWorldLocked(int difficulty, const AccountWorld& world) const {
    return WorldProgress.at(static_cast<std::size_t>(difficulty))->IsWorldLocked(world);
}

const AccountWorld* UserAccount::GetLatestUnlockedWorld(int difficulty) const {
    auto worlds = AccountGameData::Current().ProgressionWorlds();
    for (auto world = worlds.rbegin(); world != worlds.rend(); ++world)
        if (!IsWorldLocked(difficulty, **world)) return *world;
    return nullptr;
}

std::string UserAccount::ProgressionSignature() const {
    auto worlds = AccountGameData::Current().ProgressionWorlds();
    for (int d = static_cast<int>(WorldProgress.size()) - 1; d >= 0; --d)
        for (int w = static_cast<int>(worlds.size()) - 1; w >= 0; --w)
            if (!IsWorldLocked(d, *worlds[static_cast<std::size_t>(w)])) return fmt::format("D{}_W{}", d, w);
    return "D0_W0";
}

void UserAccount::FixProgression() {
    const auto& data = AccountGameData::Current();
    auto required = data.RequiredProgressionWorlds();
    int difficulties = static_cast<int>(WorldProgress.size());
    std::vector<int> latest(WorldProgress.size(), -1);
    int flat = -1;
    for (int i = 0; i < difficulties; ++i) {
        for (std::size_t w = 0; w < required.size(); ++w)
            if (WorldProgress[static_cast<std::size_t>(i)]->GetProgress(required[w]->tag) >=
                StageCount(*required[w]))
                latest[static_cast<std::size_t>(i)] = static_cast<int>(w);
        if (latest[static_cast<std::size_t>(i)] >= 0)
            flat = data.FlatProgressionID(
                required[static_cast<std::size_t>(latest[static_cast<std::size_t>(i)])]->tag, i);
    }
    for (int i = 0; i < difficulties; ++i) {
        int w = latest[static_cast<std::size_t>(i)];
        engine::LogInfo("{}Latest completed: Difficulty [{}/{}] World [{}/{}] - {}", LogTag, i + 1,
                        difficulties, w + 1, required.size(),
                        w >= 0 ? required[static_cast<std::size_t>(w)]->tag : "N/A");
    }
    auto flatWorld = data.WorldFromFlatProgressionID(flat);
    engine::LogInfo("{}Latest completed flat [{}] - {}", LogTag, flat, flatWorld.empty() ? "N/A" : flatWorld);

    bool fixed = false;
    for (int i = 0; i < difficulties; ++i) {
        auto& record = *WorldProgress[static_cast<std::size_t>(i)];
        const auto& name = data.difficulties[static_cast<std::size_t>(i)];
        for (const auto* world : required) {
            int f = data.FlatProgressionID(world->tag, i);
            int stages = StageCount(*world);
            int p = record.GetProgress(world->tag);
            if (f < flat && p < stages) {
                engine::LogWarning("{}Fixing {}/{} [{}] : {} -> {}", LogTag, name, world->tag, f, p, stages);
                record.UpdateWorldProgress(world->tag, stages, false, false);
                fixed = true;
            }
            p = record.GetProgress(world->tag);
            if (f > flat + 1 && p > 0) {
                engine::LogWarning("{}Fixing {}/{} [{}] : {} -> 0", LogTag, name, world->tag, f, p);
                record.UpdateWorldProgress(world->tag, 0, false, true);
                fixed = true;
            }
            p = record.GetProgress(world->tag);
            if (p > stages) {
                engine::LogWarning("{}Fixing {}/{} [{}] : {} -> {}", LogTag, name, world->tag, f, p, stages);
                record.UpdateWorldProgress(world->tag, stages, false, true);
                fixed = true;
            }
        }
    }
    engine::LogInfo("{}", fixed ? "[UDATA] Some fixes were applied to the progression sequence."
                                : "[UDATA] Progression sequence is OK, no fixes applied.");
}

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
    if (auto found = SavedConfig.find(key); found != SavedConfig.end() && found->is_number())
        return static_cast<float>(std::clamp(found->get<double>(), -3.4e38, 3.4e38));
    float value = RemoteConfig::GetFloat(key, !FirstSession);
    SavedConfig[key] = value;
    return value;
}

Json UserAccount::ToJson() const {
    Json worldProgress = Json::array();
    for (const auto& record : WorldProgress)
        worldProgress.push_back(record->ToJson());
    // The counters live in their trees until the account is saved.
    Json json = Json::object();
    json["Talents"] = Talents ? Talents->ToJson() : Json();
    json["Wallet"] = Wallet->ToJson();
    json["UserEvents"] = UserEvents.ToJson();
    json["WorldProgress"] = std::move(worldProgress);
    json["UserInfoData"] = UserInfoData;
    json["EquipmentInventory"] = EquipmentInventory->ToJson();
    json["ItemInventory"] = ItemInventory->ToJson();
    json["DailyRewardsAccount"] = DailyRewardsAccount.ToJson();
    json["SkinInventory"] = SkinInventory->ToJson();
    json["UserHistory"] = UserHistory->ToJson();
    json["TimedProductManager"] = TimedProductManager;
    json["UserAdRule"] = UserAdRule;
    json["UserAdWatchLimiters"] = UserAdWatchLimiters;
    json["HomeBaseProgress"] = HomeBaseProgress->ToJson();
    json["CharacterInventory"] = CharacterInventory->ToJson();
    json["GameProductManager"] = GameProductManager;
    json["ClaimedAchievements"] = ClaimedAchievements;
    json["CompletedQuests"] = CompletedQuests;
    json["ClaimedNodeRewards"] = ClaimedNodeRewards;
    json["SeasonPoints"] = SeasonPoints;
    json["SeasonPointsID"] = SeasonPointsID;
    json["CounterData"] = CounterData;
    json["DailyCounterData"] = DailyCounterData;
    json["LastPremiumSeasonID"] = LastPremiumSeasonID;
    json["PremiumSeasonPurchased"] = PremiumSeasonPurchased;
    json["FirstWeaponKey"] = FirstWeaponKey;
    json["SkipIntro"] = SkipIntro;
    json["PendingSpecialEvents"] = PendingSpecialEvents;
    json["GiftInventory"] = GiftInventory;
    json["ClaimedGifts"] = ClaimedGifts;
    json["ChestInbox"] = ChestInbox;
    json["BrandNew"] = BrandNew;
    json["DataVersion"] = DataVersion;
    json["SpecialToken"] = SpecialToken;
    json["BestKnownScores"] = BestKnownScores;
    json["LastCheck"] = DateText(LastCheck);
    json["LastDailyChestCheck"] = DateText(LastDailyChestCheck);
    json["LastDailyCounterCheckpoint"] = DateText(LastDailyCounterCheckpoint);
    json["DailyChestAvailableCount"] = DailyChestAvailableCount;
    json["TenjinConversionValue"] = TenjinConversionValue;
    json["GDPRConsentAnswer"] = static_cast<int>(GDPRConsentAnswer);
    json["FreeChests"] = FreeChests.ToJson();
    Json limited = Json::array();
    for (const auto& event : LimitedEvents)
        limited.push_back(event.ToJson());
    json["LimitedEvents"] = std::move(limited);
    json["SavedConfig"] = SavedConfig;
    json["IncomeCorn"] = IncomeCorn;
    json["IncomeTomato"] = IncomeTomato;
    json["IncomePumpkin"] = IncomePumpkin;
    json["SubscriptionOfferAvailabe"] = SubscriptionOfferAvailabe;
    json["SubscriptionDailyRewardReady"] = SubscriptionDailyRewardReady;
    json["HasPremiumForCurrentSeason"] = HasPremiumForCurrentSeason();
    json["CanPurchasePremiumSeason"] = CanPurchasePremiumSeason();
    json["Medals"] = Medals;
    json["SpecialMode"] = SpecialMode();
    return json;
}

std::unique_ptr<UserAccount> UserAccount::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::FormatError("A stored account must be a JSON object");
    std::map<std::string, const Json*> byName;
    for (const auto& [name, value] : json.items())
        byName.emplace(LowerCase(name), &value);
    auto member = [&](const char* name) -> const Json* {
        auto found = byName.find(LowerCase(name));
        return found == byName.end() || found->second->is_null() ? nullptr : found->second;
    };
    auto integer = [&](const char* name) { return member(name) ? ReadInt32(*member(name)) : 0; };
    auto boolean = [&](const char* name) { return member(name) ? ReadBool(*member(name)) : false; };
    auto text = [&](const char* name) { return member(name) ? ReadString(*member(name)) : std::string(); };
    auto date = [&](const char* name) { return member(name) ? ReadDate(*member(name)) : engine::DateTime(); };
    auto texts = [&](const char* name) {
        return member(name) ? ReadStringList(*member(name)) : std::vector<std::string>();
    };
    auto list = [&](const char* name) { return member(name) ? Json(ReadList(*member(name))) : Json(); };

    const auto& data = AccountGameData::Current();
    Members m;
    if (const auto* talents = member("Talents"))
        m.Talents = TalentsCollection::FromJson(*talents, data.upgradePerks, TalentsCollection::RandomPick);
    if (const auto* wallet = member("Wallet")) m.Wallet = Wallet::FromJson(*wallet);
    m.UserEvents = UserEventCollection::FromJson(member("UserEvents") ? *member("UserEvents") : Json());
    if (const auto* progress = member("WorldProgress")) {
        if (!progress->is_array()) throw engine::FormatError("Stored world progress is not a list");
        m.WorldProgress.emplace();
        for (const auto& record : *progress)
            m.WorldProgress->push_back(
                std::make_unique<game::WorldProgress>(game::WorldProgress::FromJson(record)));
    }
    m.EquipmentInventory = game::EquipmentInventory::FromJson(
        member("EquipmentInventory") ? *member("EquipmentInventory") : Json());
    m.ItemInventory =
        game::ItemInventory::FromJson(member("ItemInventory") ? *member("ItemInventory") : Json());
    if (const auto* rewards = member("DailyRewardsAccount"))
        m.DailyRewardsAccount = DailyRewardsAccount::FromJson(*rewards);
    m.SkinInventory =
        game::SkinInventory::FromJson(member("SkinInventory") ? *member("SkinInventory") : Json());
    m.UserHistory = game::UserHistory::FromJson(member("UserHistory") ? *member("UserHistory") : Json());
    m.TimedProductManager = ObjectOrNull(member("TimedProductManager"), "timed products");
    m.UserAdRule = ObjectOrNull(member("UserAdRule"), "advertisement rule");
    m.UserAdWatchLimiters = ObjectOrNull(member("UserAdWatchLimiters"), "advertisement limits");
    m.HomeBaseProgress =
        game::HomeBaseProgress::FromJson(member("HomeBaseProgress") ? *member("HomeBaseProgress") : Json());
    m.CharacterInventory = game::CharacterInventory::FromJson(
        member("CharacterInventory") ? *member("CharacterInventory") : Json());
    m.GameProductManager = ObjectOrNull(member("GameProductManager"), "game products");
    if (member("ClaimedAchievements")) m.ClaimedAchievements = texts("ClaimedAchievements");
    if (member("CompletedQuests")) m.CompletedQuests = ReadList(*member("CompletedQuests"));
    if (member("ClaimedNodeRewards")) m.ClaimedNodeRewards = ReadList(*member("ClaimedNodeRewards"));
    m.SeasonPoints = integer("SeasonPoints");
    m.SeasonPointsID = integer("SeasonPointsID");
    m.CounterData = ObjectOrNull(member("CounterData"), "counters");
    m.DailyCounterData = ObjectOrNull(member("DailyCounterData"), "daily counters");
    m.LastPremiumSeasonID = integer("LastPremiumSeasonID");
    m.PremiumSeasonPurchased = boolean("PremiumSeasonPurchased");
    m.FirstWeaponKey = text("FirstWeaponKey");
    m.SkipIntro = boolean("SkipIntro");
    m.PendingSpecialEvents = texts("PendingSpecialEvents");
    m.GiftInventory = list("GiftInventory");
    m.ClaimedGifts = texts("ClaimedGifts");
    m.ChestInbox = list("ChestInbox");
    m.BrandNew = boolean("BrandNew");
    m.DataVersion = integer("DataVersion");
    m.SpecialToken = text("SpecialToken");
    m.BestKnownScores = ObjectOrNull(member("BestKnownScores"), "best scores");
    m.LastCheck = date("LastCheck");
    m.LastDailyChestCheck = date("LastDailyChestCheck");
    m.LastDailyCounterCheckpoint = date("LastDailyCounterCheckpoint");
    m.DailyChestAvailableCount = integer("DailyChestAvailableCount");
    m.TenjinConversionValue = integer("TenjinConversionValue");
    if (const auto* chests = member("FreeChests")) m.FreeChests = FreeChestsAccount::FromJson(*chests);
    if (const auto* limited = member("LimitedEvents")) {
        if (!limited->is_array()) throw engine::FormatError("Stored limited events are not a list");
        for (const auto& event : *limited)
            m.LimitedEvents.push_back(UserLimitedEvent::FromJson(event));
    }
    m.SavedConfig = ObjectOrNull(member("SavedConfig"), "saved configuration");
    m.IncomeCorn = integer("IncomeCorn");
    m.IncomeTomato = integer("IncomeTomato");
    m.IncomePumpkin = integer("IncomePumpkin");
    m.Medals = integer("Medals");
    m.SubscriptionOfferAvailabe = boolean("SubscriptionOfferAvailabe");
    m.SubscriptionDailyRewardReady = boolean("SubscriptionDailyRewardReady");

    auto account = std::make_unique<UserAccount>(std::move(m));
    int consent = integer("GDPRConsentAnswer");
    account->GDPRConsentAnswer =
        consent >= 0 && consent <= 2 ? static_cast<GDPRConsent>(consent) : GDPRConsent::NOT_ANSWERED;
    if (const auto* info = member("UserInfoData")) {
        if (!info->is_object()) throw engine::FormatError("Stored user info is not a JSON object");
        for (const auto& [key, value] : info->items())
            account->UserInfoData[key] = ReadString(value);
    }
    return account;
}

// The first weapon when the remote setting names none that exists.
GAME_NAMED_TAG(Weapon, "pistol");

}  // namespace game

/*
 * Holds the process's current user account and moves it between memory and the stored settings.
 * LoadAtStart opens the store and calls MyAccount, which parses the stored JSON on first use or
 * builds a fresh account when that yields nothing. SaveMyAccount writes the account back under a
 * rising save ID, and UseCloudData swaps in an account from the cloud once it is parsed and
 * stored. All of them share one AccountState, whose building counter blocks saves during
 * construction. Release drops everything so that LoadAtStart can run again with another store.
 */
#include "account/account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/named_tags.h"
#include "services/platform_services.h"

#include "account/settings_manager.h"
#include "account/storage/data_upgrader.h"
#include "account/storage/device_prefs_provider.h"
#include "account/storage/operation_watchdog.h"
#include "account/storage/record_defaults.h"
#include "account/storage/transient_prefs_provider.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/byte_buffer.h"
#include "core/game_statics.h"
#include "core/json_read.h"
#include "engine/base/date_time.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/analytics.h"
#include "services/crash_reporter.h"
#include "services/remote_config.h"

#include <algorithm>
#include <cstdlib>

namespace game {
namespace {

struct AccountState {
    std::unique_ptr<UserAccount> currentUserData;
    // Not owned. It is set through NoteAccountBeingBuilt, handed out by MyAccount when
    // construction asks for the account again, and cleared when a BuildingScope ends.
    UserAccount* beingBuilt = nullptr;
    bool protectionSet = false;
    int latestLocalSaveID = 0;
    // The account JSON last given to the parser, deflated and in Base64, kept so that a failure or
    // timeout can log what was being read.
    std::string accountDataB64;
    bool accountInitializing = false;
    /// Construction runs the periodic check, which asks for saves: none may land while an
    /// account is being built, whichever one is held.
    int building = 0;
    std::filesystem::path dataFolder;
};

AccountState& State() {
    // Created on first call, so code that runs during static initialization can use it too.
    static AccountState state;
    return state;
}

// Marks a stretch of construction, also when it ends by an exception. A counter rather than a flag
// lets scopes nest: with two open, the end of the inner one leaves 1 and saves stay blocked.
struct BuildingScope {
    BuildingScope() { ++State().building; }
    ~BuildingScope() {
        --State().building;
        State().beingBuilt = nullptr;
    }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;
};

std::string CompressedBase64(const Json& json) {
    // Compact output on one line. Invalid UTF-8 is replaced instead of throwing, since this text
    // serves diagnosis and must not itself stop the load.
    auto text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    auto compressed = Codec::Deflate(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return Codec::ToBase64(compressed.data(), compressed.size());
}

// Parses under a watchdog whose callback logs State().accountDataB64, so callers fill that field
// first. An exception from FromJson passes through to the caller, and the scope still lowers the
// counter.
std::unique_ptr<UserAccount> ParseWatched(const Json& json, const char* operation, void (*onTimeOut)()) {
    OperationWatchdog watchdog(operation, 2, onTimeOut);
    BuildingScope scope;
    auto account = UserAccount::FromJson(json);
    watchdog.Dispose();
    return account;
}

/// Keeps the text of an unreadable stored account, exactly as stored, before a fresh account
/// replaces it at the next save: under a key of its own with the time it was found, so that a later
/// damaged copy does not overwrite an earlier one, and the newest few only.
void KeepUnreadableAccount() {
    // The raw text can be had from the device provider alone; with another provider nothing is
    // kept.
    auto* device = dynamic_cast<DevicePrefsProvider*>(&UserData::Provider());
    if (!device) return;
    const auto raw = device->RawStoredText(Account::ACCOUNT_DATA_KEY);
    if (!raw) return;
    // Numbered after the newest one kept, so that keys sort in the order found whatever the clock.
    auto kept = Account::UnreadableAccountKeys();
    // The extra one skips the dot after the name. If the newest key continues with 000007 and its
    // stamp, atoi stops at the next dot and gives 7, so the new copy gets 8. A bare key is shorter
    // than this prefix and leaves the number at 1.
    const std::size_t prefix = std::string_view(Account::UnreadableAccountKey).size() + 1;
    int number = 1;
    if (!kept.empty() && kept.back().size() > prefix) number = std::atoi(kept.back().c_str() + prefix) + 1;
    const auto now = engine::DateTime::UtcNow();
    // Six digits with leading zeros make the text order match the number order: 000010 sorts after
    // 000009.
    const std::string key = fmt::format("{}.{:06}.{:04}{:02}{:02}T{:02}{:02}{:02}.{:03}Z",
                                        Account::UnreadableAccountKey, number, now.Year(), now.Month(),
                                        now.Day(), now.Hour(), now.Minute(), now.Second(), now.Millisecond());
    UserData::Provider().SetKeyProtection(key, false);
    UserData::SetString(key, *raw);
    kept.push_back(key);
    // The list runs from oldest to newest with the new key last, so clearing from the front drops
    // the oldest. Adding on the left avoids an unsigned subtraction that would wrap when fewer
    // copies exist than may be kept.
    for (std::size_t i = 0; i + Account::UnreadableAccountsKept < kept.size(); ++i)
        UserData::ClearKey(kept[i]);
    UserData::Save();
    engine::LogWarning("[UDATA] Kept the unreadable account under '{}'", key);
}

void ReportParseFailure(const std::string& prefix, const std::exception& error) {
    auto message = prefix + error.what() + "\n";
    engine::LogError("{}", message);
    CrashReporter::Log(message);
    // The account's text goes to the crash reporter before Report is called, so that it is already
    // logged by then.
    Account::LogAccount();
    CrashReporter::Report(error.what());
}

}  // namespace

UserAccount& Account::LoadAtStart(std::unique_ptr<engine::SettingsStore> store,
                                  const std::filesystem::path& dataFolder) {
    State().dataFolder = dataFolder;
    // The folders are set before the store is opened, so that a failure while loading can already
    // be recorded there. An empty path leaves both as they are.
    if (!dataFolder.empty()) {
        CrashReporter::SetFolder(dataFolder);
        AnalyticsManager::SetFolder(dataFolder);
    }
    UserData::Start(std::move(store));
    return MyAccount();
}

const std::filesystem::path& Account::DataFolder() {
    return State().dataFolder;
}

bool Account::SaveAtQuit() {
    if (SettingsManager::IsLoaded())
        for (int i = 0; i < static_cast<int>(SettingsManager::Count); ++i)
            SettingsManager::Get(static_cast<Pref>(i)).Save();
    // Asks whether an account exists instead of calling MyAccount, which would create one at quit.
    // Without an account, the settings saved above still have to be written out.
    return IsAccountInitialized() ? SaveMyAccount() : UserData::Save();
}

void Account::Release() {
    // Settings and account go before UserData shuts down beneath them. SaveMyAccount is not called
    // here, so a caller who wants to keep changes saves first.
    SettingsManager::Reset();
    auto& state = State();
    state.currentUserData.reset();
    state.protectionSet = false;
    state.latestLocalSaveID = 0;
    state.accountDataB64.clear();
    state.accountInitializing = false;
    state.dataFolder.clear();
    UserData::Shutdown();
    ResetPlatformServices();
}

std::vector<std::string> Account::UnreadableAccountKeys() {
    std::vector<std::string> keys;
    auto* device =
        UserData::HasProvider() ? dynamic_cast<DevicePrefsProvider*>(&UserData::Provider()) : nullptr;
    if (!device) return keys;
    for (auto& key : device->Store().Keys())
        if (key.starts_with(UnreadableAccountKey)) keys.push_back(std::move(key));
    // The stamps sort by time; the bare key of older versions comes first, as the oldest.
    std::sort(keys.begin(), keys.end());
    return keys;
}

namespace {
// The initializer registers Release before main code needs it; the value itself is of no use.
[[maybe_unused]] const bool kAccountReset = GameStatics::Add(GameStatics::Layer::Account, &Account::Release);
}  // namespace

void Account::NoteAccountBeingBuilt(UserAccount* account) {
    State().beingBuilt = account;
}

bool Account::IsAccountInitialized() {
    return State().currentUserData != nullptr;
}
const std::string& Account::AccountDataB64() {
    return State().accountDataB64;
}
int Account::LatestLocalSaveID() {
    return State().latestLocalSaveID;
}

// Must come before the account key is read or written, so each path that does so calls it. The
// flag makes repeats cheap, and Release clears it because the next provider needs the key
// protected anew.
void Account::CheckProtection() {
    auto& state = State();
    if (state.protectionSet) return;
    UserData::ProtectKey(ACCOUNT_DATA_KEY);
    state.protectionSet = true;
}

UserAccount& Account::MyAccount() {
    auto& state = State();
    if (state.currentUserData) return *state.currentUserData;
    if (state.accountInitializing) {
        engine::LogError("[UDATA] Account creation re-entry!");
        LogAccount();
        CrashReporter::Log("[UDATA] Account creation re-entry!\n");
        // Construction may ask for the account it is building. It then gets the unfinished object,
        // whose members may not all be set; without one, going on would start a second
        // construction, so this throws.
        if (state.beingBuilt) return *state.beingBuilt;
        throw engine::Error("The account was asked for before its construction began");
    }
    state.accountInitializing = true;
    state.accountDataB64.clear();
    // Lowers the flag on every way out, exceptions included; otherwise the next call would be
    // taken for a re-entry.
    struct Done {
        ~Done() { State().accountInitializing = false; }
    } done;
    CheckProtection();

    auto json = UserData::GetJSON(ACCOUNT_DATA_KEY);
    // No JSON and no key means a new player. No JSON although the key exists means damaged text,
    // which is worth a copy.
    if (!json && UserData::HasKey(ACCOUNT_DATA_KEY)) KeepUnreadableAccount();
    if (json) {
        engine::LogInfo("[UDATA] Account found");
        state.latestLocalSaveID = UserData::GetInt(LatestLocalSaveIDKey, 0);
        engine::LogInfo("[UDATA] Parsing user account...");
        state.accountDataB64 = CompressedBase64(*json);
        try {
            state.currentUserData = ParseWatched(*json, "Account parsing", OnAccountParsingTimedOut);
        } catch (const std::exception& error) {
            ReportParseFailure("[UDATA] User account can't be parsed! This is very bad! ", error);
            KeepUnreadableAccount();
        }
    }
    // Reached without an account in three cases: nothing stored, text that is not JSON, or JSON
    // that failed to parse.
    if (!state.currentUserData) {
        engine::LogInfo("[UDATA] Account not found/parsed, creating a new one");
        return CreateFreshAccount();
    }
    auto& account = *state.currentUserData;
    account.UserEvents.Reschedule(&account, SharedRandom());
    if (account.DataVersion <= 0) {
        int guess = DataUpgrader::GuessAccountVersion(UserData::Provider());
        engine::LogInfo("[UDATA] Local load, guessed version is: {}, latest version is: {}", guess,
                        UserAccount::LatestDataVersion);
        account.DataVersion = UserAccount::LatestDataVersion;
    }
    return account;
}

// Builds an account without installing it in the state, so that BuildResetAccountJson can use one
// while the current account stays in place.
std::unique_ptr<UserAccount> Account::BuildFreshAccount() {
    auto& equipment = DataManager::Instance().Equipment();
    auto weapon = RemoteConfig::GetString("startingWeapon", true);
    // A configured tag that the content does not know falls back to the default, and
    // FirstWeaponKey below records the one chosen.
    if (!equipment.Has(weapon)) weapon = DefaultFirstWeaponTag;
    auto wallet = std::make_shared<Wallet>();
    wallet->UpdateAmount(Currency::Energy(), Currency::Energy().BaseLimit, false);

    UserAccount::Members m;
    m.Talents = std::make_shared<TalentsCollection>();
    m.Wallet = std::move(wallet);
    m.EquipmentInventory = std::make_shared<EquipmentInventory>();
    if (auto definition = equipment.Get(weapon)) {
        m.EquipmentInventory->AddEquipment(*definition, false, 0);
        m.EquipmentInventory->EquipItem(*definition, false);
    }
    m.ItemInventory = std::make_shared<ItemInventory>();
    m.SkinInventory = std::make_shared<SkinInventory>();
    m.CharacterInventory = std::make_shared<CharacterInventory>();
    m.WorldProgress.emplace();
    // One record per difficulty level, looked up by index, so the length must match
    // DifficultyLevelCount.
    for (int32_t i = 0; i < DifficultyLevelCount; ++i)
        m.WorldProgress->push_back(std::make_unique<WorldProgress>());
    m.DailyRewardsAccount = DailyRewardsAccount{};
    m.UserHistory = std::make_shared<UserHistory>();
    m.TimedProductManager = EmptyTimedProductManager();
    m.UserAdRule = EmptyUserAdRule();
    m.UserAdWatchLimiters = EmptyUserAdWatchLimiters();
    m.GameProductManager = EmptyGameProductManager();
    m.HomeBaseProgress = std::make_shared<HomeBaseProgress>();
    m.ClaimedAchievements.emplace();
    m.CompletedQuests.emplace();
    m.ClaimedNodeRewards.emplace();
    m.SeasonPoints = 0;
    m.SeasonPointsID = -1;
    m.LastPremiumSeasonID = -1;
    // A default Json is null, so each of these is set to an empty object or array of the kind it
    // holds.
    m.CounterData = Json::object();
    m.DailyCounterData = Json::object();
    m.SavedConfig = Json::object();
    m.GiftInventory = Json::array();
    m.ChestInbox = Json::array();
    m.BrandNew = true;
    m.DataVersion = UserAccount::LatestDataVersion;
    m.BestKnownScores = Json::object();
    m.DailyChestAvailableCount = 3;
    m.TenjinConversionValue = -1;
    m.FirstWeaponKey = weapon;
    // A new account waits the whole interval for its first free chests.
    m.FreeChests = FreeChestsAccount{engine::DateTime::Now(), engine::DateTime::Now()};
    m.SubscriptionOfferAvailabe = true;
    m.SubscriptionDailyRewardReady = false;
    // Opened just before the constructor runs. The return value is built before the scope closes,
    // so saves asked for during construction are refused.
    BuildingScope scope;
    return std::make_unique<UserAccount>(std::move(m));
}

UserAccount& Account::CreateFreshAccount() {
    auto& state = State();
    // Drops an ID that MyAccount may have read before parsing failed; the first save then stores
    // 1. Nothing is written here, so the stored account remains until that save.
    state.latestLocalSaveID = 0;
    state.currentUserData = BuildFreshAccount();
    state.currentUserData->FirstSession = true;
    return *state.currentUserData;
}

Json Account::BuildResetAccountJson() {
    auto account = BuildFreshAccount();
    account->SkipIntro = true;
    if (auto compensation = DataManager::Instance().Equipment().Get("old-machineGun"))
        account->EquipmentInventory->AddEquipment(*compensation, false, 0);
    account->PendingSpecialEvents.push_back(DataUpgrader::Event_ResetMessage_07_20);
    // Counters are kept apart from the saved fields and must be written back before ToJson, or the
    // JSON would miss their latest values.
    account->Counters().WriteBack();
    return account->ToJson();
}

bool Account::SaveMyAccount() {
    auto& state = State();
    if (!state.currentUserData || state.building > 0) return false;
    auto& account = *state.currentUserData;
    account.Counters().WriteBack();
    CheckProtection();
    UserData::SetJSON(ACCOUNT_DATA_KEY, account.ToJson());
    // Raised before Save, so that the account and its ID go out in the same write.
    ++state.latestLocalSaveID;
    UserData::SetInt(LatestLocalSaveIDKey, state.latestLocalSaveID);
    bool saved = UserData::Save();
    engine::LogInfo("Incremented save ID to {}", state.latestLocalSaveID);
    // Game services are not available on the desktop: the save stays local.
    return saved;
}

bool Account::UseCloudData(const CloudData& cloudData) {
    auto& state = State();
    // Emptied first, so that an early failure does not log the text of the account loaded before.
    state.accountDataB64.clear();
    Json cloud = cloudData.UserAccount;
    // Upgrades run on a copy in memory, so that a failure leaves every stored key alone.
    auto upgrade = [&](int version, const char* failure) {
        TransientPrefsProvider scratch;
        scratch.SetJSON(ACCOUNT_DATA_KEY, cloud);
        // When the upgrade fails, cloud keeps its old content and the parse below is still tried
        // with it.
        if (DataUpgrader::Upgrade(scratch, version, UserAccount::LatestDataVersion)) {
            if (auto upgraded = scratch.GetJSON(ACCOUNT_DATA_KEY, std::nullopt)) cloud = std::move(*upgraded);
        } else {
            engine::LogError("{}", failure);
        }
    };
    try {
        if (!cloud.is_object()) throw engine::FormatError("The cloud account is not a JSON object");
        if (cloud.contains("DataVersion")) {
            // A version that is not a number counts as 0 and so takes the path for old data.
            int version = cloud["DataVersion"].is_number() ? ReadInt32(cloud["DataVersion"]) : 0;
            engine::LogInfo("[UDATA] Cloud data has a version: {}", version);
            if (version < UserAccount::LatestDataVersion) {
                engine::LogInfo("[UDATA] Cloud needs to be upgraded from {} to {}", version,
                                UserAccount::LatestDataVersion);
                upgrade(version, "[UDATA] Upgrade from explicit version failed!");
            } else {
                engine::LogInfo("[UDATA] Cloud data version is up-to-date, proceeding");
            }
        } else {
            engine::LogInfo("[UDATA] Cloud data has no version, we have to take a guess...");
            TransientPrefsProvider scratch;
            scratch.SetJSON(ACCOUNT_DATA_KEY, cloud);
            int guess = DataUpgrader::GuessAccountVersion(scratch);
            engine::LogInfo("[UDATA] Guessed version is: {}", guess);
            // With a guess below 6 no upgrade runs, and the data goes to the parser as it came.
            if (guess >= 6) {
                engine::LogInfo("[UDATA] Performing data upgrades check after guessing the version...");
                upgrade(guess, "[UDATA] Upgrade from guessed version failed!");
            } else {
                engine::LogError("[UDATA] Invalid guessed version, not sure what to do...");
            }
        }
        state.accountDataB64 = CompressedBase64(cloud);
        // Parsing comes before any stored key changes, so a bad cloud account throws here and
        // leaves the local one as it was.
        auto account = ParseWatched(cloud, "Cloud account parsing", OnCloudAccountParsingTimedOut);
        account->Counters().WriteBack();

        CheckProtection();
        // The three values are remembered because they are replaced together. A key that was
        // absent is put back by clearing it, not by storing an empty value.
        auto previousAccount = UserData::GetJSON(ACCOUNT_DATA_KEY);
        auto previousSession = UserData::GetJSON("account.savedSession");
        auto previousSaveID = UserData::GetInt(LatestLocalSaveIDKey, 0);
        auto restore = [&] {
            if (previousAccount)
                UserData::SetJSON(ACCOUNT_DATA_KEY, *previousAccount);
            else
                UserData::ClearKey(ACCOUNT_DATA_KEY);
            if (previousSession)
                UserData::SetJSON("account.savedSession", *previousSession);
            else
                UserData::ClearKey("account.savedSession");
            UserData::SetInt(LatestLocalSaveIDKey, previousSaveID);
        };
        UserData::SetJSON(ACCOUNT_DATA_KEY, account->ToJson());
        // Local saves count on from the cloud's number: after an ID of 41 the next save stores 42.
        UserData::SetInt(LatestLocalSaveIDKey, cloudData.ID);
        if (cloudData.SaveGame)
            UserData::SetJSON("account.savedSession", *cloudData.SaveGame);
        else
            UserData::ClearKey("account.savedSession");
        if (!UserData::Save()) {
            restore();
            throw engine::Error("the stored settings could not be written");
        }
        // The switch waits until the write has succeeded, so memory and store agree. The previous
        // account is destroyed here, and references that MyAccount returned earlier become
        // invalid.
        state.currentUserData = std::move(account);
        state.latestLocalSaveID = cloudData.ID;
        return true;
    } catch (const std::exception& error) {
        ReportParseFailure("[UDATA] Failed to use cloud data: ", error);
        return false;
    }
}

void Account::LogAccount() {
    const auto& text = State().accountDataB64;
    constexpr std::size_t chunk = 512;
    // Rounds up: 1200 characters give (1200 + 511) / 512 = 3 lines of 512, 512 and 176. Empty text
    // gives 0 lines.
    std::size_t count = (text.size() + chunk - 1) / chunk;
    for (std::size_t i = 0; i < count; ++i) {
        auto line = fmt::format("[UDATA][{}/{}] {}", i + 1, count, text.substr(i * chunk, chunk));
        CrashReporter::Log(line);
        engine::LogInfo("{}", line);
    }
}

// Called by the watchdog in ParseWatched. It reports and does not stop the parsing.
void Account::OnAccountParsingTimedOut() {
    engine::LogError("[UDATA] Account parsing timed out!");
    engine::LogError("[UDATA] {}", State().accountDataB64);
    CrashReporter::Log("[UDATA] Account parsing timed out!");
    LogAccount();
}

void Account::OnCloudAccountParsingTimedOut() {
    engine::LogError("[UDATA] Cloud account parsing timed out!");
    engine::LogInfo("[UDATA] {}", State().accountDataB64);
    LogAccount();
}

// The compensation of reset accounts, and the character a new account starts with.
GAME_NAMED_TAG(Weapon, "old-machineGun");
GAME_NAMED_TAG(Character, "player_martin");
GAME_NAMED_TAG(Skin, "martin-pajamas");

}  // namespace game

/*
 * Takes the game from launch to the gameplay scene in one long coroutine. It waits for outside
 * services, settles which account data to use, asks for consent, then resumes the saved run or
 * creates a new one and loads the scene behind the curtain. The order matters: override and cloud
 * data must be in the account before the run is chosen, and the run must be current before the
 * scene is loaded. The cloud client, the screens and the reward settings live in shared state that
 * other code can fill in or replace.
 */
#include "flow/startup/game_loader.h"
#include "flow/startup/frame_pacing.h"

#include "account/account.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/byte_buffer.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/util_time.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "flow/session/current_run.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/resumed_run.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/game_scenes.h"
#include "flow/startup/lifecycle.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "services/platform_services.h"
#include "services/remote_config.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

// Lives as long as the process, unlike state tied to one application. The client is never null: it
// starts as the base class, which answers every request with a failure.
struct LoaderStatics {
    std::shared_ptr<IOnlineClient> client = std::make_shared<IOnlineClient>();
    GameLoader::Screens screens;
    GameLoader::RewardSettings rewards;
};

LoaderStatics& Statics() {
    static LoaderStatics statics;
    return statics;
}

// Empty text, or text that does not decompress, gives none. Text that decompresses into malformed
// JSON throws instead, and the caller must catch that.
std::optional<Json> ReadOverride(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto buffer = ByteBuffer::DecompressBase64(text);
    if (!buffer) return std::nullopt;
    return Json::parse(buffer->DecodeAsString());
}

long long NowFileTime() {
    return Util::UTCTime().ToFileTimeUtc();
}

/// A message that must be acknowledged: shown through the screens in use, or taken as read at
/// once when no screen can show it yet.
engine::Routine ShowMessageAndWait(std::string key) {
    auto& screens = GameLoader::ScreensInUse();
    if (!screens.showMessage) {
        engine::LogWarning("[LOADER] No message screen yet for {}", key);
        co_return;
    }
    // The flag is shared with the callback, so a screen that closes late still writes to live
    // memory even when this coroutine is gone.
    auto closed = std::make_shared<bool>(false);
    screens.showMessage(LocMan::Get(key), [closed] { *closed = true; });
    co_await engine::Until([closed] { return *closed; });
}

/// Every content path below "templates/" that a template's JSON names, in the order it names them.
void CollectTemplatePaths(const nlohmann::ordered_json& value, std::vector<std::string>& paths) {
    // Walks arrays and objects alike, looking at an object's values and not at its keys. The
    // linear search keeps the first-seen order while dropping repeats.
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.starts_with("templates/") && std::ranges::find(paths, text) == paths.end())
            paths.push_back(text);
    } else if (value.is_structured()) {
        for (const auto& item : value)
            CollectTemplatePaths(item, paths);
    }
}

/// The world a new run goes to: the tracked run's, the introduction for a brand-new account, else
/// the latest world unlocked, else the default one (none when the content lacks even that).
const WorldDescriptor* WorldOfNewRun(UserAccount& account) {
    auto& worlds = DataManager::Instance().AllWorlds();
    // A tracker that already names a world outranks everything else.
    if (auto tracker = SessionTracker::Current(); tracker && tracker->World) return tracker->World;
    // When the content has no introduction, a brand-new account falls through to the same choice
    // as any other.
    if (account.BrandNew && worlds.ContainsKey(GameConstants::IntroWorldTag))
        return worlds.At(GameConstants::IntroWorldTag).get();
    if (auto latest = account.GetLatestUnlockedWorld(DifficultyScaling::Normal().ID)) return latest.get();
    return worlds.ContainsKey(GameConstants::DefaultWorldTag)
               ? worlds.At(GameConstants::DefaultWorldTag).get()
               : nullptr;
}

/// The world that the coming run will be in, found as the choice of the run finds it but without
/// making or changing anything: the saved run's when one waits, else the one a new run takes. None
/// when it cannot be told.
const WorldDescriptor* WorldOfComingRun() {
    auto& worlds = DataManager::Instance().AllWorlds();
    // Applies the saved-run tests that need no play session. The run may still be refused later,
    // for example for its health; the answer serves only to pick a kit to read early, so it does
    // not bind the later choice.
    if (UserData::HasKey(SavedGame::DefaultKey) && !UserData::GetBool("account.currentlyDead", false))
        if (auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
            saved && saved->Session.is_object())
            if (const auto tag = saved->Session.value("worldTag", std::string()); worlds.ContainsKey(tag))
                return worlds.At(tag).get();
    return WorldOfNewRun(Account::MyAccount());
}

}  // namespace

// --- The cloud client --------------------------------------------------------------------------

bool IOnlineClient::IsGamesServiceAvailable() const {
    // Quitting counts as unavailable, so no cloud work is begun while the game shuts down.
    return !Lifecycle::IsQutting() && GamesServiceStatus() == ServiceStatus::Operational;
}

// Answers before returning, and with none rather than an empty list: none means that the fetch
// failed, while an empty list means that the cloud holds no saves.
void IOnlineClient::FetchSavedGames(int, std::function<void(std::optional<std::vector<SaveMeta>>)> done) {
    engine::LogInfo("[OC] Game services are not available, can't fetch savegames!");
    done(std::nullopt);
}

// A null result tells the caller that the download failed; the callback must still run, because
// the loader waits for it without a time-out.
void IOnlineClient::GetSaveDataForID(int id, std::function<void(std::shared_ptr<CloudData>)> done) {
    engine::LogInfo("[OC] Save data not found for ID={}", id);
    done(nullptr);
}

void IOnlineClient::DispatchSave(int, long long, int) {
    engine::LogInfo("[OC] Online game services not available, can't save.");
}

IOnlineClient& IOnlineClient::Instance() {
    return *Statics().client;
}

// Passing null puts the base client back. The former client may be destroyed here, so a reference
// obtained from `Instance` must not be held across this call.
void IOnlineClient::SetInstance(std::shared_ptr<IOnlineClient> client) {
    Statics().client = client ? std::move(client) : std::make_shared<IOnlineClient>();
}

// Compares three save numbers: the newest on this device, the newest in the cloud, and the cloud
// save this device last confirmed. A cloud save that this device has confirmed can be weighed
// against the local one directly; an unconfirmed one may come from another device, and a newer one
// is therefore put to the player.
CloudDecision DecideCloudSave(int local, int latest, int confirmed) {
    // Save numbers count from 1 here, so anything lower means that there is nothing in the cloud
    // to compare.
    if (latest < 1) return CloudDecision::Nothing;
    if (local < 0) {
        engine::LogInfo("There are no local saves, should download cloud save");
        return CloudDecision::DownloadLatest;
    }
    // The cloud holds what this device last confirmed. Local 7 with 5 and 5 uploads, since play
    // went on after the last upload; 5, 5 and 5 needs nothing.
    if (confirmed == latest) {
        if (latest == local) {
            engine::LogInfo("Local and cloud saves are in-sync, all's good.");
            return CloudDecision::Nothing;
        }
        if (latest < local) {
            engine::LogInfo("Cloud save is behind the local save, should upload");
            return CloudDecision::UploadLocal;
        }
        engine::LogWarning(
            "Confirmed cloud saves match, but cloud data is ahead? This shouldn't happen, but downloading "
            "anyways");
        return CloudDecision::DownloadLatest;
    }
    // For example local 5, cloud 7, confirmed 5: the cloud has moved on without this device, and
    // either choice would lose some progress.
    if (latest > local) {
        engine::LogWarning("Cloud has a newer save, but it's not from this device (local={}, remote={})",
                           local, latest);
        return CloudDecision::AskPlayer;
    }
    // For example local 6, cloud 6, confirmed 4: equal numbers are taken as the same save, and the
    // confirmation is left as it is.
    if (latest == local) {
        engine::LogWarning(
            "Cloud save confirmation doesn't match, but the timestamp is the same, doing nothing.");
        return CloudDecision::Nothing;
    }
    // For example local 8, cloud 6, confirmed 4: the local save is the newer one and wins without
    // a question.
    engine::LogWarning(
        "Cloud has a different but older timestamp, uploading, but might be overwriting another device's "
        "data "
        "(local={}, remote={})",
        local, latest);
    return CloudDecision::UploadLocal;
}

// --- The loader --------------------------------------------------------------------------------

void GameLoader::Describe(engine::TypeInfo<GameLoader>& type) {
    type.Field("SkipCloudSaves", &GameLoader::SkipCloudSaves);
    type.Field("AccountDataOverride", &GameLoader::AccountDataOverride);
    type.Field("SaveGameDataOverride", &GameLoader::SaveGameDataOverride);
    type.Field("GDPRDialog", &GameLoader::GDPRDialog);
}

// Gives write access to the shared set. A screen that nobody has installed is empty, so each use
// here tests it before calling.
GameLoader::Screens& GameLoader::ScreensInUse() {
    return Statics().screens;
}

const GameLoader::RewardSettings& GameLoader::Rewards() {
    return Statics().rewards;
}

void GameLoader::OnCreate() {
    engine::LogInfo("GameLoader created");
    ApplyFramePacing();
    // The loader works without a curtain too; when there is one, it is lifted at once so that it
    // does not cover the start-up.
    if (Clapperboard::Exists()) Clapperboard::FullOpen();
}

void GameLoader::OnStart() {
    engine::LogInfo("Starting GameLoader procedure...");
    StartRoutine(LoadProcedure());
    AnalyticsManager::EV_LoadingScreen("lock_and_loading");
}

engine::Routine GameLoader::LoadProcedure() {
    co_await engine::Seconds(0.25);
    // Game services: no time-out.
    co_await engine::Until([] {
        // The client is looked up again on each check, so one that is installed during the wait is
        // noticed. Any status beyond these two ends the wait, including one that reports failure.
        auto status = IOnlineClient::Instance().GamesServiceStatus();
        return status != IOnlineClient::ServiceStatus::Inactive &&
               status != IOnlineClient::ServiceStatus::Initializing;
    });
    engine::LogInfo("Game services init done.");
    co_await engine::NextFrame();
    // Override data replaces the account before the cloud step and before the choice of the run. A
    // text that cannot be read is logged, and the start-up goes on with the stored account.
    if (!AccountDataOverride.empty()) {
        try {
            CloudData data;
            if (auto account = ReadOverride(AccountDataOverride)) data.UserAccount = *account;
            data.SaveGame = ReadOverride(SaveGameDataOverride);
            data.Timestamp = NowFileTime();
            engine::LogWarning("USING ACCOUNT DATA OVERRIDE");
            Account::UseCloudData(data);
        } catch (const std::exception& error) {
            engine::LogWarning("The account data override could not be read: {}", error.what());
        }
    }
    // Remote configuration: at most about 2 s.
    float remoteWait = 2;
    // Counts real time, and gives up quietly: a configuration that never becomes ready only costs
    // the wait, about 120 frames at 60 a second.
    while (!RemoteConfig::IsReady() && remoteWait > 0) {
        remoteWait -= engine::Time::UnscaledDelta();
        co_await engine::NextFrame();
    }
    // Needs a working service and neither of the two switches that skip cloud saves, one on the
    // component and one in the user's data.
    if (IOnlineClient::Instance().IsGamesServiceAvailable() && !SkipCloudSaves &&
        !UserData::GetBool("account.skipCloudSaves", false)) {
        co_await CloudReconciliation();
        // A failed download asks the game to quit. Stopping here keeps a new run from being
        // created and stored over the data in the meantime.
        if (Lifecycle::IsQutting() || engine::Application::Current().QuitRequested()) co_return;
    }
    co_await engine::Seconds(0.1);
    // The reward server: none is configured on the desktop, so its request is not sent.
    engine::LogInfo("fetching zbd GetGameConfig...");
    // Starts every load switched off; only a valid answer handled by `HandleGameConfig` can switch
    // it on.
    Statics().rewards.IsZBDEnabled = false;
    if (OutsideServices::Current().rewardServer->IsConfigured()) {
        // TODO(RequestPayment): post the game-configuration request and answer with HandleGameConfig.
    }
    co_await engine::Seconds(0.25);
    engine::LogInfo("Initializing push messaging...");
    // Push messages are optional, so a failure is logged and does not stop the start-up.
    try {
        PushMessageClient::Instance().Initialize();
    } catch (const std::exception& error) {
        engine::LogError("EXCEPTION during push messaging initialization: {}\n", error.what());
    }
    co_await engine::Seconds(0.25);
    engine::LogInfo("Ad manager post init");
    co_await AdManager::Instance().PostInitRoutine();
    co_await engine::Seconds(0.15);
    // The tracking pre-prompt holds the start-up for at most 15 s.
    float phase = 0;
    // Waits through both the loading and the showing of the prompt, so it does not slip past
    // between the two.
    while ((AdManager::Instance().LoadingTrackingPrePrompt() ||
            AdManager::Instance().ShowingTrackingPrePrompt()) &&
           phase < 15) {
        phase += engine::Time::Delta();
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(0.15);
    // Consent.
    UserAccount& account = Account::MyAccount();
    // An answer already stored in the account is not asked for again. Cloud data was applied
    // earlier, so an answer that came with it counts here.
    if (account.GDPRConsentAnswer == UserAccount::GDPRConsent::NOT_ANSWERED) {
        auto& screens = ScreensInUse();
        if (screens.showConsent) {
            // This wait has no time limit: the start-up goes on only when the consent screen
            // reports that it has closed.
            auto closed = std::make_shared<bool>(false);
            screens.showConsent([closed] { *closed = true; });
            co_await engine::Until([closed] { return *closed; });
        } else {
            engine::LogWarning("[LOADER] No consent screen yet; the question stays unanswered");
        }
    }
    // Indexed by the numeric value of the answer, so the order of the names must follow the
    // enumeration, and a new enumerator needs a new entry.
    static const char* answers[] = {"NOT_ANSWERED", "APPROVED", "DISAPPROVED"};
    engine::LogInfo("GDPR post-answer: {}",
                    answers[static_cast<int>(Account::MyAccount().GDPRConsentAnswer)]);
    // A player who refused is not reported on, in this start or any later one.
    AnalyticsManager::SetConsent(Account::MyAccount().GDPRConsentAnswer !=
                                 UserAccount::GDPRConsent::DISAPPROVED);
    co_await engine::Seconds(0.25);
    engine::LogInfo("Attribution analytics starting");
    // Comes after the consent step, so the player has had the chance to answer before attribution
    // starts.
    AttributionAnalyticsManager::Instance().Init(Account::IsAccountInitialized());
    // The gameplay scene's content is read during the wait, so that the scene has only to be copied.
    StartRoutine(ReadGameplayContent());
    // The wait does not depend on the reader finishing. At one file a frame, a second at 60 frames
    // covers about 60 files; whatever is left is read when the scene itself loads.
    co_await engine::Seconds(1);
    engine::LogInfo("GameLoader procedure complete, transitioning to the next scene...");
    // Must come before the scene load, so that the current run is already in place when the
    // gameplay scene comes up.
    ChooseRun();
    // The curtain calls back a frame later, and the loader may be gone by then; the reference lets
    // the callback notice.
    engine::Ref<GameLoader> self(this);
    auto load = [self] {
        if (self) self->StartRoutine(self->LoadAsyncGameplayScene());
    };
    // With a curtain, loading begins only once it has closed, which hides the switch. Without one
    // it begins at once.
    if (Clapperboard::Exists())
        Clapperboard::Close(load);
    else
        load();
}

// Settles which save counts before any run is chosen. It ends in one of four ways: local data
// kept, local data uploaded, cloud data taken over, or the game asked to quit because the save
// that should be used could not be fetched.
engine::Routine GameLoader::CloudReconciliation() {
    IOnlineClient& client = IOnlineClient::Instance();
    engine::LogInfo("Starting to fetch savegames...");
    // The outer optional says whether the client has answered, the inner one whether the fetch
    // succeeded. Without both, a failed fetch would look like one still under way, and the wait
    // would not end.
    auto list = std::make_shared<std::optional<std::optional<std::vector<IOnlineClient::SaveMeta>>>>();
    client.FetchSavedGames(
        client.CurrentSlot(),
        [list](std::optional<std::vector<IOnlineClient::SaveMeta>> saves) { *list = std::move(saves); });
    co_await engine::Until([list] { return list->has_value(); });
    engine::LogInfo("Finished fetching savegames.");
    int localLatestID = UserData::GetInt("cloud.lastLocalSaveID", -1);
    int confirmed = UserData::GetInt("cloud.lastCloudSaveID", -1);
    // After a failed fetch the cloud's contents are unknown, so nothing is uploaded or downloaded,
    // and play goes on with the local data once the message is closed.
    if (!list->value()) {
        co_await ShowMessageAndWait("CLOUD_DATA_LOADING_ERROR");
        co_return;
    }
    int saveToLoad = -1;
    const auto& saves = *list->value();
    // An empty list needs no decision; it falls through to the first upload at the end.
    if (!saves.empty()) {
        for (const auto& save : saves)
            engine::LogInfo("SAVE NAME: {}", save.OriginalName);
        int latest = client.NewestCloudSaveID();
        engine::LogInfo("LOCAL save version = {}, CLOUD save version = {} (latest confirmed = {})",
                        localLatestID, latest, confirmed);
        CloudDecision decision = DecideCloudSave(localLatestID, latest, confirmed);
        if (decision == CloudDecision::AskPlayer) {
            auto& screens = ScreensInUse();
            // Empty until the player answers. Without a question screen the answer is set to no at
            // once, which keeps the local save and lets the wait below end.
            auto answer = std::make_shared<std::optional<bool>>();
            if (screens.askQuestion)
                screens.askQuestion(
                    "Your save on this device is OLDER than the cloud save. Do you want to use the NEWER one "
                    "from the "
                    "cloud?",
                    [answer](bool yes) { *answer = yes; });
            else
                *answer = false;
            co_await engine::Until([answer] { return answer->has_value(); });
            // Yes takes the cloud save; no sends the local one up, so the cloud then follows this
            // device.
            decision = **answer ? CloudDecision::DownloadLatest : CloudDecision::UploadLocal;
        }
        if (decision == CloudDecision::DownloadLatest) saveToLoad = latest;
        if (decision == CloudDecision::UploadLocal)
            client.DispatchSave(client.CurrentSlot(), NowFileTime(), localLatestID);
    }
    // The initial -1 means that no download was decided on.
    if (saveToLoad >= 1) {
        // The outer optional marks the answer as received, and a null pointer inside it marks a
        // failed download.
        auto data = std::make_shared<std::optional<std::shared_ptr<CloudData>>>();
        client.GetSaveDataForID(saveToLoad,
                                [data](std::shared_ptr<CloudData> got) { *data = std::move(got); });
        co_await engine::Until([data] { return data->has_value(); });
        // The cloud save was chosen over the local one, so playing on locally would build on data
        // meant to be replaced. The quit is announced before it is requested, and the loading
        // procedure checks for it as soon as this coroutine returns.
        if (!data->value()) {
            engine::LogError("Couldn't download the cloud save ({}), and it's the one that should be used.",
                             saveToLoad);
            co_await ShowMessageAndWait("CLOUD_DATA_DOWNLOAD_ERROR");
            Lifecycle::NotifyQuitting();
            engine::Application::Current().RequestQuit();
            co_return;
        }
        engine::LogInfo("Got the cloud save, using that one");
        engine::LogInfo("There's some save data to load...");
        const CloudData& cloud = *data->value();
        // Both numbers are stored only after the data was accepted. Being equal, they make the
        // next start find the two sides in sync, as long as nothing newer is saved. After a parse
        // error they stay as they were, so the comparison is made afresh next time.
        if (Account::UseCloudData(cloud)) {
            engine::LogInfo("Cloud data loaded and parsed! Proceeding...");
            UserData::SetInt("cloud.lastLocalSaveID", cloud.ID);
            UserData::SetInt("cloud.lastCloudSaveID", cloud.ID);
        } else {
            engine::LogError("There was an error parsing the cloud save data!");
            co_await ShowMessageAndWait("CLOUD_DATA_INVALID_ERROR");
        }
        // Leaves before the first-upload step, which is meant only for starts that go on with
        // local data.
        co_return;
    }
    engine::LogInfo("Won't be loading any cloud saves, proceeding with local data...");
    // Makes the first upload when this device has never recorded a save or the cloud has none. An
    // upload decided above needs a local number of at least 0 and a cloud number of at least 1, so
    // the two dispatches do not both happen.
    if (localLatestID < 0 || client.NewestCloudSaveID() < 0) {
        engine::LogInfo("Account medals: {}", Account::MyAccount().Medals);
        client.DispatchSave(client.CurrentSlot(), NowFileTime(), 0);
    }
}

// Makes exactly one run current: the saved one when it can be read and the player was alive in it,
// otherwise a new one. In both cases the tracker is started and handed to the lifecycle before the
// run replaces the current one, so the replacement finds its tracker ready.
void GameLoader::ChooseRun() {
    UserAccount& account = Account::MyAccount();
    std::shared_ptr<SavedGame> saved;
    if (UserData::HasKey(SavedGame::DefaultKey))
        saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
    std::shared_ptr<PlaySession> resumed;
    // The flag is kept outside the saved run, so a player recorded as dead gets a new run even
    // while the old save still exists.
    if (saved && !UserData::GetBool("account.currentlyDead", false)) {
        try {
            // Building the session from saved data may throw. The run is then dropped with a
            // warning, and the start-up carries on with a new one.
            auto session = std::make_shared<PlaySession>(saved->Session, account);
            // The weapons carried follow the weapon data and the account's levels of today.
            session->SessionWeaponCheck();
            // A run saved with less than 1 health, say 0, is not resumed, since it would begin
            // with a dead player.
            if (session->RememberedHealth >= 1) resumed = session;
        } catch (const std::exception& error) {
            engine::LogWarning("The saved run cannot be resumed: {}", error.what());
        }
    }
    if (resumed) {
        engine::LogInfo("Starting gameplay from loaded save: {}", resumed->Signature());
        resumed->TakeBackLootOfReplayedStage();
        RestoreWeaponInHand(*resumed);
        // A tracker that cannot be read loads as null, and a fresh one is started when none is
        // current. A damaged tracker therefore does not cost the player the saved run.
        auto tracker = SessionTracker::Start(SessionTracker::Load(saved->Tracker), *resumed);
        // The history receives a JSON copy, which shows the tracker as it is at this moment and
        // does not follow later changes.
        account.UserHistory->GameSessionTracker =
            tracker ? std::optional<Json>(tracker->SerializeToJSON()) : std::nullopt;
        Lifecycle::SetSessionTracker(tracker);
        CurrentRun::Replace(resumed, true);
        // A resumed run is not a new start: it must not reach the start counter or the code that
        // creates a session.
        return;
    }
    const WorldDescriptor* world = WorldOfNewRun(account);
    if (!world) world = DataManager::Instance().AllWorlds().At(GameConstants::DefaultWorldTag).get();
    auto character =
        DataManager::Instance().Characters().Get(account.CharacterInventory->GetSelectedCharacter());
    // A default weapon that the account does not own yet joins its equipment at level 0.
    if (character && !character->defaultWeapon.empty())
        if (auto weapon = DataManager::Instance().Equipment().Get(character->defaultWeapon))
            account.EquipmentInventory->EquipItem(*weapon, true, true);
    int seed = Util::NewRunSeed();
    auto session =
        std::make_shared<PlaySession>(world->Tag, *DifficultyScaling::Levels()[0], 100, false, seed, account,
                                      nullptr, world->IntroWorld, GameConstants::StartingPowerup);
    // Makes a new tracker current, which the next line reads back to hand to the lifecycle, so the
    // two lines must stay in this order.
    SessionTracker::Start(*session);
    Lifecycle::SetSessionTracker(SessionTracker::Current());
    CurrentRun::Replace(session, true);
    // Cleared once the new run is in place and written out at once. Were the flag left set, the
    // next start would refuse to resume this run as well.
    UserData::SetBool("account.currentlyDead", false);
    UserData::Save();
    // Only new runs are counted, under the normal difficulty's counter.
    account.Counters().IncrementIntCounter(DifficultyScaling::Normal().StartCounter("regular"), 1);
    session->InformCrashReporter();
}

// Applies the reward server's answer as a whole or not at all: both values are checked before
// either is stored, so a half-valid answer leaves the earlier settings untouched.
void GameLoader::HandleGameConfig(int responseCode, const std::string& error, const std::string& response) {
    engine::LogInfo("response code {}", responseCode);
    // Any transport error, and any status outside 200 to 299, is refused. When there is no error
    // text, the body is logged instead, since it may hold the server's explanation.
    if (!error.empty() || responseCode < 200 || responseCode >= 300) {
        engine::LogError("{}", error.empty() ? response : error);
        return;
    }
    engine::LogInfo("{}", response);
    // A malformed answer, or a missing or wrongly typed key, is taken like an error answer.
    Json parsed = Json::parse(response, nullptr, false);
    // Parsing runs with exceptions off, so malformed text gives a discarded value that is not an
    // object and ends up as null here. The pointer leads into `parsed`, which must outlive its
    // use.
    const Json* configs = parsed.is_object() && parsed.contains("configs") ? &parsed["configs"] : nullptr;
    // Checks the types as well as the presence: a limit of 2.5 or one in quotes is refused,
    // because the conversions below expect a whole number and a boolean.
    if (!configs || !configs->is_object() || !configs->contains("isEnabled") ||
        !(*configs)["isEnabled"].is_boolean() || !configs->contains("maxWithdraw") ||
        !(*configs)["maxWithdraw"].is_number_integer()) {
        engine::LogError("The reward server's answer cannot be read: {}", response);
        return;
    }
    auto& rewards = Statics().rewards;
    // A development build has the rewards on, whatever the server says; the limit still comes from
    // the answer.
    rewards.IsZBDEnabled = (*configs)["isEnabled"].get<bool>() || rewards.developmentBuild;
    rewards.MaxZBDClaimCurrency = (*configs)["maxWithdraw"].get<int>();
    engine::LogInfo("UserAccount.IsZBDEnabled :  {}", rewards.IsZBDEnabled);
    engine::LogInfo("   Currency.MaxZBDClaimCurrency :  {}", rewards.MaxZBDClaimCurrency);
}

// Runs beside the loading procedure, which does not wait for it. Every failure here is swallowed,
// because reading early only saves time and decides nothing.
engine::Routine GameLoader::ReadGameplayContent() {
    // The templates that the scene names, one a frame, then the scene itself, then the kit of the
    // world that the run will be in (its tiles and its ambient sound): no frame of the wait grows
    // longer than a frame step may be. A file that cannot be read is left to the scene's own load to
    // report.
    std::vector<std::string> paths;
    // When the scene's text cannot be read or parsed, no template paths are gathered, but the
    // scene and the kit are still tried below.
    try {
        const auto scene = engine::Content::ParseJson(
            engine::ReadContentText(GameplaySceneTemplate + std::string(".json")), GameplaySceneTemplate);
        CollectTemplatePaths(scene, paths);
    } catch (const std::exception&) {
    }
    paths.emplace_back(GameplaySceneTemplate);
    // Finding the world touches the saved run, the account and the world data. If that throws,
    // only the kit is left out of the early reading.
    try {
        if (const WorldDescriptor* world = WorldOfComingRun(); world && !world->Kit.empty())
            paths.push_back(world->Kit);
    } catch (const std::exception&) {
    }
    for (const auto& path : paths) {
        // Waits before each file, including the first, so that no two files are read in the same
        // frame.
        co_await engine::NextFrame();
        try {
            // The returned content is not needed here; the call is made for its loading alone. A
            // path that the JSON names but the content lacks is passed over.
            if (engine::Content::Exists(path)) engine::Content::Load(path);
        } catch (const std::exception&) {
        }
    }
}

// Holds the loaded scene back for two frames before letting it take over. `done` means that the
// activation has been allowed, not that the new scene is already active.
engine::Routine GameLoader::LoadAsyncGameplayScene() {
    auto load = engine::Application::Current().LoadScene(GameConstants::GameplaySceneName);
    load->allowActivation = false;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    load->allowActivation = true;
    done = true;
}

// Follows the same steps for the home base, so a change to the hand-over above probably belongs
// here too.
engine::Routine GameLoader::LoadAsyncHomeBaseScene() {
    auto load = engine::Application::Current().LoadScene(GameConstants::HomeBaseScene);
    load->allowActivation = false;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    load->allowActivation = true;
    done = true;
}

ENGINE_REGISTER(GameLoader, engine::Component);
ENGINE_MADE_IN_CODE(GameLoader, "the start-up scene adds it");

}  // namespace game

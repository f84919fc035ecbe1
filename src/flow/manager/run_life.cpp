/*
 * Moves a run from its start through its stages to its end by changing the current session, the
 * session tracker and the account, and then loading a scene. The start paths install a session
 * before they ask for the gameplay scene. A finished stage passes from OnNextStage through the
 * waiting routine and the advertisement check to ClapperboardToNext, which loads the next stage or
 * closes the run. The paths that leave a run meet in GoToHomeBase, which drops the session, so
 * whatever reads it must come earlier. Curtain, dialog and advertisement callbacks hold a
 * reference to the manager and test it, since they may run after it is gone.
 */
#include "flow/manager/run_life.h"
#include "flow/feedback/run_screens.h"
#include "flow/manager/game_manager.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "core/util_time.h"
#include "engine/audio/audio_source.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "flow/level/stage_event.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "flow/session/resumed_run.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/room_generator.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/iap_manager.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

/// Closes the loading curtain, then runs `andThen`. A scene without a curtain has nothing to hide
/// the switch behind, so the step follows at once.
void CloseCurtain(Clapperboard::CallbackAction andThen) {
    if (Clapperboard::Exists())
        Clapperboard::Close(std::move(andThen));
    else if (andThen)
        andThen();
}

// Without a curtain the step runs before this returns, and an empty step is skipped.
void OpenCurtain(Clapperboard::CallbackAction andThen) {
    if (Clapperboard::Exists())
        Clapperboard::Open(std::move(andThen));
    else if (andThen)
        andThen();
}

/// A text of the game's language; the key itself where no language is loaded.
std::string Localized(const std::string& key) {
    return LocMan::Instance() ? LocMan::Get(key) : key;
}

/// Equips the selected character's default weapon on the account.
void EquipDefaultWeapon() {
    UserAccount& account = Account::MyAccount();
    const std::string& selected = account.CharacterInventory->GetSelectedCharacter();
    auto character = DataManager::Instance().Characters().Get(selected);
    // A character that is unknown or has no default weapon leaves the equipment as it is.
    if (!character || character->defaultWeapon.empty()) return;
    // A default weapon that the account does not own yet joins its equipment at level 0.
    if (auto weapon = DataManager::Instance().Equipment().Get(character->defaultWeapon))
        account.EquipmentInventory->EquipItem(*weapon, true, true);
}

std::shared_ptr<PlaySession> NewRunSession(const WorldDescriptor& world) {
    int seed = Util::NewRunSeed();
    return std::make_shared<PlaySession>(world.Tag, DifficultyScaling::Normal(), 100, false, seed,
                                         Account::MyAccount(), nullptr, world.IntroWorld,
                                         GameConstants::StartingPowerup);
}

// Reads the current tracker, so both start paths call SessionTracker::Start before this.
void ReportSessionStart(const PlaySession& session) {
    AnalyticsManager::EV_GameSessionStart(session, SessionTracker::Current().get());
}

}  // namespace

// The home base gets a session of its own, so CurrentRun is filled there as well; GoToHomeBase
// installs it.
std::shared_ptr<PlaySession> RunLife::MakeHomeBaseSession() {
    int seed = Util::NewRunSeed();
    return std::make_shared<PlaySession>(GameConstants::HomeBaseWorldTag, DifficultyScaling::Normal(), 100,
                                         false, seed, Account::MyAccount(), nullptr, true, "");
}

void RunLife::ClearSession() {
    CurrentRun::Clear();
}

// Only raises the flag; the scene load is a separate call.
void RunLife::PrepareForSceneSwitching() {
    manager.IsSwitchingScenes = true;
}

void RunLife::GoToHomeBase() {
    ClearSession();
    manager.IsSwitchingScenes = true;
    if (manager.bannerAdArea) manager.bannerAdArea->HideBannerAd();
    // Installed before the load is requested, so that the home base scene finds its own session
    // and not the one just cleared.
    CurrentRun::Replace(MakeHomeBaseSession(), false);
    LoadScene(GameManager::HomebaseScene);
}

void RunLife::LoadScene(const std::string& sceneName) {
    // Heading home ends the account's brand-new state. The check comes first because a scene can
    // be loaded before there is an account to mark.
    if (sceneName == GameManager::HomebaseScene && Account::IsAccountInitialized())
        Account::MyAccount().BrandNew = false;
    manager.StartRoutine(LoadSceneRoutine(sceneName));
}

// The name is taken by value because the routine is suspended and goes on after its caller has
// returned; a reference could dangle by then.
engine::Routine RunLife::LoadSceneRoutine(std::string sceneName) {
    auto load = engine::Application::Current().LoadScene(sceneName);
    // Loading starts at once, but the new scene may not take over until two frames have passed.
    load->allowActivation = false;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    load->allowActivation = true;
}

void RunLife::StartGameplay(const WorldDescriptor& world, std::optional<Json> savedGame,
                            bool legendaryStart) {
    EquipDefaultWeapon();
    // A fresh session is made in any case, as the fallback when there is no saved run or it cannot
    // be resumed.
    auto session = NewRunSession(world);
    bool newRun = true;
    if (savedGame) {
        if (auto saved = SavedGame::Load(savedGame)) {
            // A run that carries a weapon the game no longer has cannot be armed: it starts anew,
            // as an unreadable one does.
            try {
                auto resumed = std::make_shared<PlaySession>(saved->Session, Account::MyAccount());
                resumed->SetCheckpointStart();
                resumed->TakeBackLootOfReplayedStage();
                RestoreWeaponInHand(*resumed);
                SessionTracker::Start(SessionTracker::Load(saved->Tracker), *resumed);
                // The session and the flag change only after every step that may throw, so a
                // failure at any point above leaves the fresh session in use and newRun true.
                session = resumed;
                newRun = false;
            } catch (const engine::Error& error) {
                engine::LogWarning("The saved run cannot be resumed: {}", error.what());
            }
        }
    }
    if (newRun) {
        // A resumed run ignores legendaryStart, since the free weapon belongs to a new run.
        if (legendaryStart) session->FreeLegendaryWeaponTaken();
        SessionTracker::Start(*session);
    }
    Lifecycle::SetSessionTracker(SessionTracker::Current());
    CurrentRun::Replace(session, false);
    ReportSessionStart(*session);
    UserData::SetBool("account.currentlyDead", false);
    UserData::Save();
    UserAccount& account = Account::MyAccount();
    // Only a new run counts as a start; resuming a saved one leaves the counter alone.
    if (newRun)
        account.Counters().IncrementIntCounter(DifficultyScaling::Normal().StartCounter(world.Tag), 1);
    session->InformCrashReporter();
    // Neither a resumed run nor a legendary start takes the entry price.
    if (newRun && !legendaryStart) {
        auto price = world.EntryPrice;
        account.Wallet->RemoveAmount(price, "play_cost");
    }
    // Saved after the counter and the wallet have changed, so that both changes are stored
    // together.
    Account::SaveMyAccount();
    session->ConfirmedStart();
    if (account.UserHistory) account.UserHistory->HomeBaseLeft();
    auto self = engine::Ref<GameManager>(&manager);
    Clapperboard::Close([self] {
        if (self) self->LoadScene(GameManager::GameplayScene);
    });
}

// Starts a run without a world being given: the current run's world is used, else the latest
// unlocked one, else the default. Unlike StartGameplay it takes no entry price and does not look
// at a saved run.
void RunLife::FreshStart(bool legendaryStart) {
    const WorldDescriptor* world = nullptr;
    if (PlaySession* current = CurrentRun::Get()) world = current->World;
    if (!world) {
        auto latest = Account::MyAccount().GetLatestUnlockedWorld(DifficultyScaling::Normal().ID);
        if (latest) world = latest.get();
    }
    if (!world) world = DataManager::Instance().AllWorlds().At(GameConstants::DefaultWorldTag).get();
    EquipDefaultWeapon();
    auto session = NewRunSession(*world);
    SessionTracker::Start(*session);
    if (legendaryStart) session->FreeLegendaryWeaponTaken();
    Lifecycle::SetSessionTracker(SessionTracker::Current());
    CurrentRun::Replace(session, false);
    ReportSessionStart(*session);
    UserData::SetBool("account.currentlyDead", false);
    UserData::Save();
    // Counted under "regular" whichever world was picked, where StartGameplay uses the world's
    // tag.
    Account::MyAccount().Counters().IncrementIntCounter(DifficultyScaling::Normal().StartCounter("regular"),
                                                        1);
    session->InformCrashReporter();
    auto self = engine::Ref<GameManager>(&manager);
    Clapperboard::Close([self] {
        if (self) self->LoadScene(GameManager::GameplayScene);
    });
}

// The stage is finished at once, before the routine starts to wait. Without a session the routine
// still runs.
void RunLife::OnNextStage() {
    if (PlaySession* session = CurrentRun::Get()) session->FinishStage();
    manager.StartRoutine(NextStageRoutine());
}

engine::Routine RunLife::NextStageRoutine() {
    if (auto generator = manager.Generator(); generator && generator->ActiveStageEvent)
        generator->ActiveStageEvent->NotifyStageExit();
    // Each test refreshes the speed controls before it reads the result, so the routine goes on
    // only once no dialog, picker or other controller holds the game speed.
    co_await engine::While([this] {
        manager.UpdateSpeedControls(false);
        return manager.anySpeedControls;
    });
    auto self = engine::Ref<GameManager>(&manager);
    CloseCurtain([self] {
        if (!self) return;
        PlaySession* session = CurrentRun::Get();
        if (session && session->WarpRankGemReward > 0) {
            // A new warp rank paid gems: the dialog says so and holds the game until it is answered.
            self->PlayEffect(self->rankUpSound);
            // The number in the text is two above WarpRank(), so a WarpRank() of 0 is shown as 2.
            auto dialog = self->Screens().ShowPictureMessage(
                Localized("DLG_RANK_UP"),
                LocMan::Format("DLG_RANK_UP_GEM_REWARD", session->WarpRank() + 2, session->WarpRankGemReward),
                self->warpRankIcon, "", 0.8f, false, true, [self] {
                    if (self) self->CheckForADBeforeNextLevel();
                });
            // With a dialog on screen its own callback goes on to the advertisement check, and the
            // return keeps that from happening twice. If none was made, the code falls through so
            // that the run does not stall.
            if (dialog) {
                self->PauseForDialog(dialog);
                return;
            }
        }
        self->CheckForADBeforeNextLevel();
    });
}

void RunLife::CheckForADBeforeNextLevel() {
    // The desktop's interstitials never show, so there the pacing goes straight on.
    PlaySession* session = CurrentRun::Get();
    // A standard exception from the advertisement check is logged and the run moves on to the next
    // stage.
    try {
        if (IAPManager::Instance() && session) {
            AdManager& ads = AdManager::Instance();
            const int gap = session->Stage - ads.LastInterstitialLevel;
            const double seconds = (Util::LocalTime() - ads.InterstitialRequested).TotalSeconds();
            engine::LogInfo("Ad pressure info : {}, {}", gap, seconds);
            // An advertisement needs stage 5 or later (2 in a rerun), no intro, no rewarded
            // advertisement watched and more than the minimum time since the last request. Close
            // to the last interstitial's stage the longer time applies: with the last at stage 5,
            // stage 6 has a gap of 1 and must pass the maximum, while stage 7 has a gap of 2 and
            // needs only the minimum.
            const bool skip = session->IntroMode() || session->HasWatchedRewardedAd ||
                              session->Stage < (session->IsRerun ? 2 : 5) ||
                              seconds <= GameManager::INTERSTITIAL_TIMEOUT_MIN ||
                              (gap > -2 && gap < 2 && seconds <= GameManager::INTERSTITIAL_TIMEOUT_MAX);
            if (!skip) {
                engine::LogInfo("Ad firing");
                // Both values are read before they are set to 0, so that the callback restores
                // what was in force and not a fixed default.
                const float volume = engine::AudioListener::Volume();
                const float speed = engine::Time::Scale();
                engine::AudioListener::SetVolume(0);
                engine::Time::SetScale(0);
                auto self = engine::Ref<GameManager>(&manager);
                ads.ShowInterstitalFromGameplay(
                    session->Stage,
                    [self, volume, speed](bool) {
                        // Volume and time scale belong to the whole application, so they are
                        // restored before the manager is tested, even if it no longer exists.
                        engine::AudioListener::SetVolume(volume);
                        engine::Time::SetScale(speed);
                        if (self) self->ClapperboardToNext();
                    },
                    "DefaultInterstitial");
                // The callback continues the run from here; falling through as well would call
                // ClapperboardToNext while the advertisement is still up.
                return;
            }
        }
    } catch (const std::exception& error) {
        engine::LogWarning("Interstitial check failed: {}", error.what());
    }
    ClapperboardToNext();
}

void RunLife::ClapperboardToNext() {
    // A second call while the curtain is closing is dropped, so one finished stage cannot advance
    // the run twice.
    if (Clapperboard::IsClosing()) return;
    auto self = engine::Ref<GameManager>(&manager);
    CloseCurtain([self] {
        if (!self) return;
        PlaySession* session = CurrentRun::Get();
        if (!session) return;
        UserAccount& account = Account::MyAccount();
        std::string difficulty = session->Difficulty.Name;
        // Counter names use the difficulty in lower case: one named "Hard" would count under
        // "world.hard." followed by the world's tag.
        std::transform(difficulty.begin(), difficulty.end(), difficulty.begin(), ::tolower);
        account.Counters().IncrementIntCounter(
            "world." + difficulty + "." + session->WorldTag + ".stageCompleted", 1);
        if (session->HasNextStageInCurrentWorld()) {
            // The stage goes up before the load, so the new gameplay scene reads the new number
            // from the session. The return skips the end of the run below.
            session->IncrementStage();
            self->IsSwitchingScenes = true;
            self->LoadScene(GameManager::GameplayScene);
            return;
        }
        auto tracker = SessionTracker::Current();
        // Told before it is serialized, so that the JSON handed to ClearDefaultSession is taken
        // from a tracker that knows the run is done.
        if (tracker) tracker->NotifyDone();
        SavedGame::ClearDefaultSession(tracker ? std::optional<Json>(tracker->SerializeToJSON())
                                               : std::nullopt);
        AnalyticsManager::EV_GameSessionEnd(*session, tracker.get());
        if (session->IntroMode()) {
            // A newcomer leaves the introduction with enough to buy something at the base.
            auto& random = engine::Application::Current().GetRandom();
            const std::pair<const Currency*, std::int32_t> minimums[] = {{&Currency::Dukat(), 220},
                                                                         {&Currency::Gem(), 0}};
            // Tops a balance up to its minimum plus a small random extra. With 150 dukats and an
            // extra of 3, the amount is 220 - 150 + 3 = 73, which makes 223. A balance of exactly
            // 220 gets nothing, and the gem minimum of 0 adds gems only to a negative balance.
            for (const auto& [currency, minimum] : minimums) {
                const std::int32_t held = (*account.Wallet)[*currency];
                if (held >= minimum) continue;
                const std::int32_t extra = random.Range(1, 5);
                const std::int32_t amount = minimum - held + extra;
                if (currency == &Currency::Dukat())
                    engine::LogInfo("[UDATA] Compensating {} dukats for onboarding", amount);
                else
                    engine::LogInfo("[UDATA] Compensating {} gems for onboarding", amount);
                account.Wallet->AddAmount(*currency, amount, "intro_fill_to_min_amount");
            }
            account.SkipIntro = true;
        }
        account.Counters().IncrementIntCounter("world." + difficulty + "." + session->WorldTag + ".completed",
                                               1);
        // Saved once the counters, the top-up and SkipIntro are all set, so that they are stored
        // together.
        Account::SaveMyAccount();
        Lifecycle::SetSessionTracker(tracker);
        // The end of a run stays in the same scene: the curtain opens again and the game over
        // screen is shown from the callback.
        OpenCurtain([self] {
            if (!self) return;
            self->Screens().ShowGameOver();
        });
    });
}

// Leaves the run so that it can be resumed later, in contrast to ReturnToFrontEnd, which gives it
// up.
void RunLife::CheckpointLeave() {
    auto self = engine::Ref<GameManager>(&manager);
    Clapperboard::Close([self] {
        if (!self) return;
        PlaySession* session = CurrentRun::Get();
        if (session) {
            session->FinishStage();
            // The session moves to the next stage before it is saved, so that a run left after
            // stage 4 is stored at the stage that follows and not at the finished one.
            session->IncrementStage();
            auto tracker = SessionTracker::Current();
            SavedGame::SaveRun(*session, tracker.get(), SavedGame::DefaultKey);
        }
        Account::SaveMyAccount();
        if (auto tracker = SessionTracker::Current()) tracker->NotifyDone();
        // Comes last because it clears the current session, which SaveRun above still needs.
        self->GoToHomeBase();
    });
}

// Changes neither the account nor the saved run itself; GoToHomeBase drops the session once the
// curtain has closed.
void RunLife::OnRestart() {
    auto self = engine::Ref<GameManager>(&manager);
    Clapperboard::Close([self] {
        if (self) self->GoToHomeBase();
    });
}

// Gives the run up: the account is saved, the default saved run is cleared and the tracker is told
// that the run was aborted.
void RunLife::ReturnToFrontEnd() {
    auto self = engine::Ref<GameManager>(&manager);
    Clapperboard::Close([self] {
        if (!self) return;
        Account::SaveMyAccount();
        auto tracker = SessionTracker::Current();
        SavedGame::ClearDefaultSession(tracker ? std::optional<Json>(tracker->SerializeToJSON())
                                               : std::nullopt);
        if (tracker) tracker->NotifyAborted();
        // Both events read the session, so they are sent before GoToHomeBase clears it. Without a
        // session nothing is reported, and the way home is the same.
        if (PlaySession* session = CurrentRun::Get()) {
            AnalyticsManager::EV_StageComplete(self.Get(), *session, false);
            AnalyticsManager::EV_GameSessionEnd(*session, tracker.get());
        }
        self->GoToHomeBase();
    });
}

}  // namespace game

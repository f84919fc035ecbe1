/*
 * Plays one stage from its opening to its exit: Begin starts two routines, and the frame's checks
 * then look for the player's death and for objectives still open. A clear needs both the crowd's
 * report in stageCleared and the sweep's result in stageObjectivesCleared; whichever comes last
 * leads to PerformStageClear, unless the caller overrides the objectives. Death and revival meet
 * in stageEnded, which StartGameOver sets and NotifyResurrection clears, while DeadSlowdown and
 * ResurrectedSpeedUp pass the game's speed between them through the manager's target.
 */
#include "flow/manager/stage_flow.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"
#include "flow/manager/game_manager.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "core/util_time.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_component.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/clapperboard.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "player/player_controller.h"
#include "services/analytics.h"

#include <algorithm>

#include <memory>

namespace game {

namespace {
/// A text of the game's language; the key itself where no language is loaded.
std::string Localized(const std::string& key) {
    return LocMan::Instance() ? LocMan::Get(key) : key;
}
}  // namespace

void StageFlow::Begin() {
    manager.StartRoutine(SessionStart());
    // Runs beside the opening rather than after it, so a stage with nothing to clear need not wait
    // for the introduction or the start screens.
    manager.StartRoutine(StartingCompletionCheck());
}

void StageFlow::CheckGameOver() {
    auto player = manager.PlayerCharacter();
    // stageEnded lets one death start one game over: StartGameOver sets it, and the check stays
    // quiet until NotifyResurrection clears it. Scene switches and an unfinished room are left out
    // as well.
    if (player && !stageEnded && !player->Alive() && !manager.IsSwitchingScenes && manager.RoomIsGenerated())
        StartGameOver();
}

void StageFlow::CheckObjectives() {
    // The sweep runs only while an objective is open; once all are met the remaining frames cost
    // nothing.
    if (stageObjectiveComponents.empty() || stageObjectivesCleared) return;
    SweepObjectives();
    // The crowd was cleared earlier, but NotifyStageCleared held the clear back for the
    // objectives. clearPerformed stops a second one where that call had overridden them.
    if (stageObjectivesCleared && stageCleared && !clearPerformed) {
        manager.announceStageCleared = true;
        PerformStageClear(true);
    }
}

void StageFlow::StartGameOver() {
    if (auto tracker = SessionTracker::Current()) tracker->NotifyPlayerDied();
    // Must come before the injection branch below, whose NotifyResurrection sets the flag back to
    // false. Set afterwards, it would hide the next death from CheckGameOver.
    stageEnded = true;
    engine::LogInfo("GAME OVER!");
    manager.StartRoutine(DeadSlowdown());
    if (auto camera = manager.CameraController()) camera->StartCloseupSpin();
    PlaySession* session = CurrentRun::Get();
    // Counted where the achievements look for it ("Die for the first time").
    if (session && session->Account)
        session->Account->Counters().IncrementIntCounter(session->CounterActions + "death", 1);
    // An injection is spent without asking: a player with one left revives at once, and the game
    // over screen comes at the next death with none.
    if (!session || session->Injections <= 0) {
        manager.Screens().ShowGameOver();
    } else {
        ResurectWithInjection();
    }
    if (session) AnalyticsManager::EV_GameOver(&manager, *session);
}

void StageFlow::SweepObjectives() {
    // Stays true for an empty list, so a stage without objectives counts as having met them.
    stageObjectivesCleared = true;
    // Backwards, because erasing shifts only the entries behind the erased one, and those were
    // already visited. With three entries, erasing index 1 moves the old index 2 down, and the
    // loop goes on to 0.
    for (std::size_t i = stageObjectiveComponents.size(); i-- > 0;) {
        auto* objective = dynamic_cast<IStageObjective*>(stageObjectiveComponents[i].Get());
        // An entry whose component is gone, or is no objective, is dropped like a met one;
        // otherwise it would keep the stage open for good.
        if (!objective || objective->IsCompleted())
            stageObjectiveComponents.erase(stageObjectiveComponents.begin() + static_cast<std::ptrdiff_t>(i));
        else
            stageObjectivesCleared = false;
    }
}

void StageFlow::NotifyStageCleared(bool overrideClear, bool overrideOtherObjectives, bool announce) {
    // A repeated report is ignored until NotifyStageDirty. overrideClear passes the regular block
    // only, not a scene switch.
    if (stageCleared || manager.IsSwitchingScenes || (manager.regularStageClearBlocked && !overrideClear))
        return;
    engine::LogInfo("[CROWD] STAGE CLEARED!");
    stageCleared = true;
    manager.announceStageCleared = announce;
    // With objectives still open the crowd's part is remembered in stageCleared, and
    // CheckObjectives performs the clear once the last one is met. An override opens the exit now,
    // though IsStageCleared stays false until then.
    if (stageObjectivesCleared || overrideOtherObjectives) PerformStageClear(announce);
}

void StageFlow::NotifyStageDirty() {
    engine::LogInfo("[CROWD] STAGE DIRTY!");
    // Both flags go back together: stageCleared so that the next report passes the guard in
    // NotifyStageCleared, clearPerformed so that CheckObjectives may perform a clear again. The
    // objectives' state is kept.
    stageCleared = false;
    clearPerformed = false;
}

void StageFlow::BlockRegularStageClear() {
    manager.regularStageClearBlocked = true;
}

void StageFlow::UnblockStageClear() {
    manager.regularStageClearBlocked = false;
    // A report that came during the block was dropped, not stored, so the crowd is asked again
    // here; without this an already beaten crowd would leave the stage uncleared.
    auto crowd = manager.Crowd();
    if (crowd && crowd->CheckForCompletion()) NotifyStageCleared(false, false, true);
}

void StageFlow::PerformStageClear(bool announce) {
    clearPerformed = true;
    OpenStageExit();
    // The exit opens in either case; announce decides only about the banner.
    if (!announce) return;
    PlaySession* session = CurrentRun::Get();
    if (session && session->HasNextStageInCurrentWorld()) {
        manager.Screens().ShowStageBanner(Localized("STAGE_CLEARED"), session, 1.5f);
    } else {
        // Also reached without a session, since no next stage can be known then.
        manager.Screens().ShowWorldBanner(Localized("WORLD_CLEARED"), 3);
    }
}

void StageFlow::OpenStageExit() {
    auto generator = manager.Generator();
    if (!generator || !generator->EndTile) return;
    auto* exit = dynamic_cast<GenTileDescriptor*>(generator->EndTile->TileObject.Get());
    if (!exit) return;
    const PlaySession* session = CurrentRun::Get();
    const bool checkpointStart = session && session->CheckpointStart;
    // The way home keeps the run at the next stage: after the world's last stage there is none.
    const bool nextStage = session && session->HasNextStageInCurrentWorld();
    // An ordinary stage, or one the run started from a checkpoint, gets its light and open doors,
    // and the way home too if a next stage exists and this was no checkpoint start. A forced
    // checkpoint shows only the checkpoint object, and its doors are not opened here.
    if (!session || !session->StageForcedCheckpoint || checkpointStart) {
        if (exit->endingLight) exit->endingLight->SetActive(true);
        if (exit->checkpointObj && !checkpointStart && nextStage) exit->checkpointObj->SetActive(true);
        for (const auto& slider : exit->endingAnimations)
            if (slider) slider->TransitionTo("Open", 1);
    } else if (exit->checkpointObj) {
        exit->checkpointObj->SetActive(true);
    }
}

void StageFlow::OnStageEnd() {
    if (!manager.IsStageActive()) return;
    // Keeps CheckGameOver from turning a death during the departure into a game over.
    stageEnded = true;
    manager.OnNextStage();
}

void StageFlow::NotifyLevelUp(PlaySession& session, bool autoPick) {
    if (auto tracker = SessionTracker::Current()) tracker->NotifyPlayerLevelUp();
    // Without autoPick the level-up is passed to the player character; with it a random eligible
    // perk is added right away and no picker opens.
    if (!autoPick) {
        if (auto player = manager.PlayerCharacter()) player->NotifyLevelUp();
        return;
    }
    const auto& eligible = session.EligiblePerks();
    if (eligible.empty()) return;
    auto& random = engine::Application::Current().GetRandom();
    // The index needs Range to leave out its upper bound: with three eligible perks it must be 0,
    // 1 or 2. The check for an empty list above keeps it from indexing nothing.
    const PerkDescriptor* perk =
        eligible[static_cast<std::size_t>(random.Range(0, static_cast<int>(eligible.size())))];
    session.AddPerk(*perk, &manager, true, true);
}

void StageFlow::StartPerkPicking() {
    if (manager.IsSwitchingScenes) return;
    manager.StartRoutine(LevelUpRoutine());
}

void StageFlow::TriggerWeaponSwitch(PlaySession&, const RarityWeights& drops, bool) {
    // The routine takes the weights by value, so they outlive the caller's list while the picker
    // is open.
    manager.StartRoutine(WeaponSwitchRoutine(drops));
}

void StageFlow::PauseForDialog(engine::Ref<engine::Component> dialog) {
    manager.StartRoutine(DialogPauseRoutine(dialog));
}

void StageFlow::SetPlayerInvulnerable(bool invulnerable) {
    if (auto player = manager.PlayerCharacter()) player->invulnerable = invulnerable;
}

void StageFlow::ResurectWithInjection() {
    // The actor is revived before NotifyResurrection clears stageEnded; with the flag cleared and
    // the player still dead, CheckGameOver would start another game over.
    if (auto actor = manager.PlayerCharacter<Actor>()) actor->Resurrect(2.5f, 0.5f);
    NotifyResurrection();
    if (PlaySession* session = CurrentRun::Get()) session->DecrementInjections();
    manager.Screens().Announce(Localized("ANNOUNCE_INJECTION_USED"), "", "", 2);
    manager.Screens().PlayRevive();
    if (PlaySession* session = CurrentRun::Get())
        AnalyticsManager::EV_Revive(&manager, *session, 0, ReviveType::INJECTION);
}

void StageFlow::NotifyResurrection() {
    if (auto tracker = SessionTracker::Current()) tracker->NotifyPlayerResurrected();
    stageEnded = false;
    manager.StartRoutine(ResurrectedSpeedUp());
    if (auto camera = manager.CameraController()) camera->RestoreFromCloseup();
}

// Plays the camera's introduction and then the regular start, or the regular start alone where
// there is no session, no camera or no introduction to play. Two things run side by side after the
// camera pass: the regular start and the delayed introEnded callback, which meet in introHolding.
engine::Routine StageFlow::SessionStart() {
    PlaySession* session = CurrentRun::Get();
    auto camera = manager.CameraController();
    // The callback may come late, so it holds a reference it can test instead of a bare pointer to
    // the manager.
    const engine::Ref<GameManager> self(&manager);
    // Set from the start of the camera pass until the HUD and the stick come back: the character
    // is not hurt before the player can steer it.
    auto introHolding = std::make_shared<bool>(true);
    // The introduction's end hands the stage back to the player, a second and a half after the
    // camera has returned.
    auto introEnded = [self, introHolding] {
        if (!self) return;
        *introHolding = false;
        self->DisableBeautyEnv();
        self->ShowOverlays();
        const PlaySession* run = self->Session();
        // With the pre-start panel still due, the HUD stays hidden here and RegularLevelStart
        // shows it once the panel is done. The home base has no such panel and gets its HUD now.
        if (!(CurrentRun::PreStartNeeded() && !(run && run->IsHomeBase()))) self->ShowHUD(false);
    };
    if (!session || !camera ||
        !camera->AnimateStageIntro(session->WorldTag, session->Stage, 1, introEnded,
                                   CameraAnimationMode::CUTSCENE, true, 1.5f)) {
        co_await RegularLevelStart();
        co_return;
    }
    manager.EnableBeautyEnv();
    manager.HideHUD(true);
    manager.HideOverlays();
    // Held, not timed: the pass and the hand-back take as long as the camera needs.
    SetPlayerInvulnerable(true);
    if (auto actor = manager.PlayerCharacter<Actor>()) actor->PlayActionAnimation("LookAround");
    if (!camera->IsInternalAwakeDone()) camera->TriggerAwake();
    // The test of the camera itself ends the wait if the camera goes away in the middle of the
    // pass.
    co_await engine::While([camera] { return camera && camera->IsCutsceneAnimating(); });
    co_await engine::Seconds(0.1);
    co_await RegularLevelStart();
    // RegularLevelStart ends by making the player vulnerable, possibly before the callback has
    // returned the controls, so the protection is put back until it has.
    if (*introHolding) {
        SetPlayerInvulnerable(true);
        co_await engine::Until([introHolding] { return !*introHolding; });
    }
    SetPlayerInvulnerable(false);
    // A moment's grace once the stick is back, to find one's feet among the first zombies.
    if (auto actor = manager.PlayerCharacter<Actor>()) actor->SetTimedInvulnerability(1, true, true);
}

// Goes through the start's questions and offers one after another, with the player invulnerable
// from the first to the last. The session is fetched again after the waits, because the run may
// have changed or ended while a screen was open.
engine::Routine StageFlow::RegularLevelStart() {
    PlaySession* session = CurrentRun::Get();
    if (!session) co_return;
    session->CheckInitialPerks();
    SetPlayerInvulnerable(true);
    bool homeBase = session->IsHomeBase();
    if (CurrentRun::PreStartNeeded() && !homeBase) {
        manager.HideHUD(true);
        co_await FreshStartRoutine();
        manager.ShowHUD(false);
        // Cleared only after the panel has closed: introEnded reads the same flag to decide
        // whether the HUD may come back.
        CurrentRun::ClearPreStartNeeded();
    } else {
        session->ConfirmedStart();
    }
    session = CurrentRun::Get();
    if (!session) co_return;
    // The rating prompt.
    if (Account::IsAccountInitialized() && !Account::MyAccount().BrandNew && session->Stage == 5 &&
        !UserData::GetBool("account.userWentToRate", false)) {
        auto last = engine::DateTime::FromFileTimeUtc(UserData::GetLong("account.lastRatingQuestion", 0));
        // More than half a day must have passed: 13 hours give about 0.54 and ask, 11 hours give
        // about 0.46 and do not. A missing entry reads as 0, a date so far back that the first
        // question is not held up.
        if ((Util::UTCTime() - last).TotalDays() > 0.5) {
            if (OpenScreen panel = manager.Screens().AskForRating()) {
                if (auto* control = dynamic_cast<IGameSpeedControl*>(panel.screen->UI()))
                    manager.StartGameSpeedControl(*control);
                co_await engine::Until(panel.done);
            }
        }
    }
    // A warp checkpoint follows this stage: the player may go home and come back to it.
    session = CurrentRun::Get();
    if (session && session->World && !session->StageForcedCheckpoint && !session->CheckpointStart) {
        const auto& points = session->World->WarpCheckpoints;
        // At stage 4 this looks for a point with StageID 5 that is a checkpoint and does not jump
        // on to the next stage.
        const bool next = std::any_of(points.begin(), points.end(), [session](const auto& point) {
            return point.StageID == session->Stage + 1 && point.Checkpoint && !point.JumpToNextStage;
        });
        if (next) co_await CheckpointRoutine();
    }
    session = CurrentRun::Get();
    if (session && session->TookFreeLegendaryWeapon && session->Stage == 0)
        co_await WeaponSwitchRoutine({{3, 5}});
    session = CurrentRun::Get();
    // Perks left unclaimed are offered now, before the player loses the protection; the home base
    // leaves them for the run.
    if (session && session->UnclaimedPerks > 0 && !session->IsHomeBase()) {
        if (OpenScreen picker = manager.Screens().ShowPerkPicker(*session, false)) {
            if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
                manager.StartGameSpeedControl(*control);
            manager.IsInPerkPicker = true;
            co_await engine::Until(picker.done);
            manager.IsInPerkPicker = false;
        }
    }
    manager.PlayEffect(manager.sndTimeRampUp);
    SetPlayerInvulnerable(false);
}

engine::Routine StageFlow::FreshStartRoutine() {
    auto panel = manager.WellKnown("PreStartPanel");
    if (!panel) co_return;
    manager.Screens().ShowPreStart();
    engine::LogInfo("The pre-start panel is up");
    co_await engine::RealSeconds(0.1);
    if (auto generator = manager.Generator()) generator->UpdateVisibility(false);
    // A panel that was destroyed or has lost its UI counts as closed, so the start cannot hang on
    // it.
    co_await engine::Until([panel] {
        IUIElement* ui = panel ? panel->UI() : nullptr;
        return !ui || !ui->IsShowingOrShown();
    });
    co_await engine::RealSeconds(0.1);
    const engine::Ref<GameManager> self(&manager);
    // A weapon picker can outlast the panel, and the start waits for it too.
    co_await engine::Until([self] { return !self || !self->Screens().WeaponPickerVisible(); });
}

engine::Routine StageFlow::StartingCompletionCheck() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    auto crowd = manager.Crowd();
    // The crowd's answer alone is not enough, as open objectives also hold the clear back. The
    // clear is performed without announcement: the exit opens, but no banner greets a stage that
    // had nothing to fight.
    if (crowd && crowd->CheckForCompletion() && IsStageCleared()) {
        manager.announceStageCleared = false;
        PerformStageClear(false);
    }
}

engine::Routine StageFlow::LevelUpRoutine() {
    co_await engine::Seconds(0.1);
    // A level-up gained in a cutscene or just before death is held, not lost: the picker opens
    // once the scene is over and the player lives, which may be after a revival.
    co_await engine::Until([this] {
        auto player = manager.PlayerCharacter();
        return !manager.CutscenePlaying() && player && player->Alive();
    });
    PlaySession* session = CurrentRun::Get();
    if (!session) co_return;
    manager.PlayEffect(manager.sndLevelUp);
    SetPlayerInvulnerable(true);
    OpenScreen picker = manager.Screens().ShowPerkPicker(*session, false);
    // If no picker was shown there is nothing to wait for, but the protection set above is still
    // lifted below.
    if (picker && picker.shown) {
        if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
            manager.StartGameSpeedControl(*control);
        manager.IsInPerkPicker = true;
        co_await engine::Until(picker.done);
        manager.IsInPerkPicker = false;
    }
    SetPlayerInvulnerable(false);
    // Timed protection follows the lasting one, so that closing the picker does not expose the
    // player at once to whatever stood nearby.
    if (auto actor = manager.PlayerCharacter<Actor>()) actor->SetTimedInvulnerability(2, false, true);
}

engine::Routine StageFlow::WeaponSwitchRoutine(RarityWeights drops) {
    manager.View().HideAbilityTip();
    OpenScreen picker = manager.Screens().OfferWeapon(drops);
    if (!picker) co_return;
    if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
        manager.StartGameSpeedControl(*control);
    manager.IsInWeaponPicker = true;
    co_await engine::Until(picker.done);
    manager.IsInWeaponPicker = false;
}

engine::Routine StageFlow::DialogPauseRoutine(engine::Ref<engine::Component> dialog) {
    SetPlayerInvulnerable(true);
    if (auto* control = dynamic_cast<IGameSpeedControl*>(dialog.Get()))
        manager.StartGameSpeedControl(*control);
    co_await engine::Until([dialog] {
        // The dialog may be a UI element itself or a component that carries one. If it is neither,
        // or is already destroyed, ui stays null and the wait ends.
        auto* ui = dynamic_cast<IUIElement*>(dialog.Get());
        if (!ui)
            if (auto* component = dynamic_cast<GameComponent*>(dialog.Get())) ui = component->UI();
        // Hiding already counts as closed, so the player is released when the dialog starts to go.
        return !ui || !ui->IsVisible() || ui->IsHiding();
    });
    if (CurrentRun::Get() && manager.PlayerCharacter()) SetPlayerInvulnerable(false);
}

// Lowers the target speed from 1 to 0 over three seconds, 0.5 after 1.5 seconds. It runs on real
// time, since game time would slow down with the very speed it sets. At the end control is kept
// and the target stays 0, so the game stands still until ResurrectedSpeedUp takes over.
engine::Routine StageFlow::DeadSlowdown() {
    manager.controllingGameSpeed = true;
    float slowed = manager.targetedGameSpeed = 1;
    manager.StartGameSpeedControl(manager);
    double start = engine::Time::Realtime();
    while (true) {
        auto player = manager.PlayerCharacter();
        if (player && player->Alive()) {
            // Alive again without a revive (a player that was not yet alive when the stage
            // began): nothing else gives the game its speed back. After a revive the speed-up
            // has taken the speed over, and the target is no longer the one written here.
            if (manager.controllingGameSpeed && manager.targetedGameSpeed == slowed) {
                manager.targetedGameSpeed = 1;
                manager.controllingGameSpeed = false;
            }
            co_return;
        }
        double elapsed = engine::Time::Realtime() - start;
        if (elapsed >= 3) {
            manager.targetedGameSpeed = 0;
            co_return;
        }
        slowed = manager.targetedGameSpeed = static_cast<float>(1 - elapsed / 3);
        co_await engine::NextFrame();
    }
}

// The counterpart of DeadSlowdown: raises the target from 0 to 1 over two real seconds, 0.25 after
// half a second.
engine::Routine StageFlow::ResurrectedSpeedUp() {
    manager.controllingGameSpeed = true;
    manager.targetedGameSpeed = 0;
    manager.StartGameSpeedControl(manager);
    double start = engine::Time::Realtime();
    while (true) {
        double elapsed = engine::Time::Realtime() - start;
        if (elapsed >= 2) break;
        manager.targetedGameSpeed = static_cast<float>(elapsed / 2);
        co_await engine::NextFrame();
    }
    // The last value written in the loop lies below 1, so the full speed is set exactly before
    // control is given up.
    manager.targetedGameSpeed = 1;
    manager.controllingGameSpeed = false;
}

engine::Routine StageFlow::CheckpointRoutine() {
    // The answer is read from the callback: the dialog is gone once the wait ends.
    auto answer = std::make_shared<DialogAnswer>(DialogAnswer::None);
    auto dialog = manager.Screens().AskYesNo(Localized("STAGE_ANNOUNCE_CHECKPOINT"),
                                             Localized("CHECKPOINT_GO_TO_BASE_TEXT"),
                                             [answer](DialogAnswer result) { *answer = result; });
    if (!dialog) co_return;
    if (auto* control = dynamic_cast<IGameSpeedControl*>(dialog.Get()))
        manager.StartGameSpeedControl(*control);
    co_await manager.Screens().WaitForDialog(dialog);
    // No, and a dialog closed without an answer, both let the stage go on.
    if (*answer != DialogAnswer::Yes) co_return;
    // The run's saved form from this stage's start stays: the run resumes here.
    auto self = engine::Ref<GameManager>(&manager);
    // Saving and leaving wait for the curtain's callback. The tracker is told before GoToHomeBase
    // puts a home-base session in place of the run.
    Clapperboard::Close([self] {
        if (!self) return;
        Account::SaveMyAccount();
        if (auto tracker = SessionTracker::Current()) tracker->NotifyDone();
        self->GoToHomeBase();
    });
}

void StageFlow::Cheat_SkipStage() {
    // Every zombie still standing counts as killed and pays what its kill pays; the next stage
    // then takes them away with this one.
    PlaySession* session = CurrentRun::Get();
    if (auto crowd = manager.Crowd(); crowd && session) {
        // A copy of the list, so that changes to the crowd's own list while rewards are paid
        // cannot disturb the loop.
        std::vector<engine::Ref<Actor>> enemies(crowd->GetTeamList(Team::Bad).begin(),
                                                crowd->GetTeamList(Team::Bad).end());
        for (const auto& enemy : enemies) {
            auto zombie = enemy.As<ZombieController>();
            if (!zombie || !zombie->Alive()) continue;
            session->IncrementKillCounter();
            if (zombie->xpReward > 0) session->AwardXP(zombie->xpReward, true);
            // Kills and experience belong to the session and count without an account; the
            // currencies need its wallet.
            if (Account::IsAccountInitialized()) {
                auto& wallet = *Account::MyAccount().Wallet;
                if (zombie->dukatsFixedReward > 0)
                    wallet.AddAmount(Currency::Dukat(), zombie->dukatsFixedReward, "cheat_skipped_stage");
                if (zombie->gemsFixedReward > 0)
                    wallet.AddAmount(Currency::Gem(), zombie->gemsFixedReward, "cheat_skipped_stage");
            }
        }
    }
    manager.OnNextStage();
}

}  // namespace game

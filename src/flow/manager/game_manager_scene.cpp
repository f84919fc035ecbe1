// The manager's hold on its scene around the registry: the player's character, the HUD and its
// overlays, the beauty environment, the post-processing, the popups of the frame, the frame-rate
// check and the application's pauses.
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"
#include "flow/manager/game_manager.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/post_profile.h"
#include "engine/graphics/post_volume.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/camera/camera_follower.h"
#include "flow/level/farm/farm.h"
#include "flow/level/interactables/ad_offer_panels.h"
#include "flow/manager/game_component.h"
#include "flow/manager/world_component.h"
#include "flow/session/play_session.h"
#include "flow/startup/fps_meter.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/room_generator.h"
#include "meta/achievements.h"
#include "meta/battle_pass.h"
#include "player/input/developer_keys.h"
#include "player/input/touch_joystick.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"

#include <algorithm>

namespace game {

// Tries the close-up template first when isHq is set, then the ordinary one, and makes a bare node
// if neither can be loaded. With UIDisplayTemplate "a" and visualTemplate "b", an isHq call takes
// templates/a if that exists and templates/b if not; a call without isHq goes straight to
// templates/b. An unknown tag leaves the path empty and also ends in the bare node. The result
// carries a PlayerController in every case; placing and registering it is left to the caller.
engine::Ref<GameComponent> GameManager::SpawnPlayerCharacter(const std::string& characterTag, bool isHq) {
    std::string templatePath;
    auto& characters = DataManager::Instance().Characters();
    if (auto character = characters.Get(characterTag)) {
        if (isHq && !character->UIDisplayTemplate.empty())
            templatePath = "templates/" + character->UIDisplayTemplate;
        // A character without a close-up model of its own shows its ordinary one.
        if ((templatePath.empty() || !engine::Content::Exists(templatePath)) &&
            !character->visualTemplate.empty())
            templatePath = "templates/" + character->visualTemplate;
    }
    engine::Ref<engine::Node> node;
    // Existence is checked again here because the fallback path above was taken without a check.
    if (!templatePath.empty() && engine::Content::Exists(templatePath)) {
        node = engine::Instantiate(*engine::Content::LoadTemplate(templatePath));
    } else {
        node = engine::Application::Current().ActiveScene().CreateNode("Player");
        node->tag = "Player";
    }
    auto controller = node->GetComponentInChildren<PlayerController>(true);
    if (!controller) {
        controller = node->AddComponent<PlayerController>();
        // A character made without a template of its own still answers the developer's keys.
        node->AddComponent<DeveloperKeys>();
    }
    // The tag asked for is kept even when no character is known by it.
    controller->uniqueTag = characterTag;
    // A weapon already set by the template wins; the character's default only fills an empty
    // field.
    if (auto character = characters.Get(characterTag))
        if (controller->DefaultWeapon.empty()) controller->DefaultWeapon = character->defaultWeapon;
    return controller;
}

// Swaps the player in a fixed order: save what must survive, take the old one out of the registry,
// destroy it, then make, register and place the new one. The joysticks are carried over by hand
// because the new controller is made without them. With no old player the new one stands at the
// origin, unrotated and without joysticks.
void GameManager::SwitchPlayerCharacter(const std::string& newCharacter, bool isHq) {
    glm::vec3 position(0);
    glm::quat rotation(1, 0, 0, 0);
    engine::Ref<TouchJoystick> stick;
    engine::Ref<ShootableJoystick> shootable;
    if (auto player = PlayerCharacter()) {
        stick = player->touchJoystick;
        shootable = player->shootableJoystick;
        // typeid on a reference gives the object's actual class, so a player of a derived class is
        // removed under that class and not under the type PlayerCharacter returns.
        GameComponent& old = *player;
        RemoveSingleInstance(typeid(old));
        // Position, rotation and the clearing of effects all need the old player, so they come
        // before the destroy call.
        position = player->Owner().WorldPosition();
        rotation = player->Owner().WorldRotation();
        if (auto actor = PlayerCharacter<Actor>()) actor->ForceClearAllEffects();
        engine::Destroy(player->GetNode());
    }
    auto made = SpawnPlayerCharacter(newCharacter, isHq);
    if (!made) return;
    // Filed under this fixed name whatever the character or its actual class, so lookups by the
    // name find the new player.
    SetWellKnown("PlayerController", made);
    // The ability's outline shows again once the new character's ability is charged.
    if (auto player = made.As<PlayerController>(); player && player->outline2)
        for (const auto& renderer : player->outline2->Renderers())
            if (renderer) renderer->outline.enabled = false;
    made->Owner().SetWorldPosition(position);
    made->Owner().SetWorldRotation(rotation);
    // The camera gets its new target only after the node has been moved, so it is never pointed at
    // the place where the template was made.
    if (auto camera = CameraController()) camera->UpdateTarget(made->GetNode());
    if (auto player = made.As<PlayerController>()) {
        player->touchJoystick = stick;
        player->shootableJoystick = shootable;
        // A close-up model reads no stats and gets no weapon view. The weapon view is also left
        // out in a home-base session; having no session at all does not count as home base.
        if (!isHq) player->ReadStats(true, false);
        if (!isHq && !(Session() && Session()->IsHomeBase())) View().FollowPlayerWeapons();
    }
    // Moved to where the old one stood: it is filed on that tile, not on the one it was made on.
    if (auto world = made.As<WorldComponent>()) world->UpdateTiling(false);
}

// Only remembers the stage's profile; nothing on screen changes until ApplyProcessProfile is
// called with no profile and copies it into the main volume. A null profile, or a scene without
// the volume, leaves the earlier one remembered.
void GameManager::SetProcessProfile(std::shared_ptr<engine::PostProfile> profile) {
    engine::LogInfo("SetPostProcess");
    if (profile && postProcessComponent) {
        stagePostProcess = profile;
        engine::LogInfo("PostProcess profile Set");
    }
}

// Cross-fades two volumes by weight. With a profile, the override goes from 0 to 1 while the main
// volume goes to 0; with null, the override goes to 0 and the main volume back to 1. Both take
// PostProcessBlendTime, half a second unless the scene sets another value.
void GameManager::ApplyProcessProfile(std::shared_ptr<engine::PostProfile> profile) {
    engine::LogInfo("DoPostProcess");
    if (!postProcessComponent) {
        engine::LogInfo("postProcessComponent : NULL");
        return;
    }
    // The override volume is the first child's: a profile blends it in over the stage's own, none
    // blends back to the stage's profile.
    const engine::Ref<engine::PostVolume> main = postProcessComponent;
    engine::Ref<engine::PostVolume> override;
    if (main->Owner().ChildCount() > 0) override = main->Owner().Child(0)->GetComponent<engine::PostVolume>();
    // Both running blends are stopped first. Otherwise a second call within the blend time would
    // leave two tweens writing opposite values to the same weight.
    engine::Tweens::Kill("PSTween1");
    engine::Tweens::Kill("PSTween2");
    // The tween reads and writes through its own copy of the reference and tests it each time,
    // because the volume can be destroyed while the blend runs. It is unscaled so that it also
    // finishes while the game speed is at zero.
    const auto blend = [this](const engine::Ref<engine::PostVolume>& volume, float weight, const char* id) {
        if (!volume) return;
        engine::Tweens::To<float>([volume] { return volume ? volume->weight : 0.0f; },
                                  [volume](const float& value) {
                                      if (volume) volume->weight = value;
                                  },
                                  weight, PostProcessBlendTime)
            ->SetUnscaled()
            ->SetId(id)
            ->SetTarget(engine::Ref<engine::Object>(volume));
    };
    if (profile) {
        if (override) {
            override->profile = *profile;
            // Starts from nothing, so a profile that replaces another override fades in instead of
            // appearing at the weight the last one had reached.
            override->weight = 0;
        }
        blend(override, 1, "PSTween1");
        blend(main, 0, "PSTween2");
    } else {
        // Without a remembered stage profile the main volume fades back in with the one it already
        // holds.
        if (stagePostProcess) main->profile = *stagePostProcess;
        blend(override, 0, "PSTween1");
        blend(main, 1, "PSTween2");
    }
}

// The flag changes at once, even when the elements take time to animate out. The stick is released
// so that a drag in progress does not go on steering behind a hidden HUD.
void GameManager::HideHUD(bool instant) {
    HUDVisible = false;
    if (auto stick = GetGameComponent<TouchJoystick>()) stick->Release();
    // The cast yields null for an element that is gone or is no IUIElement, and such entries are
    // skipped.
    for (const auto& element : hudElements)
        if (auto* ui = dynamic_cast<IUIElement*>(element.Get())) ui->Hide(instant);
}

void GameManager::ShowHUD(bool instant) {
    HUDVisible = true;
    for (const auto& element : hudElements)
        if (auto* ui = dynamic_cast<IUIElement*>(element.Get())) ui->Show(instant);
}

void GameManager::HideOverlays() {
    for (const auto& overlay : hudOverlays)
        if (overlay) overlay->SetActive(false);
}

void GameManager::ShowOverlays() {
    for (const auto& overlay : hudOverlays)
        if (overlay) overlay->SetActive(true);
}

void GameManager::EnableBeautyEnv() {
    if (auto generator = Generator()) generator->EnableBeautyMode();
    if (auto camera = CameraController(); camera && camera->cameraComponent) {
        // Saved only on the way into beauty mode. A second call while the mode is on would
        // otherwise store Sky as the usual setting, and DisableBeautyEnv could no longer bring
        // back the real one. The flag must therefore be set after this line.
        if (!beautyShotMode) usualCameraClear = camera->cameraComponent->clear;
        camera->cameraComponent->clear = engine::CameraClear::Sky;
    }
    beautyShotMode = true;
}

void GameManager::DisableBeautyEnv() {
    if (auto generator = Generator()) generator->DisableBeautyMode();
    // The camera clears as it did before the showcase: our sky is the stage's own backdrop.
    if (auto camera = CameraController(); camera && camera->cameraComponent)
        camera->cameraComponent->clear = usualCameraClear;
    beautyShotMode = false;
}

// An unset clip or source is passed over in silence, so callers need not check their sounds first.
void GameManager::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (effectsAudio && clip) effectsAudio->PlayOneShot(clip);
}

void GameManager::OnApplicationPause(bool paused) {
    // The home base's interface books the sessions there, with its visits: booking them here too
    // would count each pause twice.
    if (!Account::IsAccountInitialized() || Lifecycle::IsHomeBase()) return;
    const auto& history = Account::MyAccount().UserHistory;
    if (!history) return;
    if (paused)
        history->SessionEnd();
    else
        history->CheckForSessionStart();
}

// Splits its work by frame: even frames check and show achievements, odd frames daily quests, so
// one call shows at most one popup. Finished items wait in queues by tag or title and are looked
// up again when shown. An item leaves its queue only when its popup is free and its delay has
// passed.
void GameManager::ServePopups() {
    if (!Account::IsAccountInitialized()) return;
    UserAccount& account = Account::MyAccount();
    // Unscaled time keeps the popup delays running while the game is paused or slowed.
    const auto now = static_cast<float>(engine::Time::UnscaledNow());
    RunScreens& screens = Screens();
    if (engine::Time::Frame() % 2 == 0) {
        if (Achievement* done =
                account.Achievements().CheckOne(static_cast<int>(Achievement::Category::Gameplay))) {
            achievementUnlockQueue.push_back(done->UniqueTag());
            // A new entry holds the whole queue for at least a second and never shortens a wait.
            // Unlocks at 10.0 and 10.4 move the timeout to 11.0 and then 11.4, so the first popup
            // comes no earlier than 11.4.
            achievementPopupTimeout = std::max(achievementPopupTimeout, now + 1);
        }
        if (achievementUnlockQueue.empty() || !screens.AchievementPopupFree() ||
            now < achievementPopupTimeout)
            return;
        if (Achievement* oldest = account.Achievements().Get(achievementUnlockQueue.front()))
            screens.ShowAchievement(*oldest);
        // Popped even when the lookup found nothing, so a tag that is no longer known cannot block
        // those behind it.
        achievementUnlockQueue.pop_front();
        return;
    }
    PlaySession* session = Session();
    // During the intro, quests are neither checked nor shown; those already queued stay there.
    // Achievements, handled above, are not held back.
    if (session && session->IntroMode()) return;
    // The account takes today's quests in turn, and logs and reports the one that a check completes.
    if (DailyQuest* done = account.CheckOneDailyQuest(DailyQuest::Gameplay)) {
        questUnlockQueue.push_back(done->Title);
        questUnlockTimeout = std::max(questUnlockTimeout, now + 1);
    }
    // The achievements go first.
    if (!achievementUnlockQueue.empty() || !screens.AchievementPopupFree() || now < achievementPopupTimeout)
        return;
    if (questUnlockQueue.empty() || !screens.QuestPopupFree() || now < questUnlockTimeout) return;
    std::vector<DailyQuest>* quests = account.DailyQuests();
    if (!quests) return;
    // The title is looked up among the present quests. If it is not there any more, nothing is
    // shown and the entry is dropped below.
    for (const DailyQuest& quest : *quests)
        if (quest.Title == questUnlockQueue.front()) {
            screens.ShowQuest(quest);
            break;
        }
    questUnlockQueue.pop_front();
}

// Acts only in the frame in which stageTime passes 3, which is why the caller hands in the value
// from the frame before. A step from 2.98 to 3.01 runs the check; a step from 3.01 to 3.03 does
// not.
void GameManager::CheckFrameRate(float previousStageTime) {
    if (!(stageTime > 3 && previousStageTime <= 3)) return;
    auto meter = GetGameComponent<FPSMeter>();
    if (!meter) return;
    if (meter->FPS() == 0) {
        engine::LogInfo("Time to check on framerate... not measured yet, no adjustment.");
        return;
    }
    engine::LogInfo("Time to check on framerate... (currently at {} FPS)", meter->FPS());
    if (!meter->IsSlowTrend()) {
        engine::LogInfo("Framerate is good, no adjustment needed.");
        return;
    }
    // Either flag ends the matter: the settings were chosen by hand, or an earlier check has
    // already lowered them.
    if (UserData::GetBool("settings.gfx.manualAdjustment", false) ||
        UserData::GetBool("settings.gfx.autoAdjustment", false)) {
        engine::LogWarning("We're running slow, but the settings are already overridden.");
        return;
    }
    engine::LogWarning("We're running slow... (currently at {} FPS)", meter->FPS());
    if (UserData::GetBool("settings.gfx.lowPreset", false)) {
        engine::LogWarning("We're running slow, but already at low-GFX preset? Yikes...");
        return;
    }
    // Setting this flag together with the preset makes later checks stop at the test above, so the
    // automatic change is not repeated. All values are stored before ReloadSettings, which would
    // otherwise work from the old ones.
    UserData::SetBool("settings.gfx.autoAdjustment", true);
    UserData::SetBool("settings.gfx.lowPreset", true);
    UserData::SetBool("settings.gfx.flares", false);
    UserData::SetBool("settings.gfx.lowParticles", true);
    UserData::Save();
    engine::LogInfo("Auto-switching to low-GFX preset");
    ReloadSettings();
}

// The home base's popups.

namespace {

// Gives an empty reference both when no instance has that class name and when the one found is no
// HomeBasePanel, so callers need a single test.
engine::Ref<HomeBasePanel> FindPanel(const GameManager& manager, const char* className) {
    auto found = manager.GetGameComponentByName(className);
    return found ? found.As<HomeBasePanel>() : engine::Ref<HomeBasePanel>{};
}

}  // namespace

// The popup keyframe is an offset from the player. With a keyframe at (0, 8, -6) and the player at
// (10, 0, 5), the camera goes to (10, 8, -1); the keyframe's other values, apart from the
// duration, are kept. Without a farm or keyframes a default target comes back, a case that
// ShowPopupPanel rules out before calling.
PositionRotation GameManager::GetCameraTargetPlayer() const {
    PositionRotation target;
    auto farm = FarmManager::Instance();
    if (farm && !farm->entryKeyframesPopup.empty()) {
        target = farm->entryKeyframesPopup.front();
        if (auto player = PlayerCharacter()) target.Position += player->Owner().WorldPosition();
    }
    target.Duration = 0;
    return target;
}

void GameManager::OpenPopUpGrowCrops() {
    auto overlay = FindPanel(*this, "RainAdsOverlay");
    if (!overlay) {
        engine::LogError("Can't find RainAdsOverlay item type ");
        return;
    }
    ShowPopupPanel(overlay);
}

void GameManager::ClosePopUpGrowCrops() {
    if (auto overlay = FindPanel(*this, "RainAdsOverlay")) overlay->Show(false);
}

namespace {

// Like FindPanel, but typed to the concrete panel, since the callers need its own fields for the
// terminal or chest.
template <typename Panel>
engine::Ref<Panel> FindOverlay(const GameManager& manager, const char* className) {
    auto found = manager.GetGameComponentByName(className);
    return found ? found.As<Panel>() : engine::Ref<Panel>{};
}

}  // namespace

bool GameManager::OpenPopUpHealing(HealingTerminal& targetTerminal) {
    auto overlay = FindOverlay<MedicCabinetPanel>(*this, "MedicCabinetOverlay");
    if (!overlay) {
        engine::LogError("Can't find MedicCabinetOverlay item type ");
        return false;
    }
    // Set before the panel is shown, because ShowPopupPanel may show it within the call when there
    // is no camera flight.
    overlay->currentHealingTerminal = engine::Ref<HealingTerminal>(&targetTerminal);
    ShowPopupPanel(overlay.As<HomeBasePanel>());
    // True means that the overlay exists and was asked to open; it may become visible only after
    // the camera has arrived.
    return true;
}

void GameManager::ClosePopUpHealing() {
    auto overlay = FindOverlay<MedicCabinetPanel>(*this, "MedicCabinetOverlay");
    if (!overlay) return;
    overlay->Show(false);
    auto terminal = overlay->currentHealingTerminal;
    // The reference is taken out and emptied before DeclineAd, so closing again, even from within
    // that call, cannot decline twice. If it was already empty, closing just hides the panel.
    overlay->currentHealingTerminal = {};
    if (terminal) terminal->DeclineAd();
}

bool GameManager::OpenPopUpPowerUpChest(PowerUpChest& chest) {
    auto overlay = FindOverlay<PowerUpChestPanel>(*this, "PowerUpChestOverlay");
    if (!overlay) {
        engine::LogError("Can't find PowerUpChestOverlay item type ");
        return false;
    }
    overlay->currentChest = engine::Ref<PowerUpChest>(&chest);
    ShowPopupPanel(overlay.As<HomeBasePanel>());
    return true;
}

void GameManager::ClosePopUpPowerUpChest() {
    auto overlay = FindOverlay<PowerUpChestPanel>(*this, "PowerUpChestOverlay");
    if (!overlay) return;
    overlay->Show(false);
    auto chest = overlay->currentChest;
    // Emptied before declining, for the same reason as the healing terminal.
    overlay->currentChest = {};
    if (chest) chest->DeclineAd();
}

void GameManager::OpenPopUpDailyChest(game::DailyLootChest& dailyChest) {
    // Remembered here for GetDailyReward and ClosePopUpDailyChest, which take no chest of their
    // own.
    DailyLootChest = engine::Ref<game::DailyLootChest>(&dailyChest);
    auto overlay = FindPanel(*this, "DailyChestOverlay");
    if (!overlay) {
        engine::LogError("Can't find DailyChestOverlay item type ");
        return;
    }
    ShowPopupPanel(overlay);
}

void GameManager::ClosePopUpDailyChest() {
    if (auto overlay = FindPanel(*this, "DailyChestOverlay")) overlay->Show(false);
    if (DailyLootChest) DailyLootChest->Close();
}

void GameManager::GetDailyReward(bool firstTime) {
    if (!DailyLootChest) return;
    if (firstTime) {
        // A local copy keeps the chest at hand whatever closing does to the member. Closing must
        // come first: it calls Close on the same chest and would shut one that had just been
        // opened.
        auto chest = DailyLootChest;
        ClosePopUpDailyChest();
        chest->Open();
        return;
    }
    // The advertisement may end after the scene is gone, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<GameManager> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self](AdShowResult result) {
            // An advertisement that was not completed leaves the popup open and the chest
            // unopened. The chest is read from the member at this point, so it is the one
            // remembered when the advertisement ends.
            if (!self || result != AdShowResult::Completed || !self->DailyLootChest) return;
            auto chest = self->DailyLootChest;
            self->ClosePopUpDailyChest();
            chest->Open();
        },
        "dailyreward");
}

// Shown at once, without stopping the player or flying the camera as ShowPopupPanel does; the
// panel still becomes a game speed controller.
void GameManager::OpenMarketplaceIndicatorPanel() {
    auto panel = FindPanel(*this, "MarketPlaceUI");
    if (!panel) {
        engine::LogError("Can't find MarketPlaceUI item type ");
        return;
    }
    panel->Show(true);
    StartGameSpeedControl(*panel);
}

void GameManager::CloseMarketplaceIndicatorPanel() {
    if (auto panel = FindPanel(*this, "MarketPlaceUI")) panel->Show(false);
}

void GameManager::OpenBarnIndicatorPanel() {
    auto panel = FindPanel(*this, "BarnUI");
    if (!panel) {
        engine::LogError("Can't find BarnUI item type ");
        return;
    }
    panel->Show(true);
    StartGameSpeedControl(*panel);
}

void GameManager::CloseBarnIndicatorPanel() {
    if (auto panel = FindPanel(*this, "BarnUI")) panel->Show(false);
}

// Stops the player, then lets the camera flight call arrive, which shows the panel and makes it a
// speed controller. Until then the panel has no say in the game speed.
void GameManager::ShowPopupPanel(engine::Ref<HomeBasePanel> panel) {
    if (auto player = PlayerCharacter()) player->StopMoving();
    engine::Ref<GameManager> self(this);
    auto arrive = [self, panel] {
        // Tested on arrival because the manager or the panel may have been destroyed during the
        // flight.
        if (!self || !panel) return;
        panel->Show(true);
        self->StartGameSpeedControl(*panel);
    };
    auto camera = CameraController();
    auto farm = FarmManager::Instance();
    // Without a camera, a farm or a popup keyframe there is nowhere to fly, so the panel opens
    // immediately. This lets the healing and chest overlays work in scenes that have no farm.
    if (!camera || !farm || farm->entryKeyframesPopup.empty()) {
        arrive();
        return;
    }
    // The target is worked out once, from where the player stands now, which is why he is stopped
    // first.
    camera->Animate({GetCameraTargetPlayer()}, false, false, 0.5f, 0.5f, {},
                    CameraAnimationMode::STOPABLE_CUTSCENE, arrive, true, 0);
}

}  // namespace game

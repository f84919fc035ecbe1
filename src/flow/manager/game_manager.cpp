#include "flow/manager/game_manager.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/content/link_codec.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/feedback/run_screens.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "core/util_time.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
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
#include "flow/level/interactables/level_triggers.h"
#include "flow/level/position_slider.h"
#include "flow/level/stage_event.h"
#include "flow/manager/game_component.h"
#include "flow/manager/world_component.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/fps_meter.h"
#include "flow/startup/frame_pacing.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "meta/achievements.h"
#include "meta/battle_pass.h"
#include "player/input/developer_keys.h"
#include "player/input/touch_joystick.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/crash_reporter.h"
#include "services/iap_manager.h"

#include <algorithm>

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

void OpenCurtain(Clapperboard::CallbackAction andThen) {
    if (Clapperboard::Exists())
        Clapperboard::Open(std::move(andThen));
    else if (andThen)
        andThen();
}

/// The current manager outlives the scene's lookups; the run has an owner of its own (`CurrentRun`).
struct FlowStatics {
    engine::Ref<GameManager> instance;
};

FlowStatics& Statics() {
    return engine::AppStatic<FlowStatics>();
}

/// The registered record of a class name, or nullptr.
const engine::TypeRecord* RecordOf(const std::string& name) {
    return engine::Types::Find(name);
}

/// Whether the object's class is, or derives from, the registered class of that name.
bool IsKind(const engine::Object& object, const std::string& kind) {
    const engine::TypeRecord* own = engine::Types::Of(object);
    const engine::TypeRecord* wanted = RecordOf(kind);
    return own && wanted && own->IsA(*wanted);
}

/// The class names of the well-known table, by slot, in the order registration tests them.
constexpr std::string_view kWellKnownNames[] = {
#define GAME_WELL_KNOWN_NAME(Kind, Name) #Kind,
    GAME_WELL_KNOWN_KINDS(GAME_WELL_KNOWN_NAME)
#undef GAME_WELL_KNOWN_NAME
};

/// The slot of a well-known class name, or none.
std::optional<std::size_t> WellKnownSlot(std::string_view kind) {
    for (std::size_t i = 0; i < std::size(kWellKnownNames); ++i)
        if (kWellKnownNames[i] == kind) return i;
    return std::nullopt;
}

std::string ExceptionText(const std::exception& error) {
    return std::string(error.what()) + "\n";
}

/// The first GameManager of the active scene, also on inactive nodes.
engine::Ref<GameManager> FindSceneManager() {
    if (!engine::Application::Exists()) return {};
    engine::Scene& scene = engine::Application::Current().ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (auto root = scene.Root(i))
            if (auto found = root->GetComponentInChildren<GameManager>(true)) return found;
    return {};
}

}  // namespace

const std::vector<std::string>& GameManager::VitalKinds() {
    static const std::vector<std::string> kinds = {
        "CrowdControl",     "RoomComponent",     "BulletHell",        "PopupSpawner", "PlayerController",
        "RoomGenerator",    "HitSplatterEffect", "GroundChunkEffect", "Announcer",    "SoundEffectManager",
        "AchievementPopup", "StageDirector",     "CameraFollower"};
    return kinds;
}

void GameManager::Describe(engine::TypeInfo<GameManager>& type) {
    type.Field("StopGameComponentUpdate", &GameManager::StopGameComponentUpdate);
    type.Field("lensFlare", &GameManager::lensFlare);
    type.Field("effectsAudio", &GameManager::effectsAudio);
    type.Field("sndLevelUp", &GameManager::sndLevelUp);
    type.Field("sndTimeRampDown", &GameManager::sndTimeRampDown);
    type.Field("sndTimeRampUp", &GameManager::sndTimeRampUp);
    type.Field("rankUpSound", &GameManager::rankUpSound);
    type.Field("warpRankIcon", &GameManager::warpRankIcon);
    type.Field("dodgeSounds", &GameManager::dodgeSounds);
    type.Field("hudElements", &GameManager::hudElements);
    type.Field("hudOverlays", &GameManager::hudOverlays);
    type.Field("postProcessComponent", &GameManager::postProcessComponent);
    type.Field("PostProcessBlendTime", &GameManager::PostProcessBlendTime);
    type.Field("DukatPool", &GameManager::DukatPool);
    type.Field("ZBDPool", &GameManager::ZBDPool);
    type.Field("GemPool", &GameManager::GemPool);
    type.Field("GiftPool", &GameManager::GiftPool);
    type.Field("HealthPool", &GameManager::HealthPool);
    type.Field("ChestPool", &GameManager::ChestPool);
    type.Field("ItemPool", &GameManager::ItemPool);
    type.Field("ShardsPool", &GameManager::ShardsPool);
    type.Field("QuestPickupPool", &GameManager::QuestPickupPool);
    type.Field("CardPool", &GameManager::CardPool);
    type.Field("PowerupPool", &GameManager::PowerupPool);
    type.Field("OOSIndicatorsPool", &GameManager::OOSIndicatorsPool);
    type.Field("bannerAdArea", &GameManager::bannerAdArea);
    type.Field("IceShatterEffect", &GameManager::IceShatterEffect);
    type.Field("DirectionalIceShatterEffect", &GameManager::DirectionalIceShatterEffect);
    type.Field("ArcPool", &GameManager::ArcPool);
    type.Field("FireCinderEffect", &GameManager::FireCinderEffect);
    type.Field("DirectionalCinderEffect", &GameManager::DirectionalCinderEffect);
    type.Field("MortarMarkerPool", &GameManager::MortarMarkerPool);
    type.Field("slashEffect", &GameManager::slashEffect);
}

namespace {

/// Whether a class of that name is in the program and is a game component, so that it can
/// register with the manager.
bool IsBuiltGameKind(const std::string& kind) {
    const engine::TypeRecord* record = RecordOf(kind);
    const engine::TypeRecord* base = RecordOf("GameComponent");
    return record && base && record->IsA(*base);
}

/// The vital kinds that the program builds as game components. A kind that no part of the game
/// builds yet can never register; the start-up goes on without it (and says so) instead of giving
/// up each time.
std::vector<std::string> BuiltVitalKinds(std::vector<std::string>* missing) {
    std::vector<std::string> built;
    for (const auto& kind : GameManager::VitalKinds()) {
        if (IsBuiltGameKind(kind))
            built.push_back(kind);
        else if (missing)
            missing->push_back(kind);
    }
    return built;
}

}  // namespace

GameManager::GameManager() : vitalComponents(BuiltVitalKinds(nullptr)) {}

GameManager::~GameManager() = default;

Feedback& GameManager::View() {
    if (!feedback) feedback = Feedback::Make(this);
    return *feedback;
}

RunScreens& GameManager::Screens() {
    if (!screens) screens = RunScreens::Make(this);
    return *screens;
}
engine::Ref<GameManager> GameManager::GetInstance() {
    if (!engine::Application::Exists()) return {};
    if (!Lifecycle::IsGameplay() && !Lifecycle::IsHomeBase()) return {};
    auto& statics = Statics();
    if (!statics.instance) {
        if (auto found = FindSceneManager()) {
            statics.instance = found;
            found->CheckInit();
        }
    }
    return statics.instance;
}

bool GameManager::Initialized() {
    return engine::Application::Exists() && static_cast<bool>(Statics().instance);
}

void GameManager::OnCreate() {
    std::vector<std::string> unbuilt;
    BuiltVitalKinds(&unbuilt);
    if (!unbuilt.empty()) {
        std::string names;
        for (const auto& kind : unbuilt)
            names += (names.empty() ? "" : ", ") + kind;
        engine::LogWarning("[GMGR] Vital kinds that the game does not build yet: {}", names);
    }
    Statics().instance = engine::Ref<GameManager>(this);
    CheckInit();
    beautyShotMode = UserData::GetBool("cheat.beautyShot", false);
    ApplyFramePacing();
    if (Clapperboard::Exists()) Clapperboard::FullClose();
    applicationPause = engine::Application::Current().onPause.Subscribe(
        [self = engine::Ref<GameManager>(this)](bool paused) {
            if (GameManager* manager = self.Get()) manager->OnApplicationPause(paused);
        });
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

void GameManager::CheckInit() {
    if (initDone) return;
    initDone = true;
    engine::Time::SetScale(1);
    MainCamera = engine::Camera::Main();
    if (!CurrentRun::Get() && Account::IsAccountInitialized()) {
        std::string worldTag = UserData::GetString("account.worldTag", GameConstants::DefaultWorldTag);
        if (!DataManager::Instance().AllWorlds().ContainsKey(worldTag))
            worldTag = GameConstants::DefaultWorldTag;
        const DifficultyScaling& difficulty =
            DifficultyScaling::LevelClamped(UserData::GetInt("account.difficulty", 0));
        int seed = engine::Application::Current().GetRandom().Range(std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max());
        CurrentRun::Replace(
            std::make_shared<PlaySession>(
                worldTag, difficulty, UserData::GetInt("account.powerupPercentage", 100), false, seed,
                Account::MyAccount(), PlayerCharacter().Get(), false, GameConstants::StartingPowerup),
            CurrentRun::PreStartNeeded());
    }
    // The player character must match the account's active character.
    if (Account::IsAccountInitialized()) {
        const std::string active = Account::MyAccount().CharacterInventory->ActiveCharacter;
        auto player = PlayerCharacter();
        if (!player || player->uniqueTag != active) {
            if (player) {
                // The old controller leaves the single-instance table first, as SwitchPlayerCharacter does.
                GameComponent& old = *player;
                RemoveSingleInstance(typeid(old));
                SetWellKnown("PlayerController", {});
                engine::Destroy(player->GetNode());
            }
            auto made = SpawnPlayerCharacter(active, false);
            if (made) SetWellKnown("PlayerController", made);
        }
    }
    if (bannerAdArea && Session() && !Session()->IntroMode()) bannerAdArea->ShowBannerAd();
    LoadSettings();
}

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
    controller->uniqueTag = characterTag;
    if (auto character = characters.Get(characterTag))
        if (controller->DefaultWeapon.empty()) controller->DefaultWeapon = character->defaultWeapon;
    return controller;
}

void GameManager::RegisterComponent(GameComponent& component) {
    engine::Ref<GameComponent> ref(&component);
    if (dynamic_cast<ISettingsListener*>(&component)) settingsListeners.emplace_back(&component);
    auto* world = dynamic_cast<WorldComponent*>(&component);
    if (!world) updateList.push_back(ref);
    if (dynamic_cast<IStageObjective*>(&component)) stageObjectiveComponents.emplace_back(&component);
    if (world && world->AlwaysUpdate) alwaysOnWorldComponents.emplace_back(world);
    if (IsKind(component, "EventHelper")) eventHelpers.push_back(engine::Ref<engine::Component>(&component));
    if (component.SingleInstance()) {
        std::type_index exact = typeid(component);
        if (auto found = singleInstances.find(exact); found != singleInstances.end() && found->second)
            throw engine::Error("An element with the same key has already been added: " +
                                component.ClassName());
        singleInstances[exact] = ref;
        singleInstanceOrder.erase(std::remove_if(singleInstanceOrder.begin(), singleInstanceOrder.end(),
                                                 [&](const auto& entry) { return !entry || entry == ref; }),
                                  singleInstanceOrder.end());
        singleInstanceOrder.push_back(ref);
        FileWellKnown(component);
    }
    // Awakening.
    if (vitalComponents.empty()) {
        try {
            component.TriggerAwake();
        } catch (const std::exception& error) {
            engine::LogError("[GMGR] Error awakening component {} : {}", component.ClassName(),
                             ExceptionText(error));
        }
        return;
    }
    auto kind = std::find_if(vitalComponents.begin(), vitalComponents.end(),
                             [&](const std::string& name) { return IsKind(component, name); });
    if (kind == vitalComponents.end()) {
        deferedInits.push_back(ref);
        return;
    }
    std::string vitalKind = *kind;
    vitalComponents.erase(kind);
    if (AreDependenciesMet(component)) {
        AwakeVital(component, vitalKind);
        SweepVitalInits();
    } else {
        vitalInits.push_back({ref, vitalKind});
    }
    if (vitalComponents.empty()) {
        PostVitalInit();
        auto deferred = std::move(deferedInits);
        deferedInits.clear();
        for (auto& waiting : deferred)
            if (waiting) waiting->TriggerAwake();
    }
}

void GameManager::AwakeVital(GameComponent& component, const std::string& kind) {
    try {
        component.TriggerAwake();
    } catch (const std::exception& error) {
        engine::LogError("[GINIT] Error awakening component {} : {}", component.ClassName(),
                         ExceptionText(error));
    }
    if (std::find(initializedComponents.begin(), initializedComponents.end(), kind) ==
        initializedComponents.end())
        initializedComponents.push_back(kind);
}

void GameManager::SweepVitalInits() {
    bool awoke = true;
    while (awoke) {
        awoke = false;
        for (std::size_t i = 0; i < vitalInits.size();) {
            auto entry = vitalInits[i];
            if (!entry.component) {
                vitalInits.erase(vitalInits.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (AreDependenciesMet(*entry.component)) {
                vitalInits.erase(vitalInits.begin() + static_cast<std::ptrdiff_t>(i));
                AwakeVital(*entry.component, entry.kind);
                awoke = true;
                continue;
            }
            ++i;
        }
    }
}

bool GameManager::AreDependenciesMet(const GameComponent& component) const {
    for (const auto& required : component.RequiredGameComponents())
        if (IsBuiltGameKind(required) && std::find(initializedComponents.begin(), initializedComponents.end(),
                                                   required) == initializedComponents.end())
            return false;
    return true;
}

void GameManager::FileWellKnown(GameComponent& component) {
    for (std::size_t i = 0; i < std::size(kWellKnownNames); ++i)
        if (IsKind(component, std::string(kWellKnownNames[i]))) {
            wellKnown[i] = engine::Ref<GameComponent>(&component);
            return;
        }
}

engine::Ref<GameComponent> GameManager::WellKnown(std::string_view kind) const {
    const auto slot = WellKnownSlot(kind);
    return slot ? wellKnown[*slot] : engine::Ref<GameComponent>();
}

void GameManager::SetWellKnown(const std::string& kind, engine::Ref<GameComponent> component) {
    const auto slot = WellKnownSlot(kind);
    if (!slot) throw engine::Error("No well-known slot for " + kind);
    wellKnown[*slot] = component;
}

engine::Ref<GameComponent> GameManager::GetGameComponentByName(const std::string& className) const {
    for (const auto& entry : singleInstanceOrder)
        if (entry && IsKind(*entry.Get(), className)) return entry;
    return {};
}

void GameManager::RemoveSingleInstance(std::type_index type) {
    auto found = singleInstances.find(type);
    if (found == singleInstances.end()) return;
    auto ref = found->second;
    singleInstances.erase(found);
    singleInstanceOrder.erase(std::remove(singleInstanceOrder.begin(), singleInstanceOrder.end(), ref),
                              singleInstanceOrder.end());
}

void GameManager::UnregisterComponent(GameComponent& component) {
    if (IsSwitchingScenes || Lifecycle::IsQutting()) return;
    const engine::Object* raw = &component;
    auto same = [raw](const auto& ref) {
        return !ref || static_cast<const engine::Object*>(ref.Get()) == raw;
    };
    auto* world = dynamic_cast<WorldComponent*>(&component);
    if (!world) std::erase_if(updateList, same);
    std::erase_if(eventHelpers, same);
    if (world && world->AlwaysUpdate) std::erase_if(alwaysOnWorldComponents, same);
    std::erase_if(settingsListeners, same);
}

void GameManager::PostVitalInit() {
    engine::LogInfo("POST VITAL INIT");
    vitalsInitialized = true;
    SweepObjectives();
    if (Clapperboard::Exists()) Clapperboard::Open();
    if (PlaySession* session = Session()) session->StartStage(*this, PlayerCharacter().Get());
    if (auto camera = CameraController()) camera->CatchUp();
    UpdateVisibilityBounds();
    if (auto generator = Generator()) generator->UpdateVisibility(true);
    // TODO(TutorialManager): the stage script's "tutorials".
    if (PlaySession* session = Session()) engine::LogInfo("session.Stage : {}", session->Stage);
    StartRoutine(SessionStart());
    StartRoutine(StartingCompletionCheck());
}

void GameManager::LoadSettings() {
    engine::AudioListener::SetVolume(UserData::GetBool("settings.sfx.enabled", true) ? 1.0f : 0.0f);
    VibrationsEnabled = UserData::GetBool("settings.vibrations.enabled", true);
    HotkeysEnabled = UserData::GetBool("cheat.hotkeys", false);
    DBG_AutoGeneratePowerups = UserData::GetBool("cheat.autoGenPowerups", false);
    if (DBG_AutoGeneratePowerups)
        if (PlaySession* session = Session()) session->TriggerCheats();
    std::string mode = UserData::GetString("cheat.powerupsMode", "Random");
    if (mode != "Random" && mode != "RoundRobin" && mode != "Specific") return;
    if (mode != "Random")
        if (PlaySession* session = Session()) session->TriggerCheats();
    PowerupIndex& powerups = PowerupIndex::Instance();
    powerups.pickingMode = mode == "RoundRobin" ? PowerupIndex::PickingMode::RoundRobin
                           : mode == "Specific" ? PowerupIndex::PickingMode::Specific
                                                : PowerupIndex::PickingMode::Random;
    if (mode == "Specific") {
        powerups.specificPick = UserData::GetString("cheat.specificPowerup", "");
        engine::LogInfo("Specific powerup: '{}'", powerups.specificPick);
    }
}

void GameManager::ReloadSettings() {
    LoadSettings();
    auto listeners = settingsListeners;
    for (const auto& listener : listeners)
        if (auto* reader = dynamic_cast<ISettingsListener*>(listener.Get())) reader->ReloadSettings();
}

bool GameManager::IsInPreStartPhase() const {
    auto panel = wellKnown[static_cast<std::size_t>(WellKnownKind::PreStartPanel)];
    if (!panel) return true;
    if (IUIElement* ui = panel->UI()) return ui->IsShowingOrShown();
    return false;
}

void GameManager::OnDestroy() {
    ShutdownComponents();
    auto& statics = Statics();
    if (statics.instance == this) statics.instance = {};
}

void GameManager::ShutdownComponents() {
    std::vector<engine::Ref<GameComponent>> all(updateList.begin(), updateList.end());
    for (const auto& world : alwaysOnWorldComponents)
        all.emplace_back(world.Get());
    engine::LogInfo("[GMgr] Destroying {} component(s) during shutdown...", all.size());
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        try {
            if (*it) (*it)->GMgr_TriggerDestroy();
        } catch (const std::exception& error) {
            engine::LogError("[GMgr] Error in destroying component {}: {}",
                             *it && (*it)->OwnerOrNull() ? (*it)->Owner().name : std::string("???"),
                             error.what());
        }
    }
    engine::LogInfo("[GMgr] Shutdown destruction done.");
}
void GameManager::OnUpdate() {
    FrameStep();
}

void GameManager::FrameStep() {
    if (!vitalsInitialized) {
        if (vitalInitCountdown > 0 && --vitalInitCountdown == 0) GiveUpVitalStartup();
        return;
    }
    auto updates = updateList;
    for (const auto& component : updates) {
        if (!component) continue;
        try {
            component->ForceUpdate();
        } catch (const std::exception& error) {
            engine::LogError("[GMgr] EXCEPTION in component update: {}", ExceptionText(error));
        }
    }
    auto alwaysOn = alwaysOnWorldComponents;
    for (const auto& world : alwaysOn) {
        if (!world || !world->OwnerOrNull() || !world->Owner().ActiveInHierarchy()) continue;
        // The generator updates every component inside its widened window; the rest are ours.
        auto generator = Generator();
        if (generator &&
            generator->UpdateWindowFor(TileBoundAA, TileBoundBB).Contains(world->TileX(), world->TileY()))
            continue;
        try {
            world->ForceUpdate();
        } catch (const std::exception& error) {
            engine::LogError("[GMgr] EXCEPTION in always-on component update: {}", ExceptionText(error));
        }
    }
    UpdateSpeedControls(true);
    ServePopups();
    float previousStageTime = stageTime;
    if (wellKnown[static_cast<std::size_t>(WellKnownKind::CameraFollower)]) UpdateVisibilityBounds();
    // Game over.
    auto player = PlayerCharacter();
    if (player && !stageEnded && !player->Alive() && !IsSwitchingScenes && RoomIsGenerated()) StartGameOver();
    // Timers.
    if (player && player->Alive()) {
        stageTime += engine::Time::UnscaledDelta();
        bool curtainOpen = !Clapperboard::Exists() || Clapperboard::IsFullyOpen();
        if (curtainOpen && !CutscenePlaying()) realPlayTime += engine::Time::Delta();
    }
    CheckFrameRate(previousStageTime);
    // Objectives.
    if (!stageObjectiveComponents.empty() && !stageObjectivesCleared) {
        SweepObjectives();
        if (stageObjectivesCleared && stageCleared && !clearPerformed) {
            announceStageCleared = true;
            PerformStageClear(true);
        }
    }
}

bool GameManager::RoomIsGenerated() const {
    auto generator = Generator();
    return generator && generator->IsRoomGenerated();
}

void GameManager::GiveUpVitalStartup() {
    std::string missing;
    for (const auto& kind : vitalComponents)
        missing += (missing.empty() ? "" : ", ") + kind;
    std::string message =
        "[GMGR] CRITICAL! Vital components weren't initialized, we have to go back to front-end... (" +
        missing + ")";
    engine::LogError("{}", message);
    CrashReporter::Log(message);
    if (auto tracker = SessionTracker::Current()) tracker->NotifyCrashed();
    IsSwitchingScenes = true;
    if (bannerAdArea) bannerAdArea->HideBannerAd();
    AdManager::Instance().DestroyBannerAd();
    SetSession(MakeHomeBaseSession(), false);
    if (PlaySession* session = Session()) session->InformCrashReporter();
    LoadScene(HomebaseScene);
}

void GameManager::CheckFrameRate(float previousStageTime) {
    if (!(stageTime > 3 && previousStageTime <= 3)) return;
    auto meter = GetGameComponent<FPSMeter>();
    if (!meter) return;
    engine::LogInfo("Time to check on framerate... (currently at {} FPS)", meter->FPS());
    if (!meter->IsSlowTrend()) {
        engine::LogInfo("Framerate is good, no adjustment needed.");
        return;
    }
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
    UserData::SetBool("settings.gfx.autoAdjustment", true);
    UserData::SetBool("settings.gfx.lowPreset", true);
    UserData::SetBool("settings.gfx.flares", false);
    UserData::SetBool("settings.gfx.lowParticles", true);
    UserData::Save();
    engine::LogInfo("Auto-switching to low-GFX preset");
    ReloadSettings();
}

namespace {
/// A text of the game's language; the key itself where no language is loaded.
std::string Localized(const std::string& key) {
    return LocMan::Instance() ? LocMan::Get(key) : key;
}
}  // namespace

void GameManager::ServePopups() {
    if (!Account::IsAccountInitialized()) return;
    UserAccount& account = Account::MyAccount();
    const auto now = static_cast<float>(engine::Time::UnscaledNow());
    RunScreens& screens = Screens();
    if (engine::Time::Frame() % 2 == 0) {
        if (Achievement* done =
                account.Achievements().CheckOne(static_cast<int>(Achievement::Kind::Gameplay))) {
            achievementUnlockQueue.push_back(done->UniqueTag());
            achievementPopupTimeout = std::max(achievementPopupTimeout, now + 1);
        }
        if (achievementUnlockQueue.empty() || !screens.AchievementPopupFree() ||
            now < achievementPopupTimeout)
            return;
        if (Achievement* oldest = account.Achievements().Get(achievementUnlockQueue.front()))
            screens.ShowAchievement(*oldest);
        achievementUnlockQueue.pop_front();
        return;
    }
    PlaySession* session = Session();
    if (!achievementUnlockQueue.empty() || (session && session->IntroMode())) return;
    std::vector<DailyQuest>* quests = account.DailyQuests();
    if (!quests || quests->empty()) return;
    DailyQuest& checked = (*quests)[questRobin++ % quests->size()];
    if (checked.Kind == DailyQuest::Gameplay && checked.Check()) {
        questUnlockQueue.push_back(checked.Title);
        questUnlockTimeout = std::max(questUnlockTimeout, now + 1);
    }
    if (questUnlockQueue.empty() || !screens.QuestPopupFree() || now < questUnlockTimeout) return;
    for (const DailyQuest& quest : *quests)
        if (quest.Title == questUnlockQueue.front()) {
            screens.ShowQuest(quest);
            break;
        }
    questUnlockQueue.pop_front();
}

void GameManager::StartGameSpeedControl(IGameSpeedControl& controller) {
    for (const auto& entry : speedControllers)
        if (entry.Get() == &controller) return;
    SpeedController entry;
    entry.controller = &controller;
    if (auto* object = dynamic_cast<engine::Object*>(&controller))
        entry.object = engine::Ref<engine::Object>(object);
    speedControllers.push_back(entry);
    UpdateSpeedControls(false);
}

void GameManager::StartGameSpeedControl(const std::shared_ptr<IGameSpeedControl>& controller) {
    if (!controller) return;
    for (const auto& entry : speedControllers)
        if (entry.Get() == controller.get()) return;
    SpeedController entry;
    entry.weak = controller;
    speedControllers.push_back(entry);
    UpdateSpeedControls(false);
}

IGameSpeedControl* GameManager::SpeedController::Get() const {
    if (object.Slot() != 0 || object.Generation() != 0) return object ? controller : nullptr;
    if (auto held = weak.lock()) return held.get();
    return weak.expired() && !controller ? nullptr : controller;
}

void GameManager::UpdateSpeedControls(bool doEjections) {
    anySpeedControls = false;
    float candidate = 1;
    for (std::size_t i = 0; i < speedControllers.size();) {
        IGameSpeedControl* controller = speedControllers[i].Get();
        if (!controller) {
            speedControllers.erase(speedControllers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (controller->IsControllingGameSpeed()) {
            float target = controller->TargetedGameSpeed();
            if (!anySpeedControls || target < candidate) candidate = target;
            anySpeedControls = true;
        } else if (doEjections) {
            speedControllers.erase(speedControllers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    if (candidate != engine::Time::Scale()) engine::Time::SetScale(candidate);
}

void GameManager::UpdateVisibilityBounds() {
    // The scene's camera is made after the manager, which looks for it until it is there.
    if (!MainCamera) MainCamera = engine::Camera::Main();
    if (!MainCamera) return;
    CameraGroundCenter = MainCamera->Owner().WorldPosition();
    CameraGroundRadius = 0;
    const glm::vec2 viewport = MainCamera->Viewport();
    // Counter-clockwise seen from above, so that each edge's normal points out of the view.
    const std::array<glm::vec2, 4> corners = {glm::vec2(0, 0), glm::vec2(viewport.x, 0), viewport,
                                              glm::vec2(0, viewport.y)};
    auto generator = Generator();
    for (int i = 0; i < 4; ++i) {
        if (auto ground = MainCamera->ScreenToGround(corners[static_cast<size_t>(i)]))
            CameraGroundBounds[static_cast<size_t>(i)] = *ground;
        if (generator)
            CameraTileBounds[static_cast<size_t>(i)] =
                generator->WorldToTile(CameraGroundBounds[static_cast<size_t>(i)]);
        CameraGroundRadius =
            std::max(CameraGroundRadius, glm::length(CameraGroundBounds[i] - CameraGroundCenter));
    }
    for (int i = 0; i < 4; ++i) {
        glm::vec3 d = CameraGroundBounds[(i + 1) % 4] - CameraGroundBounds[i];
        float length = glm::length(d);
        CameraEdgeInsideNormal[i] =
            length > 0.00001f ? glm::vec3(d.z / length, 0, -d.x / length) : glm::vec3(0);
    }
    glm::ivec2 low = CameraTileBounds[0], high = CameraTileBounds[0];
    for (const auto& tile : CameraTileBounds) {
        low = glm::min(low, tile);
        high = glm::max(high, tile);
    }
    TileBoundAA = glm::clamp(low, glm::ivec2(1), glm::ivec2(98));
    TileBoundBB = glm::clamp(high, glm::ivec2(1), glm::ivec2(98));
}

bool GameManager::IsPointVisible(const glm::vec3& point) const {
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& corner = CameraGroundBounds[i];
        const glm::vec3& normal = CameraEdgeInsideNormal[i];
        if ((point.x - corner.x) * normal.x + (point.z - corner.z) * normal.z > 0) return false;
    }
    return true;
}

bool GameManager::IsGamePaused() const {
    return engine::Time::Scale() == 0;
}

bool GameManager::IsStageActive() const {
    return !stageEnded && engine::Time::Scale() != 0 && RoomIsGenerated();
}

bool GameManager::CutscenePlaying() const {
    auto camera = CameraController();
    return camera && (camera->IsCutsceneAnimating() || camera->IsCloseupSpinning() ||
                      camera->AnimationMode() == CameraAnimationMode::STOPABLE_CUTSCENE);
}

bool GameManager::RegularAI() const {
    auto camera = CameraController();
    return !camera || !camera->IsCutsceneAnimating();
}

void GameManager::ClearTimer() {
    stageTime = 0;
    realPlayTime = 0;
}

void GameManager::StartGameOver() {
    if (auto tracker = SessionTracker::Current()) tracker->NotifyPlayerDied();
    stageEnded = true;
    engine::LogInfo("GAME OVER!");
    StartRoutine(DeadSlowdown());
    if (auto camera = CameraController()) camera->StartCloseupSpin();
    PlaySession* session = Session();
    if (!session || session->Injections <= 0) {
        Screens().ShowGameOver();
    } else {
        ResurectWithInjection();
    }
    if (session) AnalyticsManager::EV_GameOver(this, *session);
}
void GameManager::SweepObjectives() {
    stageObjectivesCleared = true;
    for (std::size_t i = stageObjectiveComponents.size(); i-- > 0;) {
        auto* objective = dynamic_cast<IStageObjective*>(stageObjectiveComponents[i].Get());
        if (!objective || objective->IsCompleted())
            stageObjectiveComponents.erase(stageObjectiveComponents.begin() + static_cast<std::ptrdiff_t>(i));
        else
            stageObjectivesCleared = false;
    }
}

void GameManager::NotifyStageCleared(bool overrideClear, bool overrideOtherObjectives, bool announce) {
    if (stageCleared || IsSwitchingScenes || (regularStageClearBlocked && !overrideClear)) return;
    engine::LogInfo("[CROWD] STAGE CLEARED!");
    stageCleared = true;
    announceStageCleared = announce;
    if (stageObjectivesCleared || overrideOtherObjectives) PerformStageClear(announce);
}

void GameManager::NotifyStageDirty() {
    engine::LogInfo("[CROWD] STAGE DIRTY!");
    stageCleared = false;
    clearPerformed = false;
}

void GameManager::BlockRegularStageClear() {
    regularStageClearBlocked = true;
}

void GameManager::UnblockStageClear() {
    regularStageClearBlocked = false;
    auto crowd = Crowd();
    if (crowd && crowd->CheckForCompletion()) NotifyStageCleared(false, false, true);
}

void GameManager::PerformStageClear(bool announce) {
    clearPerformed = true;
    OpenStageExit();
    if (!announce) return;
    PlaySession* session = Session();
    if (session && session->HasNextStageInCurrentWorld()) {
        Screens().ShowStageBanner(Localized("STAGE_CLEARED"), session, 1.5f);
    } else {
        Screens().ShowWorldBanner(Localized("WORLD_CLEARED"), 3);
    }
}

void GameManager::OpenStageExit() {
    auto generator = Generator();
    if (!generator || !generator->EndTile) return;
    auto* exit = dynamic_cast<GenTileDescriptor*>(generator->EndTile->TileObject.Get());
    if (!exit) return;
    const PlaySession* session = Session();
    const bool checkpointStart = session && session->CheckpointStart;
    if (!session || !session->StageForcedCheckpoint || checkpointStart) {
        if (exit->endingLight) exit->endingLight->SetActive(true);
        if (exit->checkpointObj && !checkpointStart) exit->checkpointObj->SetActive(true);
        for (const auto& slider : exit->endingAnimations)
            if (slider) slider->TransitionTo("Open", 1);
    } else if (exit->checkpointObj) {
        exit->checkpointObj->SetActive(true);
    }
}

void GameManager::OnStageEnd() {
    if (!IsStageActive()) return;
    stageEnded = true;
    OnNextStage();
}

void GameManager::NotifyLevelUp(PlaySession& session, bool autoPick) {
    if (auto tracker = SessionTracker::Current()) tracker->NotifyPlayerLevelUp();
    if (!autoPick) {
        if (auto player = PlayerCharacter()) player->NotifyLevelUp();
        return;
    }
    const auto& eligible = session.EligiblePerks();
    if (eligible.empty()) return;
    auto& random = engine::Application::Current().GetRandom();
    const PerkDescriptor* perk =
        eligible[static_cast<std::size_t>(random.Range(0, static_cast<int>(eligible.size())))];
    session.AddPerk(*perk, this, true, true);
}

void GameManager::StartPerkPicking() {
    if (IsSwitchingScenes) return;
    StartRoutine(LevelUpRoutine());
}

void GameManager::TriggerWeaponSwitch(PlaySession&, const RarityWeights& drops, bool) {
    StartRoutine(WeaponSwitchRoutine(drops));
}

void GameManager::PauseForDialog(engine::Ref<engine::Component> dialog) {
    StartRoutine(DialogPauseRoutine(dialog));
}

void GameManager::LogMissingShopPicker(const char* typeName) {
    engine::LogError("Can't find a shop picker for item type '{}'", typeName);
}

void GameManager::SetPlayerInvulnerable(bool invulnerable) {
    if (auto player = PlayerCharacter()) player->invulnerable = invulnerable;
}

void GameManager::ResurectWithInjection() {
    if (auto actor = PlayerCharacter<Actor>()) actor->Resurrect(2.5f, 0.5f);
    NotifyResurrection();
    if (PlaySession* session = Session()) session->DecrementInjections();
    Screens().Announce(Localized("ANNOUNCE_INJECTION_USED"), "", "", 2);
    Screens().PlayRevive();
    if (PlaySession* session = Session())
        AnalyticsManager::EV_Revive(this, *session, 0, ReviveType::INJECTION);
}

void GameManager::NotifyResurrection() {
    if (auto tracker = SessionTracker::Current()) tracker->NotifyPlayerResurrected();
    stageEnded = false;
    StartRoutine(ResurrectedSpeedUp());
    if (auto camera = CameraController()) camera->RestoreFromCloseup();
}

engine::Routine GameManager::SessionStart() {
    PlaySession* session = Session();
    auto camera = CameraController();
    const engine::Ref<GameManager> self(this);
    // The introduction's end hands the stage back to the player, a second and a half after the
    // camera has returned.
    auto introEnded = [self] {
        if (!self) return;
        self->DisableBeautyEnv();
        self->ShowOverlays();
        if (auto actor = self->PlayerCharacter<Actor>()) actor->SetTimedInvulnerability(1, true, true);
        const PlaySession* run = self->Session();
        if (!(PreStartNeeded() && !(run && run->IsHomeBase()))) self->ShowHUD(false);
    };
    if (!session || !camera ||
        !camera->AnimateStageIntro(session->WorldTag, session->Stage, 1, introEnded,
                                   CameraAnimationMode::CUTSCENE, true, 1.5f)) {
        co_await RegularLevelStart();
        co_return;
    }
    EnableBeautyEnv();
    HideHUD(true);
    HideOverlays();
    if (auto actor = PlayerCharacter<Actor>()) {
        actor->SetTimedInvulnerability(10, true, true);
        actor->PlayActionAnimation("LookAround");
    }
    if (!camera->IsInternalAwakeDone()) camera->TriggerAwake();
    co_await engine::While([camera] { return camera && camera->IsCutsceneAnimating(); });
    co_await engine::Seconds(0.1);
    co_await RegularLevelStart();
}

engine::Routine GameManager::RegularLevelStart() {
    PlaySession* session = Session();
    if (!session) co_return;
    session->CheckInitialPerks();
    SetPlayerInvulnerable(true);
    bool homeBase = session->IsHomeBase();
    if (PreStartNeeded() && !homeBase) {
        HideHUD(true);
        co_await FreshStartRoutine();
        ShowHUD(false);
        ClearPreStartNeeded();
    } else {
        session->ConfirmedStart();
    }
    session = Session();
    if (!session) co_return;
    // The rating prompt.
    if (Account::IsAccountInitialized() && !Account::MyAccount().BrandNew && session->Stage == 5 &&
        !UserData::GetBool("account.userWentToRate", false)) {
        auto last = engine::DateTime::FromFileTimeUtc(UserData::GetLong("account.lastRatingQuestion", 0));
        if ((Util::UTCTime() - last).TotalDays() > 0.5) {
            if (OpenScreen panel = Screens().AskForRating()) {
                if (auto* control = dynamic_cast<IGameSpeedControl*>(panel.screen->UI()))
                    StartGameSpeedControl(*control);
                co_await engine::Until(panel.done);
            }
        }
    }
    // A warp checkpoint follows this stage: the player may go home and come back to it.
    session = Session();
    if (session && session->World && !session->StageForcedCheckpoint && !session->CheckpointStart) {
        const auto& points = session->World->WarpCheckpoints;
        const bool next = std::any_of(points.begin(), points.end(), [session](const auto& point) {
            return point.StageID == session->Stage + 1 && point.Checkpoint && !point.JumpToNextStage;
        });
        if (next) co_await CheckpointRoutine();
    }
    session = Session();
    if (session && session->TookFreeLegendaryWeapon && session->Stage == 0)
        co_await WeaponSwitchRoutine({{3, 5}});
    session = Session();
    if (session && session->UnclaimedPerks > 0 && !session->IsHomeBase()) {
        if (OpenScreen picker = Screens().ShowPerkPicker(*session, false)) {
            if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
                StartGameSpeedControl(*control);
            IsInPerkPicker = true;
            co_await engine::Until(picker.done);
            IsInPerkPicker = false;
        }
    }
    PlayEffect(sndTimeRampUp);
    SetPlayerInvulnerable(false);
}

engine::Routine GameManager::FreshStartRoutine() {
    auto panel = WellKnown("PreStartPanel");
    if (!panel) co_return;
    Screens().ShowPreStart();
    co_await engine::RealSeconds(0.1);
    if (auto generator = Generator()) generator->UpdateVisibility(false);
    co_await engine::Until([panel] {
        IUIElement* ui = panel ? panel->UI() : nullptr;
        return !ui || !ui->IsShowingOrShown();
    });
    co_await engine::RealSeconds(0.1);
    const engine::Ref<GameManager> self(this);
    co_await engine::Until([self] { return !self || !self->Screens().WeaponPickerVisible(); });
}

engine::Routine GameManager::StartingCompletionCheck() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    auto crowd = Crowd();
    if (crowd && crowd->CheckForCompletion() && IsStageCleared()) {
        announceStageCleared = false;
        PerformStageClear(false);
    }
}

engine::Routine GameManager::LevelUpRoutine() {
    co_await engine::Seconds(0.1);
    co_await engine::Until([this] {
        auto player = PlayerCharacter();
        return !CutscenePlaying() && player && player->Alive();
    });
    PlaySession* session = Session();
    if (!session) co_return;
    PlayEffect(sndLevelUp);
    SetPlayerInvulnerable(true);
    OpenScreen picker = Screens().ShowPerkPicker(*session, false);
    if (picker && picker.shown) {
        if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
            StartGameSpeedControl(*control);
        IsInPerkPicker = true;
        co_await engine::Until(picker.done);
        IsInPerkPicker = false;
    }
    SetPlayerInvulnerable(false);
    if (auto actor = PlayerCharacter<Actor>()) actor->SetTimedInvulnerability(2, false, true);
}

engine::Routine GameManager::WeaponSwitchRoutine(RarityWeights drops) {
    View().HideAbilityTip();
    OpenScreen picker = Screens().OfferWeapon(drops);
    if (!picker) co_return;
    if (auto* control = dynamic_cast<IGameSpeedControl*>(picker.screen->UI()))
        StartGameSpeedControl(*control);
    IsInWeaponPicker = true;
    co_await engine::Until(picker.done);
    IsInWeaponPicker = false;
}

engine::Routine GameManager::DialogPauseRoutine(engine::Ref<engine::Component> dialog) {
    SetPlayerInvulnerable(true);
    if (auto* control = dynamic_cast<IGameSpeedControl*>(dialog.Get())) StartGameSpeedControl(*control);
    co_await engine::Until([dialog] {
        auto* ui = dynamic_cast<IUIElement*>(dialog.Get());
        if (!ui)
            if (auto* component = dynamic_cast<GameComponent*>(dialog.Get())) ui = component->UI();
        return !ui || !ui->IsVisible() || ui->IsHiding();
    });
    if (Session() && PlayerCharacter()) SetPlayerInvulnerable(false);
}

engine::Routine GameManager::DeadSlowdown() {
    controllingGameSpeed = true;
    float slowed = targetedGameSpeed = 1;
    StartGameSpeedControl(*this);
    double start = engine::Time::Realtime();
    while (true) {
        auto player = PlayerCharacter();
        if (player && player->Alive()) {
            // Alive again without a revive (a player that was not yet alive when the stage
            // began): nothing else gives the game its speed back. After a revive the speed-up
            // has taken the speed over, and the target is no longer the one written here.
            if (controllingGameSpeed && targetedGameSpeed == slowed) {
                targetedGameSpeed = 1;
                controllingGameSpeed = false;
            }
            co_return;
        }
        double elapsed = engine::Time::Realtime() - start;
        if (elapsed >= 3) {
            targetedGameSpeed = 0;
            co_return;
        }
        slowed = targetedGameSpeed = static_cast<float>(1 - elapsed / 3);
        co_await engine::NextFrame();
    }
}

engine::Routine GameManager::ResurrectedSpeedUp() {
    controllingGameSpeed = true;
    targetedGameSpeed = 0;
    StartGameSpeedControl(*this);
    double start = engine::Time::Realtime();
    while (true) {
        double elapsed = engine::Time::Realtime() - start;
        if (elapsed >= 2) break;
        targetedGameSpeed = static_cast<float>(elapsed / 2);
        co_await engine::NextFrame();
    }
    targetedGameSpeed = 1;
    controllingGameSpeed = false;
}
PlaySession* GameManager::Session() {
    return CurrentRun::Get();
}

std::shared_ptr<PlaySession> GameManager::SessionShared() {
    return CurrentRun::Shared();
}

bool GameManager::PreStartNeeded() {
    return CurrentRun::PreStartNeeded();
}

void GameManager::SetSession(std::shared_ptr<PlaySession> session, bool preStartNeeded) {
    CurrentRun::Replace(std::move(session), preStartNeeded);
}

void GameManager::ClearSessionStatic() {
    CurrentRun::Clear();
}

void GameManager::ClearPreStartNeeded() {
    CurrentRun::ClearPreStartNeeded();
}

std::shared_ptr<PlaySession> GameManager::MakeHomeBaseSession() {
    int seed = engine::Application::Current().GetRandom().Range(std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max());
    return std::make_shared<PlaySession>(GameConstants::HomeBaseWorldTag, DifficultyScaling::Normal(), 100,
                                         false, seed, Account::MyAccount(), nullptr, true, "");
}

void GameManager::ClearSession() {
    ClearSessionStatic();
}

void GameManager::PrepareForSceneSwitching() {
    IsSwitchingScenes = true;
}

void GameManager::GoToHomeBase() {
    ClearSession();
    IsSwitchingScenes = true;
    if (bannerAdArea) bannerAdArea->HideBannerAd();
    SetSession(MakeHomeBaseSession(), false);
    LoadScene(HomebaseScene);
}

void GameManager::LoadScene(const std::string& sceneName) {
    if (sceneName == HomebaseScene && Account::IsAccountInitialized()) Account::MyAccount().BrandNew = false;
    StartRoutine(LoadSceneRoutine(sceneName));
}

engine::Routine GameManager::LoadSceneRoutine(std::string sceneName) {
    auto load = engine::Application::Current().LoadScene(sceneName);
    load->allowActivation = false;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    load->allowActivation = true;
}

namespace {

/// Equips the selected character's default weapon on the account.
void EquipDefaultWeapon() {
    UserAccount& account = Account::MyAccount();
    const std::string& selected = account.CharacterInventory->GetSelectedCharacter();
    auto character = DataManager::Instance().Characters().Get(selected);
    if (!character || character->defaultWeapon.empty()) return;
    // A default weapon that the account does not own yet joins its equipment at level 0.
    if (auto weapon = DataManager::Instance().Equipment().Get(character->defaultWeapon))
        account.EquipmentInventory->EquipItem(*weapon, true, true);
}

std::shared_ptr<PlaySession> NewRunSession(const WorldDescriptor& world) {
    int seed = engine::Application::Current().GetRandom().Range(std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max());
    return std::make_shared<PlaySession>(world.Tag, DifficultyScaling::Normal(), 100, false, seed,
                                         Account::MyAccount(), nullptr, world.IntroWorld,
                                         GameConstants::StartingPowerup);
}

void ReportSessionStart(const PlaySession& session) {
    AnalyticsManager::EV_GameSessionStart(session, SessionTracker::Current().get());
}

}  // namespace

void GameManager::StartGameplay(const WorldDescriptor& world, std::optional<Json> savedGame,
                                bool legendaryStart) {
    EquipDefaultWeapon();
    auto session = NewRunSession(world);
    bool newRun = true;
    if (savedGame) {
        if (auto saved = SavedGame::Load(savedGame)) {
            session = std::make_shared<PlaySession>(saved->Session, Account::MyAccount());
            SessionTracker::Start(SessionTracker::Load(saved->Tracker), *session);
            session->SetCheckpointStart();
            newRun = false;
        }
    }
    if (newRun) {
        if (legendaryStart) session->FreeLegendaryWeaponTaken();
        SessionTracker::Start(*session);
    }
    Lifecycle::SetSessionTracker(SessionTracker::Current());
    SetSession(session, false);
    ReportSessionStart(*session);
    UserData::SetBool("account.currentlyDead", false);
    UserData::Save();
    UserAccount& account = Account::MyAccount();
    if (newRun)
        account.Counters().IncrementIntCounter(DifficultyScaling::Normal().StartCounter(world.Tag), 1);
    session->InformCrashReporter();
    if (newRun && !legendaryStart) {
        auto price = world.EntryPrice;
        account.Wallet->RemoveAmount(price, "play_cost");
    }
    Account::SaveMyAccount();
    session->ConfirmedStart();
    if (account.UserHistory) account.UserHistory->HomeBaseLeft();
    auto self = engine::Ref<GameManager>(this);
    Clapperboard::Close([self] {
        if (self) self->LoadScene(GameplayScene);
    });
}

void GameManager::FreshStart(bool legendaryStart) {
    const WorldDescriptor* world = nullptr;
    if (PlaySession* current = Session()) world = current->World;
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
    SetSession(session, false);
    ReportSessionStart(*session);
    UserData::SetBool("account.currentlyDead", false);
    UserData::Save();
    Account::MyAccount().Counters().IncrementIntCounter(DifficultyScaling::Normal().StartCounter("regular"),
                                                        1);
    session->InformCrashReporter();
    auto self = engine::Ref<GameManager>(this);
    Clapperboard::Close([self] {
        if (self) self->LoadScene(GameplayScene);
    });
}

void GameManager::OnNextStage() {
    if (PlaySession* session = Session()) session->FinishStage();
    StartRoutine(NextStageRoutine());
}

engine::Routine GameManager::NextStageRoutine() {
    if (auto generator = Generator(); generator && generator->ActiveStageEvent)
        generator->ActiveStageEvent->NotifyStageExit();
    co_await engine::While([this] {
        UpdateSpeedControls(false);
        return anySpeedControls;
    });
    auto self = engine::Ref<GameManager>(this);
    CloseCurtain([self] {
        if (!self) return;
        PlaySession* session = Session();
        if (session && session->WarpRankGemReward > 0) {
            // A new warp rank paid gems: the dialog says so and holds the game until it is answered.
            self->PlayEffect(self->rankUpSound);
            auto dialog = self->Screens().ShowPictureMessage(
                Localized("DLG_RANK_UP"),
                LocMan::Format("DLG_RANK_UP_GEM_REWARD", session->WarpRank() + 2, session->WarpRankGemReward),
                self->warpRankIcon, "", 0.8f, false, true, [self] {
                    if (self) self->CheckForADBeforeNextLevel();
                });
            if (dialog) {
                self->PauseForDialog(dialog);
                return;
            }
        }
        self->CheckForADBeforeNextLevel();
    });
}

void GameManager::CheckForADBeforeNextLevel() {
    // The desktop's interstitials never show, so there the pacing goes straight on.
    PlaySession* session = Session();
    try {
        if (IAPManager::Instance() && session) {
            AdManager& ads = AdManager::Instance();
            const int gap = session->Stage - ads.LastInterstitialLevel;
            const double seconds = (Util::LocalTime() - ads.InterstitialRequested).TotalSeconds();
            engine::LogInfo("Ad pressure info : {}, {}", gap, seconds);
            const bool skip = session->IntroMode() || session->HasWatchedRewardedAd ||
                              session->Stage < (session->IsRerun ? 2 : 5) ||
                              seconds <= INTERSTITIAL_TIMEOUT_MIN ||
                              (gap > -2 && gap < 2 && seconds <= INTERSTITIAL_TIMEOUT_MAX);
            if (!skip) {
                engine::LogInfo("Ad firing");
                const float volume = engine::AudioListener::Volume();
                const float speed = engine::Time::Scale();
                engine::AudioListener::SetVolume(0);
                engine::Time::SetScale(0);
                auto self = engine::Ref<GameManager>(this);
                ads.ShowInterstitalFromGameplay(
                    session->Stage,
                    [self, volume, speed](bool) {
                        engine::AudioListener::SetVolume(volume);
                        engine::Time::SetScale(speed);
                        if (self) self->ClapperboardToNext();
                    },
                    "DefaultInterstitial");
                return;
            }
        }
    } catch (const std::exception& error) {
        engine::LogWarning("Interstitial check failed: {}", error.what());
    }
    ClapperboardToNext();
}

void GameManager::ClapperboardToNext() {
    if (Clapperboard::IsClosing()) return;
    auto self = engine::Ref<GameManager>(this);
    CloseCurtain([self] {
        if (!self) return;
        PlaySession* session = Session();
        if (!session) return;
        UserAccount& account = Account::MyAccount();
        std::string difficulty = session->Difficulty.Name;
        std::transform(difficulty.begin(), difficulty.end(), difficulty.begin(), ::tolower);
        account.Counters().IncrementIntCounter(
            "world." + difficulty + "." + session->WorldTag + ".stageCompleted", 1);
        if (session->HasNextStageInCurrentWorld()) {
            session->IncrementStage();
            self->IsSwitchingScenes = true;
            self->LoadScene(GameplayScene);
            return;
        }
        auto tracker = SessionTracker::Current();
        if (tracker) tracker->NotifyDone();
        SavedGame::ClearDefaultSession(tracker ? std::optional<Json>(tracker->SerializeToJSON())
                                               : std::nullopt);
        AnalyticsManager::EV_GameSessionEnd(*session, tracker.get());
        if (session->IntroMode()) {
            // A newcomer leaves the introduction with enough to buy something at the base.
            auto& random = engine::Application::Current().GetRandom();
            const std::pair<const Currency*, std::int32_t> minimums[] = {{&Currency::Dukat(), 220},
                                                                         {&Currency::Gem(), 0}};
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
        Account::SaveMyAccount();
        Lifecycle::SetSessionTracker(tracker);
        OpenCurtain([self] {
            if (!self) return;
            self->Screens().ShowGameOver();
        });
    });
}

engine::Routine GameManager::CheckpointRoutine() {
    // The answer is read from the callback: the dialog is gone once the wait ends.
    auto answer = std::make_shared<DialogAnswer>(DialogAnswer::None);
    auto dialog =
        Screens().AskYesNo(Localized("STAGE_ANNOUNCE_CHECKPOINT"), Localized("CHECKPOINT_GO_TO_BASE_TEXT"),
                           [answer](DialogAnswer result) { *answer = result; });
    if (!dialog) co_return;
    if (auto* control = dynamic_cast<IGameSpeedControl*>(dialog.Get())) StartGameSpeedControl(*control);
    co_await Screens().WaitForDialog(dialog);
    if (*answer != DialogAnswer::Yes) co_return;
    // The run's saved form from this stage's start stays: the run resumes here.
    auto self = engine::Ref<GameManager>(this);
    Clapperboard::Close([self] {
        if (!self) return;
        Account::SaveMyAccount();
        if (auto tracker = SessionTracker::Current()) tracker->NotifyDone();
        self->GoToHomeBase();
    });
}

void GameManager::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (effectsAudio && clip) effectsAudio->PlayOneShot(clip);
}

void GameManager::CheckpointLeave() {
    auto self = engine::Ref<GameManager>(this);
    Clapperboard::Close([self] {
        if (!self) return;
        PlaySession* session = Session();
        if (session) {
            session->FinishStage();
            session->IncrementStage();
            auto tracker = SessionTracker::Current();
            SavedGame::SaveRun(*session, tracker.get(), SavedGame::DefaultKey);
        }
        Account::SaveMyAccount();
        if (auto tracker = SessionTracker::Current()) tracker->NotifyDone();
        self->GoToHomeBase();
    });
}

void GameManager::OnRestart() {
    auto self = engine::Ref<GameManager>(this);
    Clapperboard::Close([self] {
        if (self) self->GoToHomeBase();
    });
}

void GameManager::ReturnToFrontEnd() {
    auto self = engine::Ref<GameManager>(this);
    Clapperboard::Close([self] {
        if (!self) return;
        Account::SaveMyAccount();
        auto tracker = SessionTracker::Current();
        SavedGame::ClearDefaultSession(tracker ? std::optional<Json>(tracker->SerializeToJSON())
                                               : std::nullopt);
        if (tracker) tracker->NotifyAborted();
        if (PlaySession* session = Session()) {
            AnalyticsManager::EV_StageComplete(self.Get(), *session, false);
            AnalyticsManager::EV_GameSessionEnd(*session, tracker.get());
        }
        self->GoToHomeBase();
    });
}
void GameManager::RegisterSpecialEntity(SpecialWorldObject& entity) {
    engine::Ref<engine::Component> self(&entity);
    std::string name = entity.Name();
    if (entity.RegisterObject) {
        if (entity.IsGlobal)
            globalSpecialObjects[name].push_back(entity.GetNode());
        else
            tileSpecialObjectQueue.push_back(self);
    }
    if (entity.Components.empty()) return;
    if (!entity.IsGlobal) {
        tileSpecialComponentQueue.push_back(self);
        return;
    }
    for (auto& component : entity.Components)
        if (const engine::Component* exact = component.Get())
            globalSpecialComponents[name][typeid(*exact)].push_back(component);
}

void GameManager::UnregisterSpecialEntity(SpecialWorldObject& entity) {
    if (IsSwitchingScenes || engine::Application::Current().QuitRequested()) return;
    std::string name = entity.Name();
    if (entity.RegisterObject) {
        if (entity.IsGlobal) {
            if (auto found = globalSpecialObjects.find(name); found != globalSpecialObjects.end())
                std::erase(found->second, entity.GetNode());
        } else if (entity.CurrentTile) {
            entity.CurrentTile->RemoveSpecialObject(name, entity.GetNode());
        }
    }
    for (auto& component : entity.Components) {
        const engine::Component* exact = component.Get();
        if (!exact) continue;
        if (entity.IsGlobal) {
            auto byName = globalSpecialComponents.find(name);
            if (byName == globalSpecialComponents.end()) continue;
            auto byType = byName->second.find(typeid(*exact));
            if (byType != byName->second.end()) std::erase(byType->second, component);
        } else if (entity.CurrentTile) {
            entity.CurrentTile->RemoveSpecialComponent(name, *component);
        }
    }
}

void GameManager::ProcessSpecials() {
    auto generator = Generator();
    auto tileOf = [&](SpecialWorldObject& entity) -> LevelTile* {
        if (!generator) return nullptr;
        return &generator->GetTile(generator->WorldToTile(entity.Owner().WorldPosition()));
    };
    for (auto& queued : tileSpecialObjectQueue)
        if (auto entity = queued.As<SpecialWorldObject>()) {
            entity->CurrentTile = tileOf(*entity);
            if (entity->CurrentTile) entity->CurrentTile->PutSpecialObject(entity->Name(), entity->GetNode());
        }
    tileSpecialObjectQueue.clear();
    for (auto& queued : tileSpecialComponentQueue)
        if (auto entity = queued.As<SpecialWorldObject>()) {
            entity->CurrentTile = tileOf(*entity);
            if (!entity->CurrentTile) continue;
            for (auto& component : entity->Components)
                if (component) entity->CurrentTile->PutSpecialComponent(entity->Name(), *component);
        }
    tileSpecialComponentQueue.clear();
}

const std::vector<engine::Ref<engine::Node>>* GameManager::GetSpecialObjects(const std::string& name) const {
    auto found = globalSpecialObjects.find(name);
    return found == globalSpecialObjects.end() ? nullptr : &found->second;
}

void GameManager::SetProcessProfile(std::shared_ptr<engine::PostProfile> profile) {
    engine::LogInfo("SetPostProcess");
    if (profile && postProcessComponent) {
        stagePostProcess = profile;
        engine::LogInfo("PostProcess profile Set");
    }
}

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
    engine::Tweens::Kill("PSTween1");
    engine::Tweens::Kill("PSTween2");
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
            override->weight = 0;
        }
        blend(override, 1, "PSTween1");
        blend(main, 0, "PSTween2");
    } else {
        if (stagePostProcess) main->profile = *stagePostProcess;
        blend(override, 0, "PSTween1");
        blend(main, 1, "PSTween2");
    }
}

void GameManager::HideHUD(bool instant) {
    HUDVisible = false;
    if (auto stick = GetGameComponent<TouchJoystick>()) stick->Release();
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

void GameManager::SwitchPlayerCharacter(const std::string& newCharacter, bool isHq) {
    glm::vec3 position(0);
    glm::quat rotation(1, 0, 0, 0);
    engine::Ref<TouchJoystick> stick;
    engine::Ref<ShootableJoystick> shootable;
    if (auto player = PlayerCharacter()) {
        stick = player->touchJoystick;
        shootable = player->shootableJoystick;
        GameComponent& old = *player;
        RemoveSingleInstance(typeid(old));
        position = player->Owner().WorldPosition();
        rotation = player->Owner().WorldRotation();
        if (auto actor = PlayerCharacter<Actor>()) actor->ForceClearAllEffects();
        engine::Destroy(player->GetNode());
    }
    auto made = SpawnPlayerCharacter(newCharacter, isHq);
    if (!made) return;
    SetWellKnown("PlayerController", made);
    // The ability's outline shows again once the new character's ability is charged.
    if (auto player = made.As<PlayerController>(); player && player->outline2)
        for (const auto& renderer : player->outline2->Renderers())
            if (renderer) renderer->outline.enabled = false;
    made->Owner().SetWorldPosition(position);
    made->Owner().SetWorldRotation(rotation);
    if (auto camera = CameraController()) camera->UpdateTarget(made->GetNode());
    if (auto player = made.As<PlayerController>()) {
        player->touchJoystick = stick;
        player->shootableJoystick = shootable;
        if (!isHq) player->ReadStats(true, false);
        if (!isHq && !(Session() && Session()->IsHomeBase())) View().FollowPlayerWeapons();
    }
    // Moved to where the old one stood: it is filed on that tile, not on the one it was made on.
    if (auto world = made.As<WorldComponent>()) world->UpdateTiling(false);
}

void GameManager::Cheat_SkipStage() {
    // Every zombie still standing counts as killed and pays what its kill pays; the next stage
    // then takes them away with this one.
    PlaySession* session = Session();
    if (auto crowd = Crowd(); crowd && session) {
        std::vector<engine::Ref<Actor>> enemies(crowd->GetTeamList(Team::Bad).begin(),
                                                crowd->GetTeamList(Team::Bad).end());
        for (const auto& enemy : enemies) {
            auto zombie = enemy.As<ZombieController>();
            if (!zombie || !zombie->Alive()) continue;
            session->IncrementKillCounter();
            if (zombie->xpReward > 0) session->AwardXP(zombie->xpReward, true);
            if (Account::IsAccountInitialized()) {
                auto& wallet = *Account::MyAccount().Wallet;
                if (zombie->dukatsFixedReward > 0)
                    wallet.AddAmount(Currency::Dukat(), zombie->dukatsFixedReward, "cheat_skipped_stage");
                if (zombie->gemsFixedReward > 0)
                    wallet.AddAmount(Currency::Gem(), zombie->gemsFixedReward, "cheat_skipped_stage");
            }
        }
    }
    OnNextStage();
}

ENGINE_REGISTER(GameManager, engine::Component);

}  // namespace game

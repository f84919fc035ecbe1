/*
 * Runs a scene's components from registration to shutdown. Vital kinds awake as soon as their
 * requirements are met; the others wait until the last vital kind has registered and PostVitalInit
 * has begun the stage. From then on FrameStep updates the components, sets the game speed and
 * advances the timers and stage checks; before that it only counts down to giving up. The
 * vitalComponents list drives the start-up, while updateList and alwaysOnWorldComponents drive the
 * frames. Named special objects are filed globally at once or queued until ProcessSpecials finds
 * their tile.
 */
#include "flow/manager/game_manager.h"
#include "effects/powerups/powerup.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"

#include "account/account.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/post_volume.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/level/interactables/level_triggers.h"
#include "flow/manager/game_component.h"
#include "flow/manager/run_life.h"
#include "flow/manager/stage_flow.h"
#include "flow/manager/tutorial_library.h"
#include "flow/manager/world_component.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/frame_pacing.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"
#include "services/crash_reporter.h"

#include <algorithm>

namespace game {

namespace {

/// The current manager outlives the scene's lookups; the run has an owner of its own (`CurrentRun`).
struct FlowStatics {
    engine::Ref<GameManager> instance;
};

FlowStatics& Statics() {
    return engine::AppStatic<FlowStatics>();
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
    type.Field("hudElements", &GameManager::hudElements);
    type.Field("hudOverlays", &GameManager::hudOverlays);
    type.Field("postProcessComponent", &GameManager::postProcessComponent);
    type.Field("PostProcessBlendTime", &GameManager::PostProcessBlendTime);
}

namespace {

/// Whether a class of that name is in the program and is a game component, so that it can
/// register with the manager.
bool IsBuiltGameKind(const std::string& kind) {
    const engine::TypeRecord* record = engine::Types::Find(kind);
    const engine::TypeRecord* base = engine::Types::Find("GameComponent");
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

// vitalComponents starts as the vital kinds that can register at all and shrinks by one name as
// each registers, so an empty list means that start-up no longer waits for anything.
GameManager::GameManager()
    : stage(std::make_unique<StageFlow>(*this)),
      life(std::make_unique<RunLife>(*this)),
      vitalComponents(BuiltVitalKinds(nullptr)) {}

GameManager::~GameManager() = default;

// Finds the manager on demand, so a component created before the manager's own OnCreate can still
// register. Outside gameplay and the home base the result is empty, and GameComponent then runs
// its set-up without a manager.
engine::Ref<GameManager> GameManager::GetInstance() {
    if (!engine::Application::Exists()) return {};
    if (!Lifecycle::IsGameplay() && !Lifecycle::IsHomeBase()) return {};
    auto& statics = Statics();
    if (!statics.instance) {
        if (auto found = FindSceneManager()) {
            // The instance is stored before CheckInit, because that set-up can spawn a player
            // whose components ask for the manager in turn.
            statics.instance = found;
            found->CheckInit();
        }
    }
    return statics.instance;
}

// Unlike GetInstance, this neither searches the scene nor starts the set-up, so asking has no side
// effects.
bool GameManager::Initialized() {
    return engine::Application::Exists() && static_cast<bool>(Statics().instance);
}

void GameManager::OnCreate() {
    std::vector<std::string> unbuilt;
    // The constructor has already filtered the list; this second pass is made only for the names
    // that were left out, to log them.
    BuiltVitalKinds(&unbuilt);
    if (!unbuilt.empty()) {
        std::string names;
        for (const auto& kind : unbuilt)
            names += (names.empty() ? "" : ", ") + kind;
        engine::LogWarning("[GMGR] Vital kinds that the game does not build yet: {}", names);
    }
    Statics().instance = engine::Ref<GameManager>(this);
    // When GetInstance found this manager first, the set-up has already run and this call returns
    // at once.
    CheckInit();
    beautyShotMode = UserData::GetBool("cheat.beautyShot", false);
    ApplyFramePacing();
    if (Clapperboard::Exists()) Clapperboard::FullClose();
    // The callback holds a Ref instead of a bare this pointer and does nothing once that reference
    // is empty.
    applicationPause = engine::Application::Current().onPause.Subscribe(
        [self = engine::Ref<GameManager>(this)](bool paused) {
            if (GameManager* manager = self.Get()) manager->OnApplicationPause(paused);
        });
}

// One-time set-up, reached from GetInstance or OnCreate, whichever comes first. The session is
// made before the player is spawned, and the settings are loaded last, because LoadSettings may
// have to call TriggerCheats on that session.
void GameManager::CheckInit() {
    if (initDone) return;
    // Set before the work starts, so that a call made from within the set-up returns instead of
    // starting it again.
    initDone = true;
    // The time scale is global, so a scene left while paused or slowed would otherwise pass its
    // speed on to this one.
    engine::Time::SetScale(1);
    MainCamera = engine::Camera::Main();
    // An existing run is kept as it is; a session is built from the saved account values only when
    // there is none.
    if (!CurrentRun::Get() && Account::IsAccountInitialized()) {
        std::string worldTag = UserData::GetString("account.worldTag", GameConstants::DefaultWorldTag);
        // A saved tag that the loaded worlds don't contain falls back to the default world, so the
        // session doesn't start with an unknown tag.
        if (!DataManager::Instance().AllWorlds().ContainsKey(worldTag))
            worldTag = GameConstants::DefaultWorldTag;
        const DifficultyScaling& difficulty =
            DifficultyScaling::LevelClamped(UserData::GetInt("account.difficulty", 0));
        int seed = Util::NewRunSeed();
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
                // RegisterComponent throws when a live component of the same exact class is still
                // filed, so the old entry has to go before the replacement is spawned. Taking
                // typeid through the GameComponent reference gives the controller's actual class,
                // which is the key used there.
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

// Files the component in the lists that match its interfaces, then decides when it awakes. With no
// vital kind outstanding it awakes now; otherwise a component that isn't awaited goes to
// deferedInits, and an awaited one awakes now or waits in vitalInits for its requirements. The
// awakening can therefore happen inside this call, before the component's creation has returned.
void GameManager::RegisterComponent(GameComponent& component) {
    engine::Ref<GameComponent> ref(&component);
    if (dynamic_cast<ISettingsListener*>(&component)) settingsListeners.emplace_back(&component);
    auto* world = dynamic_cast<WorldComponent*>(&component);
    // World components stay out of updateList: FrameStep treats the always-on ones separately, and
    // the room generator updates those inside its window.
    if (!world) updateList.push_back(ref);
    if (dynamic_cast<IStageObjective*>(&component))
        stage->AddObjective(engine::Ref<engine::Component>(&component));
    if (world && world->AlwaysUpdate) alwaysOnWorldComponents.emplace_back(world);
    if (IsKind(component, "EventHelper")) eventHelpers.push_back(engine::Ref<engine::Component>(&component));
    if (component.SingleInstance()) {
        // The key is the exact class, so a base and its subclass don't collide. An entry whose
        // reference has gone empty counts as free, which lets a later component of that class take
        // the place of a destroyed one.
        std::type_index exact = typeid(component);
        if (auto found = singleInstances.find(exact); found != singleInstances.end() && found->second)
            throw engine::Error("An element with the same key has already been added: " +
                                component.ClassName());
        singleInstances[exact] = ref;
        // Drops empty entries and any earlier entry of this component, so that it stands once, at
        // the end of the order.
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
    // Each awaited name is used up by the first component that matches it. A second component of
    // the same kind is then treated as an ordinary one and deferred while other vital kinds are
    // outstanding.
    auto kind = std::find_if(vitalComponents.begin(), vitalComponents.end(),
                             [&](const std::string& name) { return IsKind(component, name); });
    if (kind == vitalComponents.end()) {
        deferedInits.push_back(ref);
        return;
    }
    // Copied first, because erasing the element invalidates the iterator and the string behind it.
    std::string vitalKind = *kind;
    vitalComponents.erase(kind);
    if (AreDependenciesMet(component)) {
        AwakeVital(component, vitalKind);
        // The new arrival may be what earlier vital components were waiting for.
        SweepVitalInits();
    } else {
        vitalInits.push_back({ref, vitalKind});
    }
    // Names leave the list at registration, so this is reached as soon as the last awaited kind
    // has registered. The stage begins before the deferred components awake, and their set-up can
    // rely on PostVitalInit having run.
    if (vitalComponents.empty()) {
        PostVitalInit();
        // The list is moved to a local first, so the loop isn't disturbed by what an InternalAwake
        // does to the manager. Components created during the loop awake at once, since no vital
        // kind is outstanding any more.
        auto deferred = std::move(deferedInits);
        deferedInits.clear();
        for (auto& waiting : deferred)
            if (waiting) waiting->TriggerAwake();
    }
}

// Records the kind as initialized even when the awakening failed, so one broken component doesn't
// keep those that require it waiting. The name recorded is the one from the vital list, not the
// component's own class name.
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

// Awakes waiting vital components until a whole pass awakes none, because each awakening can
// satisfy another one. With C needing B and B needing A, waiting in the order C, B, the arrival of
// A lets the first pass skip C and awake B, and the second pass awake C.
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
                // The entry was copied and is removed before it awakes, because an InternalAwake
                // can create components that register and change vitalInits. The index stays put,
                // as the next entry has moved into this place.
                vitalInits.erase(vitalInits.begin() + static_cast<std::ptrdiff_t>(i));
                AwakeVital(*entry.component, entry.kind);
                awoke = true;
                continue;
            }
            ++i;
        }
    }
}

// Compares required names with those that AwakeVital recorded, so a built kind has to be required
// under its spelling in VitalKinds. A required kind that the program doesn't build is ignored,
// since waiting for it would never end.
bool GameManager::AreDependenciesMet(const GameComponent& component) const {
    for (const auto& required : component.RequiredGameComponents())
        if (IsBuiltGameKind(required) && std::find(initializedComponents.begin(), initializedComponents.end(),
                                                   required) == initializedComponents.end())
            return false;
    return true;
}

void GameManager::UnregisterComponent(GameComponent& component) {
    // During a scene change or on quitting the lists are left alone, since they go together with
    // the manager.
    if (IsSwitchingScenes || Lifecycle::IsQutting()) return;
    // Comparing addresses as engine::Object lets one predicate serve lists with different
    // reference types. It also matches empty references, so each removal clears out dead entries
    // as well.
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

// Ends the start-up and begins the stage. The clapperboard, session, camera and generator are each
// checked first, so a scene that lacks one of them still reaches the final Begin.
void GameManager::PostVitalInit() {
    engine::LogInfo("POST VITAL INIT");
    // From here on FrameStep runs full frames instead of counting down.
    vitalsInitialized = true;
    stage->SweepObjectives();
    if (Clapperboard::Exists()) Clapperboard::Open();
    if (PlaySession* session = Session()) session->StartStage(*this, PlayerCharacter().Get());
    if (auto camera = CameraController()) camera->CatchUp();
    UpdateVisibilityBounds();
    if (auto generator = Generator()) generator->UpdateVisibility(true);
    StartStageTutorials(*this);
    if (PlaySession* session = Session()) engine::LogInfo("session.Stage : {}", session->Stage);
    stage->Begin();
}

// Starts the tutorials listed under "tutorials" in the stage script as routines of the manager;
// without a generator, or when the entry is absent or not an array, nothing starts. An unknown
// name is reported and skipped, while an exception ends the loop and leaves the tutorials already
// started running.
void StartStageTutorials(GameManager& manager) {
    auto generator = manager.Generator();
    if (!generator) return;
    const auto& script = generator->StageScript();
    const auto list = script.find("tutorials");
    if (list == script.end() || !list->is_array()) return;
    try {
        for (const auto& entry : *list) {
            // An entry that isn't a string is looked up by its JSON text, so the number 7 becomes
            // the name "7".
            const std::string name = entry.is_string() ? entry.get<std::string>() : entry.dump();
            std::optional<engine::Routine> routine = TutorialLibrary::Find(manager, name);
            if (!routine) {
                Util::Panic("Tutorial '" + name + "' doesn't exist!");
                continue;
            }
            engine::LogInfo("Tutorial '{}' starting", name);
            manager.StartRoutine(std::move(*routine));
        }
    } catch (const std::exception& error) {
        engine::LogError("Error starting tutorials: {}", error.what());
    }
}

void GameManager::LoadSettings() {
    engine::AudioListener::SetVolume(UserData::GetBool("settings.sfx.enabled", true) ? 1.0f : 0.0f);
    VibrationsEnabled = UserData::GetBool("settings.vibrations.enabled", true);
    HotkeysEnabled = UserData::GetBool("cheat.hotkeys", false);
    DBG_AutoGeneratePowerups = UserData::GetBool("cheat.autoGenPowerups", false);
    // Automatic powerups count as a cheat, and the session is told so here; the same goes below
    // for a picking mode other than Random.
    if (DBG_AutoGeneratePowerups)
        if (PlaySession* session = Session()) session->TriggerCheats();
    std::string mode = UserData::GetString("cheat.powerupsMode", "Random");
    // An unknown mode leaves the current picking mode untouched. Random passes this test and is
    // written below, so switching back to it undoes a mode chosen earlier.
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
    // The manager's own values are refreshed first, so listeners that read them see the new state.
    LoadSettings();
    // Iterates over a copy, because a listener may create or destroy components, and that changes
    // settingsListeners.
    auto listeners = settingsListeners;
    for (const auto& listener : listeners)
        if (auto* reader = dynamic_cast<ISettingsListener*>(listener.Get())) reader->ReloadSettings();
}

// While no panel is filed the answer is true, so GameComponent::ForceUpdate holds back
// InternalUpdate until one is. A panel without an interface element counts as finished; otherwise
// the phase lasts as long as the panel is showing or shown.
bool GameManager::IsInPreStartPhase() const {
    auto panel = wellKnown[static_cast<std::size_t>(WellKnownKind::PreStartPanel)];
    if (!panel) return true;
    if (IUIElement* ui = panel->UI()) return ui->IsShowingOrShown();
    return false;
}

void GameManager::OnDestroy() {
    ShutdownComponents();
    auto& statics = Statics();
    // Another manager may have taken the place already in its OnCreate, and its entry must survive
    // the destruction of this one.
    if (statics.instance == this) statics.instance = {};
}

// Destroys the components in reverse: with A and B in updateList and W always on, the order is W,
// B, A. World components that aren't always on are in neither list and aren't handled here. An
// exception is logged, and the loop goes on to the next component.
void GameManager::ShutdownComponents() {
    // A copy is needed because GMgr_TriggerDestroy leads back to UnregisterComponent, which erases
    // from these lists.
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

// Runs one frame in a fixed order: components, game speed, popups, visibility, game over, timers,
// objectives. An exception from a component's update is logged and doesn't cost the others their
// frame.
void GameManager::FrameStep() {
    if (!vitalsInitialized) {
        // Counts frames, not seconds: a value of 3 gives up on the third frame without all vital
        // kinds. At 0 the count has no further effect, so the start-up is abandoned only once.
        if (vitalInitCountdown > 0 && --vitalInitCountdown == 0) GiveUpVitalStartup();
        return;
    }
    // Updates can register or remove components, so the loop runs over a copy. A component added
    // now gets its first update from this list in the next frame, and one destroyed meanwhile is
    // skipped here or by ForceUpdate.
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
    // Kept before the timer moves on, so that CheckFrameRate gets the stage time from before this
    // frame's step.
    float previousStageTime = stageTime;
    if (wellKnown[static_cast<std::size_t>(WellKnownKind::CameraFollower)]) UpdateVisibilityBounds();
    // Game over.
    auto player = PlayerCharacter();
    stage->CheckGameOver();
    // Timers.
    if (player && player->Alive()) {
        // stageTime runs on unscaled time and so ignores slow motion, while realPlayTime follows
        // the game speed and also stops behind the curtain and in cutscenes. At half speed a frame
        // of 0.02 s adds 0.02 to the first and 0.01 to the second.
        stageTime += engine::Time::UnscaledDelta();
        bool curtainOpen = !Clapperboard::Exists() || Clapperboard::IsFullyOpen();
        if (curtainOpen && !CutscenePlaying()) realPlayTime += engine::Time::Delta();
    }
    CheckFrameRate(previousStageTime);
    stage->CheckObjectives();
}

bool GameManager::RoomIsGenerated() const {
    auto generator = Generator();
    return generator && generator->IsRoomGenerated();
}

void GameManager::GiveUpVitalStartup() {
    std::string missing;
    // Only kinds that never registered are still in this list; one that registered but waits for
    // its requirements isn't named.
    for (const auto& kind : vitalComponents)
        missing += (missing.empty() ? "" : ", ") + kind;
    std::string message =
        "[GMGR] CRITICAL! Vital components weren't initialized, we have to go back to front-end... (" +
        missing + ")";
    engine::LogError("{}", message);
    CrashReporter::Log(message);
    if (auto tracker = SessionTracker::Current()) tracker->NotifyCrashed();
    // Set before the scene is loaded, so that components destroyed on the way out skip the work of
    // unregistering.
    IsSwitchingScenes = true;
    if (bannerAdArea) bannerAdArea->HideBannerAd();
    AdManager::Instance().DestroyBannerAd();
    CurrentRun::Replace(RunLife::MakeHomeBaseSession(), false);
    if (PlaySession* session = Session()) session->InformCrashReporter();
    life->LoadScene(HomebaseScene);
}

// Adds a controller that the manager doesn't own; adding it twice has no effect. If it is also an
// engine object, a Ref tracks its life. Otherwise only the bare pointer is kept, and the
// controller has to outlive its entry.
void GameManager::StartGameSpeedControl(IGameSpeedControl& controller) {
    for (const auto& entry : speedControllers)
        if (entry.Get() == &controller) return;
    SpeedController entry;
    entry.controller = &controller;
    if (auto* object = dynamic_cast<engine::Object*>(&controller))
        entry.object = engine::Ref<engine::Object>(object);
    speedControllers.push_back(entry);
    // Applies the new controller at once but without ejections, so one that hasn't begun to
    // control the speed is kept until the next frame's update.
    UpdateSpeedControls(false);
}

// Keeps only a weak reference: the caller has to hold the controller, and its entry disappears
// once the last owner lets go.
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
    // The test is on the handle's numbers, not on whether the object lives. A handle that was set
    // but whose object is gone has to end here with nullptr, instead of falling through to the
    // bare pointer below.
    if (object.Slot() != 0 || object.Generation() != 0) return object ? controller : nullptr;
    if (auto held = weak.lock()) return held.get();
    return weak.expired() && !controller ? nullptr : controller;
}

// The lowest target among the active controllers wins: 0.5 and 0 give 0, and with none active the
// speed is 1. The first active target replaces that default, so a single controller asking for 2
// gets 2. A scale set directly elsewhere is overwritten by the next call.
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
            // A controller that no longer controls the speed is dropped and has to be added again
            // for its next use.
            speedControllers.erase(speedControllers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    if (candidate != engine::Time::Scale()) engine::Time::SetScale(candidate);
}

bool GameManager::IsGamePaused() const {
    return engine::Time::Scale() == 0;
}

// A paused game counts as inactive here, even though its stage hasn't ended.
bool GameManager::IsStageActive() const {
    return !stage->IsStageEnded() && engine::Time::Scale() != 0 && RoomIsGenerated();
}

void GameManager::ClearTimer() {
    stageTime = 0;
    realPlayTime = 0;
}

void GameManager::LogMissingShopPicker(const char* typeName) {
    engine::LogError("Can't find a shop picker for item type '{}'", typeName);
}

// Global entities are filed by name at once. Those bound to a tile are queued, because their tile
// is looked up through the room generator in ProcessSpecials. An entity can stand in both queues,
// one for its node and one for its components.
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

// Takes back what registration filed, so the entity must still have the name it registered with. A
// tile-bound entity is removed from the remembered CurrentTile, not from the tile under its
// present position, and one that never got a tile has nothing to remove.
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

// Gives the queued entities their tiles and files them there. Entities destroyed since they were
// queued are skipped. Without a generator no tile is found, and the queues are emptied all the
// same.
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
            // The tile is looked up again, because an entity that registers only components wasn't
            // in the first queue.
            entity->CurrentTile = tileOf(*entity);
            if (!entity->CurrentTile) continue;
            for (auto& component : entity->Components)
                if (component) entity->CurrentTile->PutSpecialComponent(entity->Name(), *component);
        }
    tileSpecialComponentQueue.clear();
}

// Covers global objects only; those bound to a tile are filed on the tile. A name that was never
// filed gives nullptr, while one whose objects have all been unregistered gives an empty list.
const std::vector<engine::Ref<engine::Node>>* GameManager::GetSpecialObjects(const std::string& name) const {
    auto found = globalSpecialObjects.find(name);
    return found == globalSpecialObjects.end() ? nullptr : &found->second;
}

ENGINE_REGISTER(GameManager, GameRegistry);

}  // namespace game

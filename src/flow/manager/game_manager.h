#pragma once
#include "account/storage/storage_provider.h"
#include "core/scene_util.h"
#include "flow/manager/game_registry.h"
#include "flow/manager/game_speed.h"
#include "flow/manager/run_life.h"
#include "flow/manager/stage_flow.h"
#include "flow/session/current_run.h"

#include "engine/base/event.h"
#include "engine/content/link.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <glm/glm.hpp>

#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
enum class CameraClear;
class Node;
struct PostProfile;
class PostVolume;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class WorldComponent;
class DailyLootChest;
class HealingTerminal;
class PowerUpChest;
class HomeBasePanel;
class PlaySession;
class WorldDescriptor;
class SpecialWorldObject;
class GeneralRarityTable;
class LevelTile;
class EventHelper;

/// One per playing scene (the gameplay scene and the home base scene), reached through
/// `GameManager::GetInstance()`. Beside the scene's registry (`GameRegistry`, which it is), it
/// registers, awakes and updates the game components, starts the thirteen vital kinds in
/// dependency order, and holds the scratch pad, the settings listeners, the special entities and
/// the game speed. The stage's flow (`StageFlow`) and the run's life (`RunLife`) are classes of
/// their own that it owns and whose routines run on it; its methods of the same names forward to
/// them. The run itself belongs to `CurrentRun`.
class GameManager : public GameRegistry, public IGameSpeedControl {
public:
    static void Describe(engine::TypeInfo<GameManager>& type);
    GameManager();
    ~GameManager() override;

    static constexpr const char* GameplayScene = "GameplayScene";
    static constexpr const char* HomebaseScene = "HomebaseScene";
    static constexpr double INTERSTITIAL_TIMEOUT_MIN = 60.0;
    static constexpr double INTERSTITIAL_TIMEOUT_MAX = 180.0;
    /// The thirteen vital kinds in start-up order, by class name.
    static const std::vector<std::string>& VitalKinds();

    // Instance, registry and vital start-up.
    /// The scene's manager, or empty unless the gameplay or home base scene is active.
    static engine::Ref<GameManager> GetInstance();
    static bool Initialized();
    void CheckInit();
    void RegisterComponent(GameComponent& component);
    void UnregisterComponent(GameComponent& component);
    bool AreDependenciesMet(const GameComponent& component) const;
    void PostVitalInit();
    void LoadSettings();
    void ReloadSettings();
    bool IsInPreStartPhase() const;
    /// The stage-event helpers (`EventHelper`).
    const std::vector<engine::Ref<engine::Component>>& EventHelpers() const { return eventHelpers; }
    template <typename T>
    void WriteToScratch(const std::string& label, T value) {
        scratchPad[label] = std::move(value);
    }
    template <typename T>
    T ReadFromScratch(const std::string& label, T defaultValue) const {
        auto found = scratchPad.find(label);
        if (found == scratchPad.end()) return defaultValue;
        if (const T* value = std::any_cast<T>(&found->second)) return *value;
        return defaultValue;
    }
    bool HasInScratch(const std::string& label) const { return scratchPad.count(label) > 0; }
    bool AreVitalsInitialized() const { return vitalsInitialized; }
    /// Replaces the vital kinds before any component registers (tests, and scenes built for one
    /// purpose); the default is `VitalKinds()`.
    void UseVitalKinds(std::vector<std::string> kinds) { vitalComponents = std::move(kinds); }
    /// The vital kinds that have not registered yet.
    const std::vector<std::string>& MissingVitalKinds() const { return vitalComponents; }
    bool StopGameComponentUpdate = false;
    bool VibrationsEnabled = true;
    bool HotkeysEnabled = false;
    bool DBG_AutoGeneratePowerups = false;

    // Frame loop, game speed and visibility bounds.
    void StartGameSpeedControl(IGameSpeedControl& controller);
    /// For controllers that are not scene objects: held weakly, dropped when gone.
    void StartGameSpeedControl(const std::shared_ptr<IGameSpeedControl>& controller);
    void UpdateSpeedControls(bool doEjections);
    bool AnySpeedControls() const { return anySpeedControls; }
    bool IsGamePaused() const;
    bool IsStageActive() const;
    void ClearTimer();
    bool IsControllingGameSpeed() const override { return controllingGameSpeed; }
    float TargetedGameSpeed() const override { return targetedGameSpeed; }
    /// Frames left for the vital start-up.
    int VitalInitCountdown() const { return vitalInitCountdown; }

    // Stage flow.
    StageFlow& Stage() { return *stage; }
    bool IsStageCleared() const { return stage->IsStageCleared(); }
    bool IsStageObjectivesCleared() const { return stage->IsStageObjectivesCleared(); }
    bool IsStageEnded() const { return stage->IsStageEnded(); }
    void NotifyStageCleared(bool overrideClear, bool overrideOtherObjectives, bool announce) {
        stage->NotifyStageCleared(overrideClear, overrideOtherObjectives, announce);
    }
    void NotifyStageDirty() { stage->NotifyStageDirty(); }
    void BlockRegularStageClear() { stage->BlockRegularStageClear(); }
    void UnblockStageClear() { stage->UnblockStageClear(); }
    void OnStageEnd() { stage->OnStageEnd(); }
    void NotifyLevelUp(PlaySession& session, bool autoPick) { stage->NotifyLevelUp(session, autoPick); }
    void StartPerkPicking() { stage->StartPerkPicking(); }
    void TriggerWeaponSwitch(PlaySession& session, const RarityWeights& drops, bool shouldShowOtherWeapon) {
        stage->TriggerWeaponSwitch(session, drops, shouldShowOtherWeapon);
    }
    /// An in-level shop was entered: runs the shop routine with the shop picker of its item type,
    /// `Picker` (`ShopPicker<T>`), which offers `bool Show(PlaySession&, Shop&)`, `bool
    /// IsPicked() const` and is a speed controller.
    template <typename Picker, typename Shop>
    void NotifyShopEnter(PlaySession& session, Shop& shop) {
        StartRoutine(ShopRoutine<Picker, Shop>(engine::Ref<Shop>(&shop)));
    }
    void PauseForDialog(engine::Ref<engine::Component> dialog) { stage->PauseForDialog(dialog); }
    /// Plays a clip once on the manager's own source.
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);
    void ResurectWithInjection() { stage->ResurectWithInjection(); }
    void NotifyResurrection() { stage->NotifyResurrection(); }
    /// The objective sweep: drops met objectives and tells whether all are met.
    void SweepObjectives() { stage->SweepObjectives(); }
    bool IsInPerkPicker = false;
    bool IsInWeaponPicker = false;
    bool announceStageCleared = true;
    bool regularStageClearBlocked = false;
    engine::Ref<engine::AudioSource> effectsAudio;
    std::shared_ptr<engine::AudioClip> sndLevelUp, sndTimeRampDown, sndTimeRampUp, rankUpSound;
    /// The rank-up dialog's picture.
    std::string warpRankIcon = "ribbon-medal";

    // The current run (`CurrentRun`), the run's life and scene loads (`RunLife`).
    static PlaySession* Session() { return CurrentRun::Get(); }
    static std::shared_ptr<PlaySession> SessionShared() { return CurrentRun::Shared(); }
    static bool PreStartNeeded() { return CurrentRun::PreStartNeeded(); }
    static void SetSession(std::shared_ptr<PlaySession> session, bool preStartNeeded) {
        CurrentRun::Replace(std::move(session), preStartNeeded);
    }
    static void ClearSessionStatic() { CurrentRun::Clear(); }
    /// Consumes the pre-start flag (the first stage opening that sees it).
    static void ClearPreStartNeeded() { CurrentRun::ClearPreStartNeeded(); }
    /// A fresh home-base session.
    static std::shared_ptr<PlaySession> MakeHomeBaseSession() { return RunLife::MakeHomeBaseSession(); }
    RunLife& Life() { return *life; }
    void ClearSession() { life->ClearSession(); }
    void PrepareForSceneSwitching() { life->PrepareForSceneSwitching(); }
    void StartGameplay(const WorldDescriptor& world, std::optional<Json> savedGame, bool legendaryStart) {
        life->StartGameplay(world, std::move(savedGame), legendaryStart);
    }
    void FreshStart(bool legendaryStart) { life->FreshStart(legendaryStart); }
    void OnNextStage() { life->OnNextStage(); }
    void CheckpointLeave() { life->CheckpointLeave(); }
    void OnRestart() { life->OnRestart(); }
    void ReturnToFrontEnd() { life->ReturnToFrontEnd(); }
    void CheckForADBeforeNextLevel() { life->CheckForADBeforeNextLevel(); }
    void ClapperboardToNext() { life->ClapperboardToNext(); }
    /// Loads a playing scene behind a held activation, two frames later.
    void LoadScene(const std::string& sceneName) { life->LoadScene(sceneName); }
    /// The common end of several transitions: a home-base session and the home base scene.
    void GoToHomeBase() { life->GoToHomeBase(); }

    // Special entities, HUD and scene references.
    void RegisterSpecialEntity(SpecialWorldObject& entity);
    void UnregisterSpecialEntity(SpecialWorldObject& entity);
    void ProcessSpecials();
    const std::vector<engine::Ref<engine::Node>>* GetSpecialObjects(const std::string& name) const;
    template <typename T>
    std::optional<std::vector<engine::Ref<T>>> GetSpecialComponents(const std::string& name) const {
        auto byName = globalSpecialComponents.find(name);
        if (byName == globalSpecialComponents.end()) return std::nullopt;
        auto byType = byName->second.find(typeid(T));
        if (byType == byName->second.end()) return std::nullopt;
        std::vector<engine::Ref<T>> found;
        for (const auto& component : byType->second)
            if (auto typed = component.template As<T>()) found.push_back(typed);
        return found;
    }
    void SetProcessProfile(std::shared_ptr<engine::PostProfile> profile);
    void ApplyProcessProfile(std::shared_ptr<engine::PostProfile> profile);
    void HideHUD(bool instant);
    void ShowHUD(bool instant);
    void HideOverlays();
    void ShowOverlays();
    void EnableBeautyEnv();
    void DisableBeautyEnv();
    void SwitchPlayerCharacter(const std::string& newCharacter, bool isHq);

    // The home base's popups: the rain over the crops, the daily chest, the marketplace and the
    // barn, each a panel of the view found among the single instances by its class.
    void OpenPopUpGrowCrops();
    void ClosePopUpGrowCrops();
    void OpenPopUpDailyChest(game::DailyLootChest& dailyChest);
    void ClosePopUpDailyChest();
    /// Opens the remembered daily chest: the first time at once, else for a watched advertisement.
    void GetDailyReward(bool firstTime);
    // The run's questions over a medical cabinet and a powerup chest that ask for an advertisement:
    // each stops the player, hands its overlay the cabinet or chest and shows it, and is false
    // when the scene has no such overlay. Closing an overlay whose advertisement was never asked
    // for turns it down: the cabinet or chest closes and can be used again.
    bool OpenPopUpHealing(HealingTerminal& targetTerminal);
    void ClosePopUpHealing();
    bool OpenPopUpPowerUpChest(PowerUpChest& chest);
    void ClosePopUpPowerUpChest();
    void OpenMarketplaceIndicatorPanel();
    void CloseMarketplaceIndicatorPanel();
    void OpenBarnIndicatorPanel();
    void CloseBarnIndicatorPanel();
    /// The camera's place for a popup: the farm's first popup keyframe, moved to the player.
    PositionRotation GetCameraTargetPlayer() const;
    /// The home base's daily chest while its popup is open.
    engine::Ref<game::DailyLootChest> DailyLootChest;
    /// Stops the player, flies the camera to the popup's place and shows the panel there.
    void ShowPopupPanel(engine::Ref<HomeBasePanel> panel);
    void Cheat_SkipStage() { stage->Cheat_SkipStage(); }
    /// The application goes to the background (`paused`) or comes back: a run ends the player's
    /// application session and checks at once on return whether a new one starts.
    void OnApplicationPause(bool paused);
    bool HUDVisible = true;
    bool beautyShotMode = false;
    /// The sun's flare of beauty mode: turned and sized by the kit, hidden otherwise.
    engine::Ref<engine::Node> lensFlare;
    /// How the camera cleared before the beauty environment, to clear so again after it.
    engine::CameraClear usualCameraClear{};
    /// The HUD's animated elements (`IUIElement`s) and overlay nodes, set on the scene object.
    std::vector<engine::Ref<engine::Component>> hudElements;
    std::vector<engine::Ref<engine::Node>> hudOverlays;
    engine::Ref<engine::PostVolume> postProcessComponent;
    float PostProcessBlendTime = 0.5f;
    std::shared_ptr<engine::PostProfile> stagePostProcess;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend class StageFlow;
    friend class RunLife;
    engine::Subscription applicationPause;
    std::unique_ptr<StageFlow> stage;
    std::unique_ptr<RunLife> life;
    struct SpeedController {
        engine::Ref<engine::Object> object;  ///< set for scene objects
        std::weak_ptr<IGameSpeedControl> weak;
        IGameSpeedControl* controller = nullptr;
        IGameSpeedControl* Get() const;
    };
    struct VitalWait {
        engine::Ref<GameComponent> component;
        std::string kind;
    };
    void AwakeVital(GameComponent& component, const std::string& kind);
    void SweepVitalInits();
    void FrameStep();
    void GiveUpVitalStartup();
    void ServePopups();
    void CheckFrameRate(float previousStageTime);
    void ShutdownComponents();
    void SetPlayerInvulnerable(bool invulnerable) { stage->SetPlayerInvulnerable(invulnerable); }
    engine::Ref<GameComponent> SpawnPlayerCharacter(const std::string& characterTag, bool isHq);
    bool RoomIsGenerated() const;
    template <typename Picker, typename Shop>
    engine::Routine ShopRoutine(engine::Ref<Shop> shop) {
        auto picker = GetGameComponent<Picker>();
        if (!picker) {
            LogMissingShopPicker(typeid(Picker).name());
            co_return;
        }
        PlaySession* session = Session();
        if (!session || !shop) co_return;
        SetPlayerInvulnerable(true);
        if (!picker->Show(*session, *shop)) {
            SetPlayerInvulnerable(false);
            co_return;
        }
        StartGameSpeedControl(*picker);
        co_await engine::Until([picker] { return !picker || picker->IsPicked(); });
        SetPlayerInvulnerable(false);
    }
    static void LogMissingShopPicker(const char* typeName);

    bool initDone = false;
    bool vitalsInitialized = false;
    std::vector<engine::Ref<engine::Component>> settingsListeners;
    std::vector<engine::Ref<GameComponent>> updateList;
    std::vector<engine::Ref<WorldComponent>> alwaysOnWorldComponents;
    std::vector<engine::Ref<engine::Component>> eventHelpers;
    std::vector<std::string> vitalComponents;
    std::vector<VitalWait> vitalInits;
    std::vector<std::string> initializedComponents;
    std::vector<engine::Ref<GameComponent>> deferedInits;
    int vitalInitCountdown = 30;
    std::unordered_map<std::string, std::any> scratchPad;

    std::vector<SpeedController> speedControllers;
    bool anySpeedControls = false;
    bool controllingGameSpeed = false;
    float targetedGameSpeed = 1;
    std::deque<std::string> achievementUnlockQueue;
    float achievementPopupTimeout = 0;
    std::deque<std::string> questUnlockQueue;
    float questUnlockTimeout = 0;

    std::map<std::string, std::vector<engine::Ref<engine::Node>>> globalSpecialObjects;
    std::map<std::string, std::unordered_map<std::type_index, std::vector<engine::Ref<engine::Component>>>>
        globalSpecialComponents;
    std::vector<engine::Ref<engine::Component>> tileSpecialObjectQueue;
    std::vector<engine::Ref<engine::Component>> tileSpecialComponentQueue;
};

}  // namespace game

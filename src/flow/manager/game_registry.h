#pragma once
#include "engine/content/link.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
class Camera;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class Feedback;
class RunScreens;
class IArcs;
class IBannerAdArea;
class GameComponent;
class GameManager;
// The well-known kinds; each subsystem owns its own.
class PlayerController;
class CardPickupPool;
class ChestPickupPool;
class DukatPickupPool;
class GemPickupPool;
class GiftPickupPool;
class HealthPickupPool;
class CropsPickupPool;
class ItemPickupPool;
class ParticleEffectPool;
class PowerupPickupPool;
class QuestPickupPool;
class ShardPickupPool;
class ZBDPickupPool;
class CrowdControl;
class BulletHell;
class PopupSpawner;
class RoomGenerator;
class HitSplatterEffect;
class GroundStainEffect;
class GroundScorchEffect;
class SparkEffect;
class DustEffect;
class Announcer;
class SkinnedAnnouncer;
class AnimatedAnnouncer;
class EventAnnouncer;
class SoundEffectManager;
class AchievementPopup;
class QuestPopup;
class GroundChunkEffect;
class StageDirector;
class CriticalFlashEffect;
class EffectsContainer;
class CameraFollower;
class PreStartPanel;

/// Where the game components of a playing scene find each other and what the scene shares: the
/// single instances and the well-known kinds, the loot and effect pools, the camera and the part
/// of the ground it sees, the stage's clocks, and the feedback and screens of the view. It is the
/// part of the scene's `GameManager` that most components need, so that they include this header
/// and not the manager's: the manager fills it as components register and as frames pass, and a
/// component's `GMgr` is the manager seen as its registry.
///
/// The well-known components are read through templates whose type is the default argument, so
/// that this header needs none of their headers: `GMgr->PlayerCharacter()` is a
/// `Ref<PlayerController>` wherever player_controller.h is included.
class GameRegistry : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GameRegistry>& type);
    GameRegistry();
    ~GameRegistry() override;

    /// The active scene's registry (its manager), or empty unless the gameplay or home base scene
    /// is active.
    static engine::Ref<GameRegistry> GetInstance();

    /// The single instance registered under exactly T, else the first whose class derives from T.
    template <typename T>
    engine::Ref<T> GetGameComponent() const {
        if (auto found = singleInstances.find(typeid(T)); found != singleInstances.end())
            return found->second.template As<T>();
        for (const auto& entry : singleInstanceOrder)
            if (auto typed = entry.template As<T>()) return typed;
        return {};
    }
    /// The single instance whose class is, or derives from, the named registered class.
    engine::Ref<GameComponent> GetGameComponentByName(const std::string& className) const;
    /// Removes a class's entry from the single-instance table (a replaced player character).
    void RemoveSingleInstance(std::type_index type);
    bool IsSwitchingScenes = false;

    // Well-known components, filed by registration in this order, each reached by its accessor.
#define GAME_WELL_KNOWN_KINDS(X)          \
    X(PlayerController, PlayerCharacter)  \
    X(CrowdControl, Crowd)                \
    X(BulletHell, BulletHellComponent)    \
    X(PopupSpawner, Popups)               \
    X(RoomGenerator, Generator)           \
    X(HitSplatterEffect, SplatterEffect)  \
    X(GroundStainEffect, StainEffect)     \
    X(GroundScorchEffect, ScorchEffect)   \
    X(SparkEffect, Sparks)                \
    X(DustEffect, Dust)                   \
    X(Announcer, MainAnnouncer)           \
    X(SkinnedAnnouncer, Skinned)          \
    X(AnimatedAnnouncer, Animated)        \
    X(EventAnnouncer, EventAnnouncements) \
    X(SoundEffectManager, SFX)            \
    X(AchievementPopup, Achievements)     \
    X(QuestPopup, Quests)                 \
    X(GroundChunkEffect, ChunkEffect)     \
    X(StageDirector, Director)            \
    X(CriticalFlashEffect, CriticalFlash) \
    X(CameraFollower, CameraController)   \
    X(PreStartPanel, PreStart)            \
    X(EffectsContainer, VFX)
    /// A slot of the well-known table: the accessors of the hot paths read it by position.
    enum class WellKnownKind : std::uint8_t {
#define GAME_WELL_KNOWN_SLOT(Kind, Name) Kind,
        GAME_WELL_KNOWN_KINDS(GAME_WELL_KNOWN_SLOT)
#undef GAME_WELL_KNOWN_SLOT
            Count
    };
#define GAME_WELL_KNOWN_ACCESSOR(Kind, Name)                                              \
    template <typename T = Kind>                                                          \
    engine::Ref<T> Name() const {                                                         \
        return wellKnown[static_cast<std::size_t>(WellKnownKind::Kind)].template As<T>(); \
    }
    GAME_WELL_KNOWN_KINDS(GAME_WELL_KNOWN_ACCESSOR)
#undef GAME_WELL_KNOWN_ACCESSOR
    /// The well-known component of a kind (its class name in the table), untyped.
    engine::Ref<GameComponent> WellKnown(std::string_view kind) const;
    /// Sets a well-known slot by hand (the player character after a replacement).
    void SetWellKnown(const std::string& kind, engine::Ref<GameComponent> component);
    engine::Ref<engine::Camera> MainCamera;
    // The level's loot pools (templates/pickups/pools in each playing scene).
    engine::Ref<DukatPickupPool> DukatPool;
    engine::Ref<ZBDPickupPool> ZBDPool;
    engine::Ref<GemPickupPool> GemPool;
    engine::Ref<GiftPickupPool> GiftPool;
    engine::Ref<HealthPickupPool> HealthPool;
    /// The home base's corn; none in a run.
    engine::Ref<CropsPickupPool> CropsPickupPool;
    engine::Ref<ChestPickupPool> ChestPool;
    engine::Ref<ItemPickupPool> ItemPool;
    engine::Ref<ShardPickupPool> ShardsPool;
    engine::Ref<QuestPickupPool> QuestPickupPool;
    engine::Ref<CardPickupPool> CardPool;
    engine::Ref<PowerupPickupPool> PowerupPool;
    /// The arrows at the screen's edge toward things out of view (the view's `OutOfScreenIndicators`).
    engine::Ref<engine::Component> OOSIndicatorsPool;
    /// Where a banner advertisement shows; none in a scene without one.
    engine::Link<IBannerAdArea> bannerAdArea;
    // The bursts of a frozen body that shatters and of a burning one that falls to cinders, each
    // also along the killing blow.
    engine::Ref<ParticleEffectPool> IceShatterEffect;
    engine::Ref<ParticleEffectPool> DirectionalIceShatterEffect;
    engine::Ref<ParticleEffectPool> FireCinderEffect;
    engine::Ref<ParticleEffectPool> DirectionalCinderEffect;
    /// The ground rings where lobbed shells come down.
    engine::Ref<ParticleEffectPool> MortarMarkerPool;
    /// The bursts of mines going off.
    engine::Ref<ParticleEffectPool> MineExplosionPool;
    /// The slash shown on whatever an ability's area box cuts.
    engine::Ref<ParticleEffectPool> slashEffect;
    /// The lightning of tesla shots, zaps and electrocution.
    engine::Link<IArcs> ArcPool;
    /// What the rules of this scene ask the view to show and play.
    Feedback& View();
    /// The screens that the run opens in this scene.
    RunScreens& Screens();

    // The part of the ground that the camera sees, updated each frame.
    void UpdateVisibilityBounds();
    bool IsPointVisible(const glm::vec3& point) const;
    glm::vec3 CameraGroundCenter{0};
    float CameraGroundRadius = 0;
    std::array<glm::vec3, 4> CameraGroundBounds{};
    std::array<glm::vec3, 4> CameraEdgeInsideNormal{};
    std::array<glm::ivec2, 4> CameraTileBounds{};
    glm::ivec2 TileBoundAA{0}, TileBoundBB{0};
    /// Whether the camera plays a cutscene (and the regular AI waits).
    bool CutscenePlaying() const;
    bool RegularAI() const;
    // The stage's clocks: game time and real time since the stage began.
    float StageTime() const { return stageTime; }
    float RealPlayTime() const { return realPlayTime; }
    std::vector<std::shared_ptr<engine::AudioClip>> dodgeSounds;

protected:
    /// Whether the object's class is, or derives from, the registered class of that name.
    static bool IsKind(const engine::Object& object, const std::string& kind);
    void FileWellKnown(GameComponent& component);

    std::unordered_map<std::type_index, engine::Ref<GameComponent>> singleInstances;
    std::vector<engine::Ref<GameComponent>> singleInstanceOrder;
    std::array<engine::Ref<GameComponent>, static_cast<std::size_t>(WellKnownKind::Count)> wellKnown;
    float stageTime = 0;
    float realPlayTime = 0;

private:
    std::unique_ptr<Feedback> feedback;
    std::unique_ptr<RunScreens> screens;
};

}  // namespace game

#pragma once
#include "core/localization/loc_man.h"
#include "engine/content/asset.h"
#include "engine/scene/object.h"
#include "flow/session/current_run.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class Actor;
class ActorAction;
class ActorEffect;
class FastRandom;
class GameManager;
class PlayerController;
class PlaySession;

/// A consumable the player carries in a run (one at a time): a grenade to throw, a shield, a
/// burst of speed. It holds an effect and/or an action, a number of uses, an active time and a
/// cooldown. The asset is never changed in play: picking one up makes a private copy, which the
/// powerup button (or the pickup itself) activates and which is dropped once its uses are spent.
class Powerup : public engine::Asset, public LocalizedData {
public:
    static void Describe(engine::TypeInfo<Powerup>& type);

    /// A private copy with all its uses, ready to be picked up.
    std::shared_ptr<Powerup> Copy() const;

    /// Binds the copy to the run; activates it at once when `activateOnPickup`.
    void PickedUpBy(GameManager* gmgr, PlaySession* session, Actor* player);
    /// Starts one use; false, spending nothing, on a safe tile or when the action is refused.
    bool Activate();
    /// The carrier's frame: the cooldown and the active time run down.
    void Update(float dt);
    void Stop(bool forceKill);
    void Kill() { Stop(true); }

    bool CanBeActivated() const { return usesRemaining > 0 && !currentlyActive && cooldown <= 0; }
    bool IsActive() const { return currentlyActive; }
    bool IsRelevant() const { return usesRemaining > 0 || currentlyActive; }
    int32_t UsesRemaining() const { return usesRemaining; }
    void SetUsesRemaining(int32_t uses) { usesRemaining = uses; }
    /// The powerup button's fill, 0..1: the active time left, else the cooldown, else the uses.
    float DisplayTimer() const;
    float TimeRemaining() const { return timeRemaining; }
    float EffectDuration() const { return effectDuration; }
    float CooldownRemaining() const { return cooldown; }
    const std::shared_ptr<ActorEffect>& EffectInstance() const { return effectInstance; }
    const std::shared_ptr<ActorAction>& ActionInstance() const { return actionInstance; }
    /// The player's character that carries it, until it is dropped.
    Actor* Player() const;

    const std::string& UniqueTag() const { return uniqueTag; }
    const std::string& UIName() const { return uiName; }
    const std::string& UIDescription() const { return uiDescription; }
    static const std::vector<std::string>& ColumnTitles();
    std::vector<std::string> DataValues() const;

    std::string uiName;
    std::string uiDescription;
    std::string uniqueTag;
    std::string icon;
    std::shared_ptr<engine::AudioClip> activationSound;
    bool activateOnPickup = false;
    int32_t maxUses = 1;
    float defaultDuration = 0;
    bool inheritDuration = false;
    float activationCooldown = 0;
    bool scaleDuration = false;
    bool cool = false;
    std::shared_ptr<ActorAction> actorAction;
    std::shared_ptr<ActorEffect> actorEffect;

private:
    std::string LocTag() const override { return uniqueTag; }
    std::string LocPrefix() const override { return "POWERUP"; }
    std::string OwnName() const override { return uiName; }
    std::string OwnDescription() const override { return uiDescription; }
    void CountActivation() const;

    int32_t usesRemaining = 0;
    bool currentlyActive = false;
    float timeRemaining = 0;
    float effectDuration = 0;
    float cooldown = 0;
    std::shared_ptr<ActorEffect> effectInstance;
    std::shared_ptr<ActorAction> actionInstance;
    engine::Ref<GameManager> GMgr;
    /// The run it was picked up in, beside its carrier: gone with the carrier's scene.
    RunHandle session;
    engine::Ref<Actor> player;
};

/// Every powerup of the game by tag, with the picks that drops, chests, shops and directors use:
/// at random, in a rotation through a list shuffled once, or always one named powerup.
class PowerupIndex : public engine::Asset {
public:
    enum class PickingMode : int32_t { Random = 0, RoundRobin = 1, Specific = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(PickingMode, Random, RoundRobin, Specific)
    static void Describe(engine::TypeInfo<PowerupIndex>& type);
    /// The index of the game's content ("data/powerups"), loaded on first use.
    static PowerupIndex& Instance();

    std::shared_ptr<Powerup> GetPowerup(std::string_view tag);
    /// By `pickingMode`; with `rnd` a random pick draws from it.
    std::shared_ptr<Powerup> GetRandomPowerup(FastRandom* rnd = nullptr);
    /// A "cool" one: drawn from `rnd` when given, else the next in the rotation.
    std::shared_ptr<Powerup> GetRandomCoolPowerup(FastRandom* rnd = nullptr);

    std::vector<std::shared_ptr<Powerup>> powerups;
    PickingMode pickingMode = PickingMode::Random;
    std::string specificPick;

private:
    void BuildMap();
    bool mapBuilt = false;
    std::vector<std::pair<std::string, std::shared_ptr<Powerup>>> map;
    std::vector<std::shared_ptr<Powerup>> allShuffledPowerups, coolShuffledPowerups;
    /// Where the two rotations stand; they run on across stages and runs.
    size_t robin = 0, coolRobin = 0;
};

}  // namespace game

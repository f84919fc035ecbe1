#pragma once
#include "core/data/general_rarity.h"
#include "core/data/gift_item.h"
#include "core/hash_list.h"
#include "engine/physics/collider.h"
#include "flow/manager/game_component.h"
#include "flow/session/current_run.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
class Routine;
}  // namespace engine

namespace game {

class Actor;
class AStageEvent;
class GameManager;
class LevelTile;
class RoomGenerator;
class UserAccount;

/// One goal of a stage event (kill so many, survive, collect): its message, its count, its reward
/// and, for a timed one, the time left. The event that owns it steps it each frame; it leaves
/// `Ongoing` at most once.
class StageObjective : public IUniqueTag {
public:
    enum class State { Ongoing = 0, Success = 1, Fail = 2 };
    StageObjective() = default;
    StageObjective(std::string tag, AStageEvent* owner, std::string message, int32_t quantityMax, bool bonus,
                   float totalTime, std::optional<GiftItem> reward);
    virtual ~StageObjective() = default;

    std::string UniqueTag() const override { return Tag; }

    State CurrentState = State::Ongoing;
    bool IsBonus = false;
    std::string Message;
    /// The event that owns it; it lives and dies with it.
    AStageEvent* Owner = nullptr;
    int Quantity = 0;
    int QuantityMax = 0;
    std::optional<GiftItem> Reward;
    /// The key in its event's objectives ("main", "key", "gate").
    std::string Tag;
    float TimeRemaining = 0;
    /// Seconds; 0 or less for an objective without a time limit.
    float TotalTime = 0;

    /// One frame of `dt` game seconds: the clock runs down and the kind checks its goal. A failed
    /// objective with time left keeps its clock (and its count) running until it reaches 0.
    void Step(float dt);
    /// Wins the objective once, claiming its reward into the account of the event's run.
    void TriggerSuccess();
    void TriggerFailure();

    /// Whether running out of time wins the objective rather than loses it.
    virtual bool SuccessOnTimeout() const { return false; }
    /// The player leaves the stage while the objective's event runs and it is not won: each kind
    /// answers in its own way; the base does nothing.
    virtual void NotifyStageExit() {}

protected:
    virtual void InternalInitialize() {}
    /// The kind's check of its goal, each frame.
    virtual void InternalUpdate() {}
    virtual void OnTimeExpired() {}
};

/// A stage event's reward table entry: a weapon rarity and its weight.
struct RarityRate {
    static void Describe(engine::TypeInfo<RarityRate>& type);
    GeneralRarity Item = GeneralRarity::Common;
    float frequency = 1;
};

/// A small mission placed on one tile of a stage: walking into its trigger launches it, it runs
/// its objectives each frame and finally stops as succeeded or failed; its ending announces the
/// result, pays its rewards once and sets or clears the run's event keys. While it runs the room
/// generator names it as the level's active event. Its run is defined with the event kinds
/// (enemies/events), which know the actors and the level.
class AStageEvent : public GameComponent, public IUniqueTag {
public:
    static void Describe(engine::TypeInfo<AStageEvent>& type);
    bool SingleInstance() const override { return false; }
    std::string UniqueTag() const override { return uniqueTag; }

    /// Placed on its tile while the stage is generated.
    virtual void PostGeneration(GameManager* gmgr, RoomGenerator& gen, LevelTile* tile) {}

    /// Starts the delayed launch: the event begins after its starting delay, unless it runs
    /// already or another event is active.
    void Launch(GameManager* gmgr, LevelTile* originatingTile, engine::Ref<Actor> initiatingPlayer);

    /// Whether the account shows few enough of it, and long enough ago, to see it again.
    bool CheckLimitations(UserAccount& account) const;
    bool HasLimitations() const { return maxShowings > 0 || showDelay > 0; }
    bool IsRewarded() const {
        return dukatReward > 0 || gemReward > 0 || xpReward > 0 || weaponPickReward || applyRewardScaling;
    }
    /// The player leaves the stage while the event is in it: the kind hears of it first; a running
    /// event then tells each objective not yet won, stops (as failed when an objective that counts
    /// has failed) and pays what it still owes, without announcing or waiting.
    void NotifyStageExit();

    bool IsRunning() const { return isRunning; }
    /// Stopping a started event that has not failed sets and clears its success keys.
    void SetIsRunning(bool value);
    bool IsFailed() const { return isFailed; }
    /// Failing a started event sets and clears its failure keys.
    void SetIsFailed(bool value);
    bool HasStarted = false;
    void DelayRewards(float seconds) { rewardDelay = std::max(rewardDelay, seconds); }
    bool RewardDone() const { return rewardDone; }

    /// The objective under that tag, or null.
    StageObjective* FindObjective(const std::string& tag) const;
    /// Adds an objective under its tag, replacing one with the same tag in place.
    template <typename T>
    T& AddObjective(std::shared_ptr<T> objective) {
        T& added = *objective;
        for (auto& existing : Objectives)
            if (existing && existing->Tag == added.Tag) {
                existing = std::move(objective);
                return added;
            }
        Objectives.push_back(std::move(objective));
        return added;
    }

    std::string uniqueTag;
    std::string helperTag;
    bool announce = false;
    std::string locTitle;
    std::string locDescription;
    std::string locFailMessage;
    int32_t dukatReward = 0;
    int32_t gemReward = 0;
    int32_t xpReward = 0;
    bool weaponPickReward = false;
    std::vector<RarityRate> weaponRates;
    bool bonusPerkReward = false;
    bool applyRewardScaling = true;
    std::vector<std::string> keysSetOnSuccess;
    std::vector<std::string> keysClearedOnSuccess;
    std::vector<std::string> keysSetOnFail;
    std::vector<std::string> keysClearedOnFail;
    float startingDelay = 0;
    /// At most this many launches for an account; 0: no limit.
    int32_t maxShowings = 0;
    /// Minutes at least between two launches; 0 or less: no pause.
    float showDelay = -1;
    /// The helpers bound at the last start.
    std::vector<engine::Ref<engine::Component>> myHelpers;

    engine::Ref<RoomGenerator> RoomGen;
    RunHandle Session;
    /// The tile the player stood on when triggering; read only while `RoomGen` lives.
    LevelTile* OriginatingTile = nullptr;
    engine::Ref<Actor> InitiatingPlayer;
    std::vector<std::shared_ptr<StageObjective>> Objectives;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    /// The kind's start: it makes its objectives and starts its runner.
    virtual void InternalLaunch() {}
    /// The kind's per-frame work while the event runs.
    virtual void InternalRunningUpdate() {}
    /// The kind's own answer to the stage being left, whether it runs or not; empty in the base.
    virtual void InternalStageExit() {}
    /// The event's game manager, whole.
    GameManager* GameMgr() const;

    bool isFailed = false;
    bool isRunning = false;
    float rewardDelay = 0;
    bool rewardDone = false;
    engine::Ref<GameManager> gmgr;

private:
    engine::Routine DelayedLaunch(engine::Ref<GameManager> manager, LevelTile* tile,
                                  engine::Ref<Actor> player);
    /// Announces, waits and pays; `wait` allows the announcement and the waits. Runs once.
    engine::Routine Ending(bool wait);
    /// The part of the ending that pays, once.
    void Pay();
    void Finish();
    bool paid = false;
    bool paying = false;
};

/// The trigger volume that launches a stage event when the player walks into it, and the factory
/// that places an event on a tile.
class StageEventTrigger : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<StageEventTrigger>& type);

    /// Puts a trigger (and, with `instantiateEvent`, a copy of the event) on the tile, and tells
    /// the event it was placed. Returns the trigger's object.
    static engine::Ref<engine::Node> CreateOnTile(LevelTile& tile, engine::Ref<AStageEvent> targetEvent,
                                                  engine::Ref<AStageEvent>& generatedEvent,
                                                  bool instantiateEvent, bool autoDestroyTrigger);
    /// A collider entered the volume: the player launches the event.
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Ref<AStageEvent> TargetEvent;
    bool SelfDestructOnTrigger = false;
};

}  // namespace game

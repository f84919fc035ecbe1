// A stage event's life in the level: its trigger, its delayed launch, its per-frame run of the
// objectives, its stop with the run's event keys, and its ending, which pays once.
#include "flow/level/stage_event.h"

#include "account/progress/user_events.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "core/util.h"
#include "enemies/events/event_helper.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/physics/layers.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/feedback/run_screens.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/resumed_run.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <algorithm>

namespace game {

// ---- objectives ----

StageObjective::StageObjective(std::string tag, AStageEvent* owner, std::string message, int32_t quantityMax,
                               bool bonus, float totalTime, std::optional<GiftItem> reward)
    : IsBonus(bonus),
      Message(std::move(message)),
      Owner(owner),
      QuantityMax(quantityMax),
      Reward(std::move(reward)),
      Tag(std::move(tag)),
      TimeRemaining(totalTime),
      TotalTime(totalTime) {
    // This runs while the base class is being constructed, before a derived objective's own
    // members exist, and C++ resolves the call to this class's version even where a derived class
    // overrides it.
    InternalInitialize();
}

void StageObjective::Step(float dt) {
    // A TotalTime of zero or less means no time limit. Once the clock has reached zero this turns
    // false as well, which keeps OnTimeExpired from firing again on later steps.
    const bool timed = TotalTime > 0 && TimeRemaining > 0;
    if (CurrentState == State::Ongoing) {
        if (!timed) {
            InternalUpdate();
            return;
        }
        // Time is taken off before the update, and the step that uses up the clock skips
        // InternalUpdate: with 0.02 left and a dt of 0.03 the result is clamped to 0 and the
        // timeout is settled at once.
        TimeRemaining = std::max(0.0f, TimeRemaining - dt);
        if (TimeRemaining > 0) {
            InternalUpdate();
            return;
        }
        // Success goes through TriggerSuccess so that the reward is claimed. The state is settled
        // before OnTimeExpired, so a handler sees the outcome.
        if (SuccessOnTimeout())
            TriggerSuccess();
        else
            CurrentState = State::Fail;
        OnTimeExpired();
    } else if (CurrentState == State::Fail && timed) {
        // A timed objective that failed early keeps updating and counting down, so OnTimeExpired
        // still comes when its original time is up.
        InternalUpdate();
        TimeRemaining = std::max(0.0f, TimeRemaining - dt);
        if (TimeRemaining <= 0) OnTimeExpired();
    }
}

void StageObjective::TriggerSuccess() {
    // Lets the reward be claimed once at most, and keeps an objective that has already failed from
    // being won afterwards.
    if (CurrentState != State::Ongoing) return;
    CurrentState = State::Success;
    if (!Reward || !Owner) return;
    if (PlaySession* run = Owner->Session.Get(); run && run->Account) Reward->ClaimTo(*run->Account);
}

void StageObjective::TriggerFailure() {
    // A success is final: a later failure does not undo it.
    if (CurrentState == State::Ongoing) CurrentState = State::Fail;
}

void RarityRate::Describe(engine::TypeInfo<RarityRate>& type) {
    type.Field("Item", &RarityRate::Item);
    type.Field("frequency", &RarityRate::frequency);
}

// ---- the event ----

void AStageEvent::Describe(engine::TypeInfo<AStageEvent>& type) {
    type.Field("uniqueTag", &AStageEvent::uniqueTag);
    type.Field("helperTag", &AStageEvent::helperTag);
    type.Field("announce", &AStageEvent::announce);
    type.Field("locTitle", &AStageEvent::locTitle);
    type.Field("locDescription", &AStageEvent::locDescription);
    type.Field("locFailMessage", &AStageEvent::locFailMessage);
    type.Field("dukatReward", &AStageEvent::dukatReward);
    type.Field("gemReward", &AStageEvent::gemReward);
    type.Field("xpReward", &AStageEvent::xpReward);
    type.Field("weaponPickReward", &AStageEvent::weaponPickReward);
    type.Field("weaponRates", &AStageEvent::weaponRates);
    type.Field("bonusPerkReward", &AStageEvent::bonusPerkReward);
    type.Field("applyRewardScaling", &AStageEvent::applyRewardScaling);
    type.Field("keysSetOnSuccess", &AStageEvent::keysSetOnSuccess);
    type.Field("keysClearedOnSuccess", &AStageEvent::keysClearedOnSuccess);
    type.Field("keysSetOnFail", &AStageEvent::keysSetOnFail);
    type.Field("keysClearedOnFail", &AStageEvent::keysClearedOnFail);
    type.Field("startingDelay", &AStageEvent::startingDelay);
    type.Field("maxShowings", &AStageEvent::maxShowings);
    type.Field("showDelay", &AStageEvent::showDelay);
    type.Field("isFailed", &AStageEvent::isFailed);
    type.Field("isRunning", &AStageEvent::isRunning);
    type.Field("rewardDelay", &AStageEvent::rewardDelay);
    type.Field("rewardDone", &AStageEvent::rewardDone);
}

GameManager* AStageEvent::GameMgr() const {
    return gmgr ? gmgr.Get() : nullptr;
}

bool AStageEvent::CheckLimitations(UserAccount& account) const {
    // This reads the account's record and changes nothing; DelayedLaunch writes it. An event
    // without a record has not been counted yet and is allowed.
    const UserLimitedEvent* record = account.GetLimitedEvent(uniqueTag);
    if (!record) return true;
    // Zero means no limit. With maxShowings 3, a record of 2 showings passes and one of 3 is
    // refused.
    if (maxShowings > 0 && record->showings >= maxShowings) {
        engine::LogInfo("GAME EVENT: Max showings reached");
        return false;
    }
    // The delay is in minutes: with showDelay 60, an event shown 45 minutes ago is refused, and
    // one shown exactly 60 minutes ago passes.
    if (showDelay > 0 && (engine::DateTime::UtcNow() - record->lastTimeShown).TotalMinutes() < showDelay) {
        engine::LogInfo("GAME EVENT: Under show delay");
        return false;
    }
    return true;
}

StageObjective* AStageEvent::FindObjective(const std::string& tag) const {
    // The first match wins when tags repeat. The pointer is borrowed: the list's shared pointer
    // owns the objective.
    for (const auto& objective : Objectives)
        if (objective && objective->Tag == tag) return objective.get();
    return nullptr;
}

void AStageEvent::SetIsRunning(bool value) {
    if (isRunning == value) return;
    isRunning = value;
    // The success keys belong to the change from running to stopped, for an event that started and
    // has not failed. A failure must therefore be recorded before the event is stopped, or it
    // would count as a success here.
    if (value || !HasStarted || isFailed) return;
    if (PlaySession* run = Session.Get()) {
        // Keys are set first and cleared second, so a key named in both lists ends up cleared.
        for (const auto& key : keysSetOnSuccess)
            run->SetEventKey(key);
        for (const auto& key : keysClearedOnSuccess)
            run->ClearEventKey(key);
    }
}

void AStageEvent::SetIsFailed(bool value) {
    if (isFailed == value) return;
    // The outcome is fixed once the event stops, because the keys have been written and the reward
    // may be on its way. Setting the value it already has returns earlier and is allowed at any
    // time.
    if (!isRunning)
        Util::Panic(
            "Event failure state changed AFTER the event is complete, this shouldn't be done. If you're a "
            "programmer, fix this, if not, report this.");
    isFailed = value;
    // Taking a failure back writes no keys, and does not remove those the failure wrote.
    if (!value || !HasStarted) return;
    if (PlaySession* run = Session.Get()) {
        for (const auto& key : keysSetOnFail)
            run->SetEventKey(key);
        for (const auto& key : keysClearedOnFail)
            run->ClearEventKey(key);
    }
}

void AStageEvent::Launch(GameManager* manager, LevelTile* originatingTile,
                         engine::Ref<Actor> initiatingPlayer) {
    // Returns before the event has started. The manager is wrapped in a handle because it could go
    // away while the routine waits.
    StartRoutine(DelayedLaunch(engine::Ref<GameManager>(manager), originatingTile, initiatingPlayer));
}

engine::Routine AStageEvent::DelayedLaunch(engine::Ref<GameManager> manager, LevelTile* tile,
                                           engine::Ref<Actor> player) {
    gmgr = manager;
    RoomGen = manager ? manager->Generator() : engine::Ref<RoomGenerator>();
    Session = CurrentRun::Handle(this);
    OriginatingTile = tile;
    InitiatingPlayer = player;
    if (HasLimitations())
        if (PlaySession* run = Session.Get(); run && run->Account) {
            // The first counted launch creates the record. Each half is written only when its
            // limit is in use, so an event with a delay but no maximum leaves showings alone.
            // CheckLimitations reads these values for later stages.
            UserLimitedEvent* record = run->Account->GetLimitedEvent(uniqueTag);
            if (!record) record = &run->Account->LimitedEvents.emplace_back(uniqueTag);
            if (maxShowings > 0) record->showings++;
            if (showDelay > 0) record->lastTimeShown = engine::DateTime::UtcNow();
        }
    // One event at a time: a launch that finds this event running, or another one active in the
    // generator, ends here.
    if (isRunning || (RoomGen && RoomGen->ActiveStageEvent)) co_return;
    const auto cutscene = [this] { return gmgr && gmgr->CutscenePlaying(); };
    while (cutscene())
        co_await engine::NextFrame();
    if (startingDelay > 0)
        co_await engine::Seconds(startingDelay);
    else
        co_await engine::NextFrame();
    // Checked again because a cutscene can begin during the starting delay, and the event should
    // not open over it.
    while (cutscene())
        co_await engine::NextFrame();
    while (gmgr && gmgr->IsInPreStartPhase())
        co_await engine::NextFrame();

    SetIsFailed(false);
    // The flags are set before InternalLaunch, so a kind's own launch code sees a running event
    // and may already fail it; SetIsFailed would panic on one that is not running.
    isRunning = true;
    HasStarted = true;
    SetEnabled(true);
    if (RoomGen) RoomGen->ActiveStageEvent = engine::Ref<AStageEvent>(this);
    Owner().SetActive(true);
    engine::LogInfo("[EVENT] {} starts", Owner().name);
    InternalLaunch();
    if (announce) RunScreens::Of(GMgr).AnnounceEvent(0, locTitle, locDescription, 0, 0, 0, 4);

    // Helpers are collected first and told afterwards, so a helper that changes the manager's list
    // while being told does not disturb the search. They hear of the start after InternalLaunch,
    // when objectives added there already exist.
    myHelpers.clear();
    if (gmgr)
        for (const auto& entry : gmgr->EventHelpers())
            if (auto helper = entry.As<EventHelper>(); helper && helper->helperTag == helperTag)
                myHelpers.push_back(entry);
    for (const auto& entry : myHelpers)
        if (auto helper = entry.As<EventHelper>()) helper->NotifyEventStarted(*this);
}

void AStageEvent::InternalAwake() {
    // A waiting event is disabled until DelayedLaunch enables it. One that has started but no
    // longer runs is over, and is removed instead of waiting for another launch.
    if (isRunning) return;
    SetEnabled(false);
    if (HasStarted) engine::Destroy(engine::Ref<engine::Object>(this));
}

void AStageEvent::InternalUpdate() {
    // Neither the objectives' clocks nor the ending advance before the stage has properly begun.
    if (gmgr && gmgr->IsInPreStartPhase()) return;
    if (isRunning) {
        // Failed objectives are stepped too, because Step still runs down their clock; successful
        // ones are left alone. Each pass holds its own shared pointer, so the objective survives
        // the list growing under it.
        const float dt = engine::Time::Delta();
        // The list can grow while it is stepped (a kind adds its objectives from its runner).
        for (size_t i = 0; i < Objectives.size(); ++i)
            if (auto objective = Objectives[i];
                objective && objective->CurrentState != StageObjective::State::Success)
                objective->Step(dt);
        // Comes after the objectives, so a kind sees their state as of this frame.
        InternalRunningUpdate();
        return;
    }
    // Reached on the first update after isRunning has become false. Disabling comes first so that
    // no further update arrives while the ending waits; an event that was not launched just goes
    // idle.
    SetEnabled(false);
    if (HasStarted) StartRoutine(Ending(true));
}

void AStageEvent::NotifyStageExit() {
    InternalStageExit();
    // With a rewardDelay of 3 seconds and an exit after 1, Ending has set rewardDone but not paid,
    // so the payment is made here. The paid flag then stops Ending from paying again should it
    // resume.
    if (!isRunning) {
        // An ending still waiting (its announcement or its reward delay) pays now, before the
        // stage and its routines are gone.
        if (rewardDone && !paid && !isFailed) Pay();
        return;
    }
    for (size_t i = 0; i < Objectives.size(); ++i)
        if (auto objective = Objectives[i];
            objective && objective->CurrentState != StageObjective::State::Success)
            objective->NotifyStageExit();
    // An objective that counts and has failed by now fails the event; one still undecided does not.
    for (const auto& objective : Objectives)
        if (objective && !objective->IsBonus && objective->CurrentState == StageObjective::State::Fail) {
            // Has to come before SetIsRunning(false), which would otherwise write the success
            // keys, after which a failure could no longer be recorded. One failed objective is
            // enough, and bonus objectives do not count.
            SetIsFailed(true);
            break;
        }
    SetIsRunning(false);
    SetEnabled(false);
    // With wait false no co_await in Ending is reached, so once started it pays and finishes
    // without a pause that the closing stage could cut off.
    StartRoutine(Ending(false));
}

engine::Routine AStageEvent::Ending(bool wait) {
    // The ending can be started from the update or from the stage's exit. The flag is set before
    // the first wait, so whichever comes second leaves at once.
    if (rewardDone) co_return;
    rewardDone = true;
    engine::LogInfo("[EVENT] {} ends, {}", Owner().name, isFailed ? "failed" : "succeeded");
    if (announce && wait) {
        if (isFailed) {
            RunScreens::Of(GMgr).AnnounceEvent(2, "FAILED: " + locTitle, locFailMessage, 0, 0, 0, 3);
        } else {
            // These sums are for the announcement alone. Pay works them out again with the same
            // calls and constants, so a change to one must be made in the other, or the player is
            // shown amounts that differ from those paid.
            int dukats = dukatReward, gems = gemReward, xp = xpReward;
            if (PlaySession* run = Session.Get(); run && applyRewardScaling) {
                dukats = Util::IntRound(Util::CeilPercent(dukats, run->Difficulty.Dukat), 10, true);
                gems = Util::IntRound(Util::CeilPercent(gems, run->Difficulty.Gem), 5, true);
                xp = Util::IntRound(Util::CeilPercent(xp, run->Difficulty.XP), 100, true);
            }
            RunScreens::Of(GMgr).AnnounceEvent(1, "COMPLETED: " + locTitle, "", dukats, gems, xp, 5);
        }
    }
    if (!isFailed) {
        if (wait && rewardDelay > 0) co_await engine::Seconds(rewardDelay);
        // Asked again after the delay, because NotifyStageExit may have paid during it.
        if (!paid) Pay();
        if (weaponPickReward) {
            if (PlaySession* run = Session.Get(); run && gmgr) {
                // The weights are whole numbers, so frequencies are rounded: 2.5 becomes 3, and
                // 0.4 becomes 0.
                RarityWeights rates;
                for (const auto& rate : weaponRates)
                    rates.emplace_back(int(rate.Item), int(std::lround(rate.frequency)));
                gmgr->TriggerWeaponSwitch(*run, rates, true);
            }
            if (wait) co_await engine::Seconds(1);
        }
        if (bonusPerkReward) {
            if (PlaySession* run = Session.Get()) run->AwardPerkPick(1);
            if (wait) co_await engine::Seconds(1);
        }
    }
    // A failed event comes straight here, with no payment, weapon or perk.
    Finish();
}

void AStageEvent::Pay() {
    // Marked before the run is looked up, so an event whose run is gone counts as settled and is
    // not tried again.
    paid = true;
    PlaySession* run = Session.Get();
    if (!run) return;
    int dukats = dukatReward, gems = gemReward, xp = xpReward;
    if (applyRewardScaling) {
        dukats = Util::IntRound(Util::CeilPercent(dukats, run->Difficulty.Dukat), 10, true);
        gems = Util::IntRound(Util::CeilPercent(gems, run->Difficulty.Gem), 5, true);
        xp = Util::IntRound(Util::CeilPercent(xp, run->Difficulty.XP), 100, true);
    }
    if (run->Account && run->Account->Wallet) {
        // The wallet entry is labelled with the node's name, or with the event's tag when the
        // component no longer has an owner.
        const std::string source = OwnerOrNull() ? Owner().name : uniqueTag;
        if (dukats > 0) run->Account->Wallet->AddAmount(Currency::Dukat(), dukats, source);
        if (gems > 0) run->Account->Wallet->AddAmount(Currency::Gem(), gems, source);
        NoteStageReward(*run, dukats, gems);
    }
    // XP needs the run but no account, unlike the currencies above. The completed count goes up
    // even for an event that has no rewards.
    if (xp > 0) run->AwardXP(xp, false);
    run->IncrementObjectiveCompleted();
}

void AStageEvent::Finish() {
    // The slot is cleared only if it still holds this event, so another event's claim is left in
    // place.
    if (RoomGen && RoomGen->ActiveStageEvent.Get() == this) RoomGen->ActiveStageEvent = {};
    engine::Destroy(engine::Ref<engine::Object>(this));
}

ENGINE_REGISTER(AStageEvent, GameComponent);

// ---- the trigger ----

void StageEventTrigger::Describe(engine::TypeInfo<StageEventTrigger>& type) {
    type.Field("TargetEvent", &StageEventTrigger::TargetEvent);
    type.Field("SelfDestructOnTrigger", &StageEventTrigger::SelfDestructOnTrigger);
}

engine::Ref<engine::Node> StageEventTrigger::CreateOnTile(LevelTile& tile,
                                                          engine::Ref<AStageEvent> targetEvent,
                                                          engine::Ref<AStageEvent>& generatedEvent,
                                                          bool instantiateEvent, bool autoDestroyTrigger) {
    // Emptied before the early return, so the caller never keeps an older event after a failed
    // placement.
    generatedEvent = {};
    auto descriptor = tile.TileObject;
    if (!descriptor || !targetEvent) return {};
    engine::Scene& scene = descriptor->Owner().GetScene();
    auto node = scene.CreateNode("StageEvent_" + targetEvent->Owner().name);
    node->layer = engine::PhysicsLayers::NameToLayer("Ignore Raycast");
    // The trigger hangs under the tile's static root, while an event copy goes under the tile's
    // own node. The trigger's node can therefore be destroyed on use without taking the event with
    // it.
    node->SetParent(descriptor->staticRoot ? descriptor->staticRoot : descriptor->GetNode(), false);
    node->SetLocalPosition(glm::vec3(0));
    auto trigger = node->AddComponent<StageEventTrigger>();
    engine::Ref<AStageEvent> event = targetEvent;
    // Without a copy, the trigger refers to the very event it was given, and launching it changes
    // that one.
    if (instantiateEvent) {
        auto copy = engine::CopyNode(targetEvent->Owner(), descriptor->GetNode());
        event = copy ? copy->GetComponentInChildren<AStageEvent>(true) : engine::Ref<AStageEvent>();
    }
    generatedEvent = event;
    trigger->TargetEvent = event;
    trigger->SelfDestructOnTrigger = autoDestroyTrigger;
    auto box = node->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    // One unit shorter than the tile along each axis: a tile of size 10 gets a box of 9, which
    // leaves half a unit on every side, so brushing the tile's edge does not start the event.
    box->SetSize(glm::vec3(tile.Size - 1));
    // Comes last, when the trigger and its links are complete, so the event's PostGeneration can
    // build on them.
    if (event) {
        RoomGenerator* gen = tile.RGen();
        if (gen) event->PostGeneration(gen->Manager().Get(), *gen, &tile);
    }
    return node;
}

void StageEventTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::LogInfo("[EVENT] {} entered {}", other.Owner().name, Owner().name);
    auto registry = GameRegistry::GetInstance();
    // The collider may sit on a child of the character, so the actor is looked for up the
    // hierarchy. Anything but the current player character is ignored, zombies included.
    auto player = other.Owner().GetComponentInParent<Actor>();
    if (!player || !registry || player != registry->PlayerCharacter<Actor>()) return;
    // Returns before the self-destruction below, so a trigger without an event stays in place and
    // logs the error at each entry.
    if (!TargetEvent) {
        engine::LogError("StageEventTrigger without an event assigned! ({})", Owner().name);
        return;
    }
    auto manager = player->Manager();
    // The originating tile is the one the player stands on at this moment, which the event keeps
    // as OriginatingTile.
    TargetEvent->Launch(manager ? manager.Get() : nullptr, player->CurrentTile(), player);
    // Destroys the whole node, the box included, so walking in again cannot launch the event a
    // second time.
    if (SelfDestructOnTrigger) engine::Destroy(engine::Ref<engine::Object>(&Owner()));
}

ENGINE_REGISTER(StageEventTrigger, engine::Component);

}  // namespace game

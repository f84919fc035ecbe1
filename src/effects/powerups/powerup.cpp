/*
 * Carries a powerup copy from pickup through its uses to its release, and finds or picks powerups
 * in a shared index. PickedUpBy binds the copy first, because Activate needs the carrier; Activate
 * starts the effect and action, Update runs the clocks down, and Stop ends both and lets go of the
 * copy once its uses are spent. The index builds its tag map and shuffled lists on the first
 * query, and its picks hand out the shared assets, which need Copy before they are played.
 */
#include "effects/powerups/powerup.h"

#include "account/progress/counters.h"
#include "account/user_account.h"
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "core/fast_random.h"
#include "core/random/util_random.h"
#include "core/text/number_text.h"
#include "core/util.h"
#include "effects/actor_effect.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "services/analytics.h"

#include <algorithm>

namespace game {

void Powerup::Describe(engine::TypeInfo<Powerup>& type) {
    type.Field("uiName", &Powerup::uiName);
    type.Field("uiDescription", &Powerup::uiDescription);
    type.Field("uniqueTag", &Powerup::uniqueTag).Required();
    type.Field("icon", &Powerup::icon);
    type.Field("activationSound", &Powerup::activationSound);
    type.Field("activateOnPickup", &Powerup::activateOnPickup);
    type.Field("maxUses", &Powerup::maxUses);
    type.Field("defaultDuration", &Powerup::defaultDuration);
    type.Field("inheritDuration", &Powerup::inheritDuration);
    type.Field("activationCooldown", &Powerup::activationCooldown);
    type.Field("scaleDuration", &Powerup::scaleDuration);
    type.Field("cool", &Powerup::cool);
    type.Field("actorAction", &Powerup::actorAction);
    type.Field("actorEffect", &Powerup::actorEffect);
}

std::shared_ptr<Powerup> Powerup::Copy() const {
    auto copy = std::static_pointer_cast<Powerup>(Clone());
    copy->usesRemaining = maxUses;
    return copy;
}

Actor* Powerup::Player() const {
    return player.Get();
}

void Powerup::PickedUpBy(GameManager* gmgr, PlaySession* runSession, Actor* carrier) {
    GMgr = gmgr;
    // The handle is tied to the carrier, or to the manager when there is no carrier; without a
    // session it stays empty.
    session = runSession
                  ? CurrentRun::Handle(*runSession, carrier ? static_cast<const engine::Object*>(carrier)
                                                            : static_cast<const engine::Object*>(gmgr))
                  : RunHandle();
    player = carrier;
    // The three handles above must be set by now, since Activate returns false without a player.
    // The use is reported only after a successful activation, so usesRemaining is already lowered:
    // a single-use powerup reports 0.
    if (activateOnPickup && Activate() && session) {
        const auto* holder = dynamic_cast<const PlayerController*>(carrier);
        AnalyticsManager::EV_PowerupUse(gmgr, *session.Get(), uniqueTag,
                                        holder ? holder->PowerupSource : std::string(), usesRemaining);
    }
}

// Neither the remaining uses nor the cooldown are tested here; CanBeActivated answers for those.
bool Powerup::Activate() {
    Actor* carrier = player.Get();
    if (!carrier || carrier->IsOnSafeTile()) return false;
    currentlyActive = true;
    const float boost = carrier->CurrentStats ? carrier->CurrentStats->powerupPowerBoost : 1;
    float duration = 0;
    // An inherited duration stays 0 here and is worked out once the instances exist. Otherwise a
    // defaultDuration of 4 with a boost of 1.5 gives 6 when scaleDuration is set, and 4 when it is
    // not.
    if (!inheritDuration) duration = scaleDuration ? defaultDuration * boost : defaultDuration;
    effectInstance = nullptr;
    if (actorEffect)
        effectInstance = carrier->ApplyEffect(actorEffect, inheritDuration ? 0 : duration, true, carrier,
                                              glm::vec3(0), 1, boost);
    actionInstance = nullptr;
    if (actorAction) {
        actionInstance = carrier->PerformAction(actorAction, true, false, false, false, boost);
        // Only an action can refuse the use. A powerup with just an effect counts as active
        // whatever ApplyEffect returned.
        currentlyActive = actionInstance != nullptr;
    }
    if (inheritDuration) {
        // A missing part counts as 1 second, which also acts as a floor: an effect of 3 s alone
        // gives 3, but an action of 0.7 s alone gives 1. The boost is applied after the longer one
        // is chosen.
        const float effectTime = effectInstance ? effectInstance->Duration : 1;
        const float actionTime = actionInstance ? actionInstance->Duration : 1;
        duration = std::max(effectTime, actionTime);
        if (scaleDuration) duration *= boost;
    }
    effectDuration = duration;
    if (!currentlyActive) {
        // A refused action spends no use, and its effect copy must not run on for free.
        if (effectInstance && effectInstance->IsActive) effectInstance->CancelEffect();
        effectInstance = nullptr;
        return false;
    }
    timeRemaining = duration;
    // The cooldown starts with the activation, not with its end, so both clocks run together: 10 s
    // of cooldown on a 4 s powerup leaves about 6 s to wait afterwards.
    cooldown = activationCooldown;
    --usesRemaining;
    CountActivation();
    return true;
}

// Adds one to the account's counter for this tag, under the run's own prefix. A run without an
// account counts nothing.
void Powerup::CountActivation() const {
    PlaySession* run = session.Get();
    if (!run || !run->Account) return;
    run->Account->Counters().IncrementIntCounter(run->CounterActions + "powerupActivate." + uniqueTag, 1);
}

void Powerup::Update(float dt) {
    // The cooldown runs whether or not the powerup is active, and may end slightly below 0, which
    // is why CanBeActivated tests for <= 0.
    if (cooldown > 0) cooldown -= dt;
    if (!currentlyActive) return;
    timeRemaining -= dt;
    // A duration of 0 ends on the first update with a positive dt after the activation.
    if (timeRemaining <= 0) Stop(false);
}

void Powerup::Stop(bool forceKill) {
    timeRemaining = 0;
    currentlyActive = false;
    if (effectInstance) {
        // An effect or action that has already ended by itself is only released, not ended a
        // second time.
        if (effectInstance->IsActive) effectInstance->CancelEffect();
        effectInstance = nullptr;
    }
    if (actionInstance) {
        if (actionInstance->IsActive) actionInstance->Interrupt();
        actionInstance = nullptr;
    }
    // With uses left, the copy keeps its carrier and session so that it can be activated again;
    // forceKill drops it regardless.
    if (usesRemaining > 0 && !forceKill) return;
    // The carrier lets go of its copy, which is this one: it stays alive to the end of the stop.
    std::shared_ptr<Powerup> keepAlive;
    // The carrier is told to drop its powerup only while it still holds this very copy. If another
    // one has taken its place, that one must not be killed.
    if (auto* carrier = dynamic_cast<PlayerController*>(player.Get());
        carrier && carrier->CurrentPowerup.get() == this) {
        keepAlive = carrier->CurrentPowerup;
        carrier->KillPowerup();
    }
    GMgr = nullptr;
    session = {};
    player = nullptr;
}

// For example, 3 s left of 4 shows 0.75, a cooldown of 2 out of 10 shows 0.2, and 2 of 3 uses show
// about 0.67. An idle powerup with an activationCooldown does not get as far as the uses, so it
// shows about 0 when ready.
float Powerup::DisplayTimer() const {
    if (currentlyActive && effectDuration > 0) return timeRemaining / effectDuration;
    if (!currentlyActive && activationCooldown > 0) return cooldown / activationCooldown;
    if (maxUses < 2) return 1;
    return static_cast<float>(usesRemaining) / static_cast<float>(maxUses);
}

const std::vector<std::string>& Powerup::ColumnTitles() {
    static const std::vector<std::string> titles{"Name", "Effects", "Actions", "Duration",
                                                 "How many per pickup"};
    return titles;
}

// The values must stay in the order of ColumnTitles, since nothing but position links the two.
std::vector<std::string> Powerup::DataValues() const {
    return {uiName, actorEffect ? actorEffect->Info() : std::string(),
            actorAction ? actorAction->Info() : std::string(), numtext::Float(defaultDuration),
            std::to_string(maxUses)};
}

void PowerupIndex::Describe(engine::TypeInfo<PowerupIndex>& type) {
    type.Field("powerups", &PowerupIndex::powerups);
    type.Field("pickingMode", &PowerupIndex::pickingMode);
    type.Field("specificPick", &PowerupIndex::specificPick);
}

namespace {
constexpr const char* PowerupsFile = "data/powerups";
// Read by the start and the check, before any run needs it.
[[maybe_unused]] const bool kReadPowerups = engine::FixedContent::Add<PowerupIndex>(PowerupsFile);
}  // namespace

PowerupIndex& PowerupIndex::Instance() {
    struct Slot {
        std::shared_ptr<PowerupIndex> index;
    };
    Slot& slot = engine::AppStatic<Slot>();
    if (!slot.index) slot.index = engine::Content::Load<PowerupIndex>(PowerupsFile);
    return *slot.index;
}

void PowerupIndex::BuildMap() {
    mapBuilt = true;
    for (const auto& powerup : powerups) {
        // Empty entries stay out of the map and both rotations, but they remain in the powerups
        // list that random picks draw from, so such a pick can be null.
        if (!powerup) continue;
        const bool taken =
            std::ranges::any_of(map, [&](const auto& entry) { return entry.first == powerup->uniqueTag; });
        // A lookup returns the first match, so a second powerup with the same tag could never be
        // found; the content is rejected instead.
        if (taken) throw engine::KeyError("Two powerups are tagged '" + powerup->uniqueTag + "'");
        map.emplace_back(powerup->uniqueTag, powerup);
        allShuffledPowerups.push_back(powerup);
        if (powerup->cool) coolShuffledPowerups.push_back(powerup);
    }
    // Only the rotation lists are shuffled; powerups and map keep the content's order.
    Util::Shuffle(allShuffledPowerups);
    Util::Shuffle(coolShuffledPowerups);
}

std::shared_ptr<Powerup> PowerupIndex::GetPowerup(std::string_view tag) {
    if (!mapBuilt) BuildMap();
    for (const auto& [key, powerup] : map)
        if (key == tag) return powerup;
    return nullptr;
}

std::shared_ptr<Powerup> PowerupIndex::GetRandomPowerup(FastRandom* rnd) {
    if (!mapBuilt) BuildMap();
    // An unknown specificPick gives null, while an empty one falls through to a random pick.
    // Neither this mode nor the rotation draws from rnd.
    if (pickingMode == PickingMode::Specific && !specificPick.empty()) return GetPowerup(specificPick);
    if (pickingMode == PickingMode::RoundRobin) {
        if (allShuffledPowerups.empty()) throw engine::IndexError("No powerups to rotate through");
        const auto& picked = allShuffledPowerups[robin];
        // With three powerups the index runs 0, 1, 2, 0. The check above keeps the modulo from
        // dividing by zero.
        robin = (robin + 1) % allShuffledPowerups.size();
        return picked;
    }
    if (rnd) return rnd->Pick(powerups);
    return Util::PickAtRandom(powerups);
}

// This pick ignores pickingMode, and a draw from rnd leaves the rotation where it stands.
std::shared_ptr<Powerup> PowerupIndex::GetRandomCoolPowerup(FastRandom* rnd) {
    if (!mapBuilt) BuildMap();
    if (rnd) return rnd->Pick(coolShuffledPowerups);
    if (coolShuffledPowerups.empty()) throw engine::IndexError("No cool powerups to rotate through");
    const auto& picked = coolShuffledPowerups[coolRobin];
    coolRobin = (coolRobin + 1) % coolShuffledPowerups.size();
    return picked;
}

ENGINE_REGISTER(Powerup, engine::Asset);
ENGINE_REGISTER(PowerupIndex, engine::Asset);

}  // namespace game

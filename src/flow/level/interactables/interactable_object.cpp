/*
 * Turns standing at an object into a use of it, and carries out that use for healing cabinets and
 * gates. ContributeConfirm raises the fill and renews userCooldown, while InternalUpdate counts
 * the cooldown down and abandons the use once contributions stop. A full fill ends the interaction
 * and goes through OnActivate to the kind's InternalActivate. A cabinet heals there at once, or
 * moves from adOffered to adPending and then either heals or closes ready for another try.
 */
#include "flow/level/interactables/interactable_object.h"
#include "flow/feedback/feedback.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/localization/loc_man.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"
#include "services/outside_services.h"

#include <cmath>

namespace game {

ENGINE_REGISTER(InteractableObject, WorldComponent);
ENGINE_REGISTER(HealingTerminal, InteractableObject);
ENGINE_REGISTER(InteractiveGate, InteractableObject);

void InteractableObject::Describe(engine::TypeInfo<InteractableObject>& type) {
    using T = InteractableObject;
    type.Field("uniqueTag", &T::uniqueTag);
    type.Field("uiName", &T::uiName);
    type.Field("useVerb", &T::useVerb).TextKey();
    type.Field("useIcon", &T::useIcon);
    type.Field("adsIcon", &T::adsIcon);
    type.Field("vipIcon", &T::vipIcon);
    type.Field("useConfirmTime", &T::useConfirmTime);
    type.Field("reusable", &T::reusable);
    type.Field("omnidirectional", &T::omnidirectional);
    type.Field("attackPriority", &T::attackPriority);
    type.Field("popupMarker", &T::popupMarker);
    type.Field("mainOutline", &T::mainOutline);
    type.Field("forwardMarker", &T::forwardMarker);
    type.Field("watchAdToUse", &T::watchAdToUse);
}

// Both parts are needed: a completed use sets the cooldown to 0 but leaves currentUser in place.
bool InteractableObject::IsBeingUsed() const {
    return userCooldown > 0 && currentUser;
}

glm::vec3 InteractableObject::WorldSpaceForward() const {
    return forwardMarker ? forwardMarker->Forward() : Owner().Forward();
}

glm::vec3 InteractableObject::MarkerPosition() const {
    return popupMarker ? popupMarker->WorldPosition() : Owner().WorldPosition();
}

void InteractableObject::PlayAt(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip || !GMgr) return;
    GMgr->View().Play(clip, MarkerPosition(), 1);
}

void InteractableObject::SetOutline(bool on) {
    // ContributeConfirm calls this every frame, so the renderers are touched only when the state
    // changes.
    if (outlineOn == on) return;
    outlineOn = on;
    for (auto& renderer : mainOutline)
        if (renderer) renderer->outline.enabled = on;
}

void InteractableObject::OnInteractionStart(PlayerController& player) {
    player.isInteracting = true;
}

// The player may be null, as an abandoned use can outlast its user. Overrides call this base
// version so that isInteracting is cleared.
void InteractableObject::OnInteractionStop(PlayerController* player, bool) {
    if (player) player->isInteracting = false;
}

glm::vec3 InteractableObject::PositionOf(const PlayerController& player) {
    return player.Owner().WorldPosition();
}

std::string InteractableObject::UseText() const {
    return LocMan::Get(useVerb);
}

// Without resetFill a full fill stays, and ContributeConfirm keeps turning the same player away
// from an object that is not reusable.
void InteractableObject::ResetInteractability(bool resetFill) {
    HasBeenActivated = false;
    if (resetFill) confirmFill = 0;
}

void InteractableObject::ContributeConfirm(PlayerController& player) {
    // Returning here leaves userCooldown unrenewed, so a use already under way runs out in
    // InternalUpdate. Passing true for attempted lets the object tell the player why it refuses.
    if ((HasBeenActivated && !reusable) || !CanCurrentlyBeUsed(player, true)) {
        SetOutline(false);
        return;
    }
    // Progress is not shared: a second player starts from 0 even if the first had reached 0.6.
    if (currentUser && currentUser.Get() != &player) confirmFill = 0;
    currentUser = engine::Ref<PlayerController>(&player);
    if (confirmFill >= 1 && !reusable) return;
    // An empty fill marks the start of a use, so the pop-up and the start handler are not repeated
    // as the fill grows.
    if (confirmFill <= 0) {
        Feedback::Of(GMgr).ShowInteraction(*this);
        try {
            OnInteractionStart(player);
        } catch (const std::exception& error) {
            engine::LogError("Interactable failed in OnInteractionStart: {}\n{}", error.what(), uniqueTag);
        }
    }
    // Two ticks of grace: a single update without a contribution takes this to 1 and the use goes
    // on, a second takes it to 0 and ends it.
    userCooldown = 2;
    // The fill runs from 0 to 1 over useConfirmTime seconds: at 60 frames a second, a time of 0.5
    // takes about 30 frames.
    confirmFill += engine::Time::Delta() / useConfirmTime;
    if (confirmFill < 1) {
        SetOutline(true);
        return;
    }
    SetOutline(false);
    Feedback::Of(GMgr).HideInteraction(true);
    // Marked before OnActivate, because the activation may itself call ResetInteractability; set
    // afterwards, this would undo that reset.
    HasBeenActivated = true;
    // With the cooldown at 0, InternalUpdate does not take the finished use for an abandoned one
    // and send a second stop.
    userCooldown = 0;
    try {
        OnInteractionStop(&player, true);
    } catch (const std::exception& error) {
        engine::LogError("Interactable failed in OnInteractionStop: {}\n{}", error.what(), uniqueTag);
    }
    // Reached even when the stop handler threw, so a failure there does not cost the player the
    // use.
    OnActivate(player);
}

// The count follows the activation, not its outcome: a cabinet opened for an advertisement is
// counted even if the player then declines. A uniqueTag of "barn" raises the counter ending in
// "interactable.barn".
void InteractableObject::OnActivate(PlayerController& player) {
    InternalActivate(player);
    if (PlaySession* session = player.Session(); session && Account::IsAccountInitialized())
        Account::MyAccount().Counters().IncrementIntCounter(
            session->CounterActions + "interactable." + uniqueTag, 1);
}

void InteractableObject::InternalUpdate() {
    WorldComponent::InternalUpdate();
    if (userCooldown <= 0) return;
    if (--userCooldown > 0) return;
    // The use was abandoned.
    Feedback::Of(GMgr).HideInteraction(false);
    try {
        // The stop handler runs before currentUser is cleared, since it needs the player to
        // release.
        OnInteractionStop(currentUser.Get(), false);
    } catch (const std::exception& error) {
        engine::LogError("Interactable faled in OnInteractionStop: {}\n{}", error.what(), uniqueTag);
    }
    confirmFill = 0;
    currentUser = {};
    SetOutline(false);
}

void HealingTerminal::Describe(engine::TypeInfo<HealingTerminal>& type) {
    using T = HealingTerminal;
    type.Field("healingPercentage", &T::healingPercentage);
    type.Field("objDefault", &T::objDefault);
    type.Field("objAds", &T::objAds);
    type.Field("interactableSliders", &T::interactableSliders);
    type.Field("spendableProps", &T::spendableProps);
    type.Field("leaveOpenWhenSpent", &T::leaveOpenWhenSpent);
    type.Field("approachIndicators", &T::approachIndicators);
    type.Field("openSound", &T::openSound);
    type.Field("closeSound", &T::closeSound);
    type.Field("healingSound", &T::healingSound);
    type.Field("spendSound", &T::spendSound);
}

void HealingTerminal::SetWatchAdToUse(bool active) {
    watchAdToUse = active;
    // The two looks are swapped only when both nodes exist; the flag changes either way.
    if (objDefault && objAds) {
        objDefault->SetActive(!active);
        objAds->SetActive(active);
    }
}

void HealingTerminal::OnInteractionStart(PlayerController& player) {
    InteractableObject::OnInteractionStart(player);
    for (auto& slider : interactableSliders)
        if (slider) slider->TransitionToTweened("Open", slider->period);
    PlayAt(openSound);
    if (healingSound && GMgr) healingSource = GMgr->View().Play(healingSound, MarkerPosition(), 1);
}

void HealingTerminal::OnInteractionStop(PlayerController* player, bool completed) {
    InteractableObject::OnInteractionStop(player, completed);
    // The healing sound belongs to the filling, so it is cut whether the use was completed or
    // abandoned.
    if (healingSource && healingSource->IsPlaying()) healingSource->Stop();
    healingSource = {};
    // An abandoned use closes the doors whatever leaveOpenWhenSpent says; that flag matters only
    // for a completed one.
    if (!completed || !leaveOpenWhenSpent) {
        PlayAt(closeSound);
        for (auto& slider : interactableSliders)
            if (slider) slider->TransitionToTweened("Closed", slider->period);
    }
    if (completed)
        for (auto& slider : approachIndicators)
            if (slider) slider->TransitionToTweened("Locked", slider->period);
}

void HealingTerminal::InternalActivate(PlayerController& player) {
    currentPlayer = engine::Ref<PlayerController>(&player);
    engine::LogInfo("watchAdToUse {}", watchAdToUse);
    if (!watchAdToUse) {
        HealPlayer();
        return;
    }
    // Set before the question is asked, because OnWatchAd does nothing without it, and it is
    // called right here when no overlay opens.
    adOffered = true;
    offerRun = CurrentRun::Handle(this);
    auto manager = Manager();
    if (!manager || !manager->OpenPopUpHealing(*this)) OnWatchAd();
}

void HealingTerminal::HealPlayer() {
    PlayAt(spendSound);
    if (currentPlayer) {
        // The share is in percent and halves round to even in the default rounding mode: 30
        // percent of 150 heals 45, and 30 percent of 75 is 22.5 and heals 22. If the player is
        // gone, the props are still spent.
        double heal = healingPercentage * currentPlayer->MaxHealth() * 0.01;
        currentPlayer->Heal(static_cast<int32_t>(std::nearbyint(heal)), true, true);
    }
    for (auto& prop : spendableProps)
        if (prop) prop->SetActive(false);
}

void HealingTerminal::OnWatchAd() {
    if (!adOffered || adPending) return;
    // The run in which the cabinet was opened is over, so no advertisement is asked for. adOffered
    // is still set here, which DeclineAd needs to close the cabinet.
    if (!offerRun) {
        DeclineAd();
        return;
    }
    // Both flags change before the request, so an answer that comes within the call finds
    // adPending set and can clear it. KeepsReach stays true across the change.
    adOffered = false;
    adPending = true;
    engine::Ref<HealingTerminal> self(this);
    auto answered = [self](AdShowResult result) {
        // The answer may come after the cabinet is gone, hence the reference checked here instead
        // of a captured this.
        if (!self) return;
        self->adPending = false;
        PlaySession* run = self->offerRun.Get();
        // A watched advertisement heals only while the run it was offered in still exists; in
        // every other case the cabinet closes unused.
        if (result == AdShowResult::Completed && run) {
            self->HealPlayer();
            run->RewardedWatched();
            return;
        }
        self->CloseUnused();
    };
    AdManager::Instance().ShowRewardedAd(answered, "healing_cabinet");
}

void HealingTerminal::DeclineAd() {
    // Once the advertisement has been asked for, its answer decides, and declining has no effect.
    if (!adOffered || adPending) return;
    adOffered = false;
    CloseUnused();
}

void HealingTerminal::CloseUnused() {
    // The fill is cleared too, since completing the use left it full and the same player could not
    // start again.
    ResetInteractability(true);
    for (auto& slider : interactableSliders)
        if (slider) slider->TransitionToTweened("Closed", slider->period);
}

void InteractiveGate::Describe(engine::TypeInfo<InteractiveGate>& type) {
    using T = InteractiveGate;
    type.Field("slidersToOpen", &T::slidersToOpen);
    type.Field("collidersToDisable", &T::collidersToDisable);
    type.Field("requiredItem", &T::requiredItem);
    type.Field("requiredCount", &T::requiredCount);
    type.Field("failMessage", &T::failMessage).TextKey();
}

bool InteractiveGate::CanCurrentlyBeUsed(PlayerController& player, bool attempted) {
    // A gate with no item named, or a count of 0 or less, opens for everyone.
    if (requiredItem.empty() || requiredCount <= 0) return true;
    bool has = player.HasQuestItem(requiredItem, requiredCount);
    // A mere query, with attempted false, gets its answer without a message.
    if (has || !attempted) return has;
    PlaySession* session = player.Session();
    float now = session ? session->RealPlaySessionTime() : 0;
    // The question comes every frame the player stands there, so the refusal is shown at most once
    // in two seconds: after one at 10, the next comes later than 12. The very low starting value
    // of lastAttempt lets the first one through.
    if (now > lastAttempt + 2) {
        lastAttempt = now;
        if (GMgr)
            GMgr->View().ShowPopup(PopupKind::ErrorMessage, Owner().WorldPosition(),
                                   LocMan::Get(failMessage));
    }
    return false;
}

// The key items are not taken from the player here. The colliders go off in the same call that
// starts the sliders, so the way is free before they arrive, and the event comes last.
void InteractiveGate::InternalActivate(PlayerController&) {
    for (auto& slider : slidersToOpen)
        if (slider) slider->TransitionTo("Open");
    for (auto& collider : collidersToDisable)
        if (collider) collider->SetEnabled(false);
    if (gateOpenedEvent) gateOpenedEvent();
}

}  // namespace game

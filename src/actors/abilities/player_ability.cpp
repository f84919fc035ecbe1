/*
 * Carries an ability of the player's character from its start, through the cusps of its animation,
 * to one clean-up shared by completion and interruption. Starting it marks the performer as busy,
 * sets its weapon aside and turns it; each cusp then calls the virtual `PerformAbility`, where
 * derived abilities do their work. The `cleanedUp` flag, reset at each start, lets the clean-up
 * run once per use. Static helpers for facing, effects and visuals serve the derived abilities,
 * and `Later` puts off work that may outlive the ability. The plain dash builds on this and lends
 * its push and visual to other dashes.
 */
#include "actors/abilities/player_ability.h"

#include "actors/core/actor.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/physics/layers.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_manager.h"
#include "player/player_controller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {

/// How long a dash's visual copy stays.
constexpr float VisualSeconds = 3;

}  // namespace

void PlayerAbility::Describe(engine::TypeInfo<PlayerAbility>& type) {
    type.Field("tutoName", &PlayerAbility::tutoName);
    type.Field("cooldown", &PlayerAbility::cooldown);
    type.Field("showPreciseArea", &PlayerAbility::showPreciseArea);
    type.Field("useWhenNoZombie", &PlayerAbility::useWhenNoZombie);
    type.Field("switchBackWeapon", &PlayerAbility::switchBackWeapon);
    type.Field("abilityCharge", &PlayerAbility::abilityCharge);
    type.Field("icon", &PlayerAbility::icon);
    type.Field("bgdColor", &PlayerAbility::bgdColor);
    type.Field("postProcessProfile", &PlayerAbility::postProcessProfile);
}

// Measures yaw from +Z towards +X and brings it into 0 to 360 degrees: (1, 0, 0) gives 90, and
// (-1, 0, 0) gives -90, hence 270. The factor 57.29578 turns radians into degrees. Height is
// ignored, so a vertical direction counts as zero.
void PlayerAbility::FaceYaw(Actor& performer, glm::vec3 direction) {
    float yaw = 0;
    if (direction.x != 0 || direction.z != 0) yaw = std::atan2(direction.x, direction.z) * 57.29578f;
    if (yaw < 0) yaw += 360;
    performer.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

// Both lists are emptied first, so earlier contents are lost. Effects without a capability are
// skipped, and any target other than `Zombie` lands in `self`, including values added to the enum
// later.
void PlayerAbility::SplitAbilityEffects(const Actor& performer,
                                        std::vector<EffectCapability<IAE_AbilityEffect>>& enemy,
                                        std::vector<EffectCapability<IAE_AbilityEffect>>& self) {
    enemy.clear();
    self.clear();
    for (const auto& effect : performer.AbilityEffects()) {
        if (!effect.capability) continue;
        if (effect->Target() == IAE_AbilityEffect::EffectTarget::Zombie)
            enemy.push_back(effect);
        else
            self.push_back(effect);
    }
}

// `abilityDirection` has to be set before this runs. Without a performer it returns false and
// changes nothing. Resetting `cleanedUp` here matters for a second use: left true, it would make
// `CleanUp` return early and the performer would stay marked as performing.
bool PlayerAbility::InternalPerform(float) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    cleanedUp = false;
    performer->IsPerformingAbility = true;
    performer->SwitchBackWeapon(switchBackWeapon);
    FaceYaw(*performer, performer->abilityDirection);
    return true;
}

// An animation with two cusps performs the ability twice; `BackDash` counts on this.
void PlayerAbility::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    PerformAbility();
}

void PlayerAbility::PerformAbility() {
    // The manager gets its own copy of the profile, not a pointer into the ability. `CleanUp`
    // tests `UseCustomTiming` in the same way, so that a look applied here is also taken off
    // there.
    if (postProcessProfile && !UseCustomTiming && GMgr)
        GMgr->ApplyProcessProfile(std::make_shared<engine::PostProfile>(*postProcessProfile));
}

engine::Ref<engine::Node> PlayerAbility::PlaceVisual(const std::shared_ptr<engine::Template>& visual,
                                                     glm::vec3 at, glm::vec3 along, float seconds) {
    if (!visual) return {};
    auto copy = engine::Instantiate(*visual);
    copy->SetWorldPosition(at);
    // Flattened before the length test, so a vertical direction counts as none and the copy keeps
    // its own rotation; normalising a zero vector would give NaN.
    along.y = 0;
    if (glm::length(along) > 1e-5f)
        copy->SetWorldRotation(glm::quatLookAtLH(glm::normalize(along), glm::vec3(0, 1, 0)));
    for (const auto& particles : copy->GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->Play();
    if (seconds >= 0) engine::Destroy(copy, seconds);
    return copy;
}

// The call holds the copy, not its performer: the copy forgets the performer when it ends, and
// the work reads it then.
void PlayerAbility::Later(float seconds, std::function<void(PlayerAbility&)> work) {
    auto self = std::static_pointer_cast<PlayerAbility>(shared_from_this());
    if (seconds <= 0) {
        work(*self);
        return;
    }
    auto sequence = engine::Tweens::NewSequence();
    sequence->AppendInterval(seconds);
    sequence->AppendCallback([self, work = std::move(work)] { work(*self); });
    sequence->SetUnscaled();
}

void PlayerAbility::CleanUp() {
    if (cleanedUp) return;
    cleanedUp = true;
    // The performer may be gone by now; the profile below is still taken off.
    if (Actor* performer = Performer.Get()) {
        performer->IsPerformingAbility = false;
        performer->SwitchBackWeapon(false);
    }
    if (!UseCustomTiming && GMgr) GMgr->ApplyProcessProfile(nullptr);
}

void PlayerAbility::InternalComplete() {
    CleanUp();
}

// An interrupted ability ends as a completed one does: otherwise the character keeps its ability
// flags and cannot turn, aim or reload until another ability completes.
void PlayerAbility::InternalInterrupt() {
    CleanUp();
}

void Dash::Describe(engine::TypeInfo<Dash>& type) {
    type.Field("vfxHeightPos", &Dash::vfxHeightPos);
    type.Field("dashItensity", &Dash::dashItensity);
}

// The direction is not normalised, so its length scales the push: (0.6, 0, 0.8) at an intensity of
// 40 gives (24, 0, 32). Height is left out.
void Dash::DashPush(Actor& performer, float intensity, float duration) {
    const glm::vec3 direction = performer.abilityDirection;
    performer.ApplySlidingForce({direction.x * intensity, 0, direction.z * intensity});
    // Through the crowd for the length of the dash.
    const int passing = engine::PhysicsLayers::Table().IndexOf("IgnoreCollision");
    // A negative index means that the table has no such layer; the performer then keeps its
    // present one.
    if (passing >= 0) performer.Owner().layer = passing;
    performer.ChangeTempLayer("ActorLayer", duration);
}

void Dash::DashVisual(Actor& performer, float height) {
    auto* player = dynamic_cast<PlayerController*>(&performer);
    if (!player) return;
    // Gone once its particles have settled, so that a run of dashes leaves no copies behind.
    PlaceVisual(player->abilityVFX, performer.Owner().WorldPosition() + glm::vec3(0, height, 0),
                performer.abilityDirection, VisualSeconds);
}

void Dash::PerformAbility() {
    Actor* performer = Performer.Get();
    if (!performer) return;
    DashPush(*performer, dashItensity, Duration);
    DashVisual(*performer, vfxHeightPos);
}

ENGINE_REGISTER(PlayerAbility, ActorAction);
ENGINE_REGISTER(Dash, PlayerAbility);

}  // namespace game

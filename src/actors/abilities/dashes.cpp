// The dashes beyond the plain one: the decoy dash, the back dash with its burst of area boxes,
// and the offensive dashes that cut through the crowd.
#include "actors/abilities/dashes.h"

#include "actors/abilities/collider_checker.h"
#include "actors/abilities/taunt_dummy_actor.h"
#include "enemies/crowd_control.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_registry.h"
#include "player/player_controller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

namespace {

/// The decoy's lifetime when the content gives none.
constexpr float DefaultDecoySeconds = 3;
/// The decoy stands just above the ground.
constexpr float DecoyHeight = 0.05f;
/// How long a back dash's area box hurts what enters it.
constexpr float AreaBoxSeconds = 0.2f;
/// How long a back dash's visuals and the slash's copies stay.
constexpr float BackDashVisualSeconds = 2;
constexpr float SlashVisualSeconds = 3;
/// The slash comes this long before the dash's end.
constexpr float SlashLead = 0.7f;
/// The controller's radius from the slash on, until the crowd's dash gives the old one back.
constexpr float SlashControllerRadius = 0.3f;

// Drops the height without normalising, so the result can be shorter than the input; a vector
// straight up or down becomes zero, a case `Shoot` allows for.
glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

// A positive angle swings +Z towards +X, the same sense as the yaw in `FaceYaw`: 30 degrees turn
// (0, 0, -1) into about (-0.5, 0, -0.87).
glm::vec3 TurnedAboutUp(glm::vec3 v, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

}  // namespace

void DecoyDash::Describe(engine::TypeInfo<DecoyDash>& type) {
    type.Field("tauntTargetTemplate", &DecoyDash::tauntTargetTemplate).Required();
    type.Field("tauntEffect", &DecoyDash::tauntEffect);
    type.Field("damage", &DecoyDash::damage);
    type.Field("tauntRadius", &DecoyDash::tauntRadius);
    type.Field("damageRadius", &DecoyDash::damageRadius);
    type.Field("pushForce", &DecoyDash::pushForce);
    type.Field("maxActors", &DecoyDash::maxActors);
    type.Field("duration", &DecoyDash::duration).Required();
    type.Field("allowOnBosses", &DecoyDash::allowOnBosses);
}

// Dashes as a plain `Dash` does, then leaves an armed decoy and taunts the enemies around. The
// decoy is armed before the crowd hears of it, and `lasting` goes to both, so the taunt and its
// target get the same lifetime: 3 s each when there is no `duration`. Without a template nothing
// happens at all, not even the push.
void DecoyDash::PerformAbility() {
    Actor* performer = Performer.Get();
    if (!performer || !tauntTargetTemplate) return;
    FaceYaw(*performer, performer->abilityDirection);
    Dash::PerformAbility();
    // The performer's height is replaced by a fixed world height: from (4, 1.2, 6) the decoy
    // stands at (4, 0.05, 6).
    const glm::vec3 at = performer->Owner().WorldPosition();
    auto node =
        engine::Instantiate(*tauntTargetTemplate, glm::vec3(at.x, DecoyHeight, at.z), glm::quat(1, 0, 0, 0));
    auto decoy = node->GetComponentInChildren<TauntDummyActor>(true);
    if (!decoy) return;
    const float lasting = duration.value_or(DefaultDecoySeconds);
    decoy->ArmDummy(damage, damageRadius, pushForce, lasting);
    decoy->UpdateTiling(false);
    if (!tauntEffect) return;
    // The taunt spreads from the performer's position, while the decoy is handed over as an
    // argument. `allowOnBosses` goes in negated: its default of false reaches `SplashEffect` as
    // true.
    if (CrowdControl* crowd = performer->Crowd.Get())
        crowd->SplashEffect(performer->Owner().WorldPosition(), tauntRadius, tauntEffect, 1, lasting,
                            maxActors, decoy.Get(), false, false, true, !allowOnBosses,
                            cameraShakeDefinition);
}

void BackDash::Describe(engine::TypeInfo<BackDash>& type) {
    type.Field("backDashItensity", &BackDash::backDashItensity);
    type.Field("fireimpulseItensity", &BackDash::fireimpulseItensity);
    type.Field("damage", &BackDash::damage);
    type.Field("pushForce", &BackDash::pushForce);
    type.Field("widthArea", &BackDash::widthArea);
    type.Field("heightArea", &BackDash::heightArea);
    type.Field("shootColliderObj", &BackDash::shootColliderObj).Required();
    type.Field("tripleShoot", &BackDash::tripleShoot);
    type.Field("tripleShootAngle", &BackDash::tripleShootAngle);
    type.Field("Stealth", &BackDash::Stealth);
    type.Field("StealthDuration", &BackDash::StealthDuration);
}

// The cusp count lives on the performer; a back dash cut off between its cusps would otherwise
// leave it at 1, and the next one would shoot first and dash second.
bool BackDash::InternalPerform(float scale) {
    // The base comes first because it turns the performer along the ability direction, and the
    // turn below has to override that. For a direction of (0, 0, 1) the base gives a yaw of 0 and
    // this method then gives 180. When the base refuses, the cusp count stays as it was.
    if (!PlayerAbility::InternalPerform(scale)) return false;
    Actor& performer = *Performer;
    performer.stepAbility = 0;
    FaceYaw(performer, -performer.abilityDirection);
    return true;
}

// Runs once per cusp and tells the cusps apart by `stepAbility`. At the first (0 before, 1 after)
// it pushes with `backDashItensity` and shows the visual. At the second (1, then 2) it pushes with
// `fireimpulseItensity`, fires the boxes and sets the count back to 0, so a third cusp would act
// as a first.
void BackDash::PerformAbility() {
    PlayerAbility::PerformAbility();
    Actor* performer = Performer.Get();
    if (!performer) return;
    const int32_t step = performer->stepAbility++;
    // Both pushes go along the ability direction. At the second cusp the boxes go the opposite
    // way, which makes that push the recoil.
    Dash::DashPush(*performer, step == 0 ? backDashItensity : fireimpulseItensity, Duration);
    auto* player = dynamic_cast<PlayerController*>(performer);
    if (performer->stepAbility == 1 && player && player->abilityVFX) {
        PlaceVisual(player->abilityVFX, performer->Owner().WorldPosition() + glm::vec3(0, 1, 0),
                    performer->abilityDirection, BackDashVisualSeconds);
        if (Stealth)
            player->StealthMode(StealthDuration, postProcessProfile ? &*postProcessProfile : nullptr);
    }
    if (performer->stepAbility >= 2) {
        const glm::vec3 back = -Flat(performer->abilityDirection);
        Shoot(back);
        // The straight-back box goes off twice with the triple shot: two boxes, each with its own
        // checker, so that what stands right behind is hit by both.
        if (tripleShoot) {
            Shoot(back);
            // With these two the triple shot comes to four boxes: two straight back and one to
            // either side, 30 degrees off by default.
            Shoot(TurnedAboutUp(back, tripleShootAngle));
            Shoot(TurnedAboutUp(back, -tripleShootAngle));
        }
        // `Performer` is asked again instead of using the pointer from the top, so a performer
        // lost during the shots is not written to.
        if (Performer) Performer->stepAbility = 0;
    }
}

// Puts a copy of the area in front of the performer's `TargetingCenter`, sizes it and leaves the
// hitting to its `ColliderChecker`. The performer is looked up at each call, so a shot without one
// does nothing.
void BackDash::Shoot(glm::vec3 direction) {
    Actor* performer = Performer.Get();
    if (!performer || !shootColliderObj) return;
    std::vector<EffectCapability<IAE_AbilityEffect>> enemy, self;
    SplitAbilityEffects(*performer, enemy, self);
    if (auto* player = dynamic_cast<PlayerController*>(performer))
        PlaceVisual(player->abilityVFX2, performer->Owner().WorldPosition() + glm::vec3(0, 1, 0), direction,
                    BackDashVisualSeconds);
    const glm::vec3 centre = performer->TargetingCenter;
    const float length = glm::length(direction);
    // Half the depth outwards, so that a box centred on its pivot begins at the character: a
    // `heightArea` of 3 moves it by 1.5. Dividing by the length keeps the offset the same however
    // long `direction` is. A direction near zero leaves the box at the centre and unturned, since
    // normalising it would give NaN.
    const glm::vec3 offset = length > 1e-6f ? direction / length * (heightArea * 0.5f) : glm::vec3(0);
    auto copy = engine::Instantiate(*shootColliderObj, centre + offset, glm::quat(1, 0, 0, 0));
    if (length > 1e-6f)
        copy->SetWorldRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
    // Scheduled before the early return below, so that a copy without children is removed too.
    engine::Destroy(copy, AreaBoxSeconds);
    if (copy->ChildCount() == 0) return;
    engine::Ref<engine::Node> area = copy->Child(0);
    // The drawn rectangle and the checker get the same two sizes; change them together, or the
    // picture and the hits drift apart.
    if (auto rectangle = area->GetComponent<engine::GroundShape>()) rectangle->size = {widthArea, heightArea};
    if (auto checker = area->GetComponent<ColliderChecker>())
        checker->SetDamageStat(centre, direction, widthArea, heightArea, DamageType::Piercing, damage, damage,
                               DamageOrigin::Melee, "backdash", pushForce, 1, Team::Good, nullptr, performer,
                               true, false, true, &enemy, area.Get(), cameraShakeDefinition);
}

void OffensiveDash::Describe(engine::TypeInfo<OffensiveDash>& type) {
    type.Field("vfxHeightPos", &OffensiveDash::vfxHeightPos);
    type.Field("dashItensity", &OffensiveDash::dashItensity);
    type.Field("damageDash", &OffensiveDash::damageDash);
    type.Field("dashRadius", &OffensiveDash::dashRadius);
}

// Borrows the push and the visual from `Dash` through its static helpers, without deriving from
// it. The same `Duration` goes to the push and to the crowd, so that the cutting spans the dash.
// Without a crowd the character still dashes.
void OffensiveDash::PerformAbility() {
    Actor* performer = Performer.Get();
    if (!performer) return;
    FaceYaw(*performer, performer->abilityDirection);
    Dash::DashPush(*performer, dashItensity, Duration);
    Dash::DashVisual(*performer, vfxHeightPos);
    if (CrowdControl* crowd = performer->Crowd.Get())
        crowd->OffensiveDash(*performer, dashRadius, damageDash, Duration);
}

void OffensiveDash2::Describe(engine::TypeInfo<OffensiveDash2>& type) {
    type.Field("damageSlash", &OffensiveDash2::damageSlash);
    type.Field("rangeSlash", &OffensiveDash2::rangeSlash);
    type.Field("pushForceSlash", &OffensiveDash2::pushForceSlash);
    type.Field("slashAreaPrefab", &OffensiveDash2::slashAreaPrefab).Required();
    type.Field("slashInnerAreaColor", &OffensiveDash2::slashInnerAreaColor);
    type.Field("slashOuterAreaColor", &OffensiveDash2::slashOuterAreaColor);
    type.Field("slashAreaDuration", &OffensiveDash2::slashAreaDuration);
}

// A `Duration` of 1 s puts the slash at 0.3 s. At 0.7 s or less the wait is not positive and
// `Later` slashes at once, inside this call, so the base's dash has to come first. The cast holds
// because `Later` hands back this same object.
void OffensiveDash2::PerformAbility() {
    OffensiveDash::PerformAbility();
    Later(Duration - SlashLead, [](PlayerAbility& self) { static_cast<OffensiveDash2&>(self).Slash(); });
}

// The slash may come due after the ability ended, when the copy no longer knows its performer:
// then there is nobody to slash around.
void OffensiveDash2::Slash() {
    Actor* performer = Performer.Get();
    if (!performer) return;
    if (auto controller = performer->CharacterController()) controller->SetRadius(SlashControllerRadius);
    // Taken when the slash comes due, not when the dash began, and used for the visual, the marker
    // and the blast, so that all three share one centre.
    const glm::vec3 at = performer->Owner().WorldPosition();
    if (auto* player = dynamic_cast<PlayerController*>(performer))
        PlaceVisual(player->abilityVFX2, at, glm::vec3(0), SlashVisualSeconds);
    if (slashAreaPrefab) {
        auto marker =
            engine::Instantiate(*slashAreaPrefab, at + glm::vec3(0, 0.1f, 0), glm::quat(1, 0, 0, 0));
        engine::Destroy(marker, SlashVisualSeconds);
        slashArea = marker->GetComponentInChildren<engine::GroundShape>(true);
        if (slashArea) slashArea->radius = 1;
        // The tween keeps its own reference to the disc, since the next slash overwrites
        // `slashArea`. The captured `self` keeps the ability alive for as long as the callback
        // exists. The disc is tested at every step because its marker goes after
        // `SlashVisualSeconds`, which `slashAreaDuration` may outlast.
        const engine::Ref<engine::GroundShape> area = slashArea;
        const auto self = std::static_pointer_cast<OffensiveDash2>(shared_from_this());
        engine::Tweens::Value(
            0, 1, slashAreaDuration,
            [self, area](float t) {
                if (area) self->UpdateslashArea(*area, t);
            },
            area);
    }
    // Does not depend on the marker: without `slashAreaPrefab` the blast still comes, and without
    // a crowd the slash is only shown.
    if (CrowdControl* crowd = performer->Crowd.Get())
        crowd->Explosion(at, static_cast<float>(rangeSlash), DamageType::Piercing, damageSlash, damageSlash,
                         DamageOrigin::Melee, "kick", pushForceSlash, 1, Team::Good, nullptr, nullptr, false,
                         false, cameraShakeDefinition, true);
}

// Works on the disc passed in, not on `slashArea`, which may already belong to a later slash.
// Without `showPreciseArea` the disc keeps the colours it came with.
void OffensiveDash2::UpdateslashArea(engine::GroundShape& area, float time) const {
    if (!showPreciseArea) return;
    const float fade = slashAreaDuration > 0 ? std::clamp(time / slashAreaDuration, 0.0f, 1.0f) : 1.0f;
    area.innerColor = slashInnerAreaColor + (glm::vec4(0) - slashInnerAreaColor) * fade;
    area.outerColor = slashOuterAreaColor + (glm::vec4(0) - slashOuterAreaColor) * fade;
}

// The second name repeats the C++ base class declared in the header, so the two have to change
// together.
ENGINE_REGISTER(DecoyDash, Dash);
ENGINE_REGISTER(BackDash, PlayerAbility);
ENGINE_REGISTER(OffensiveDash, PlayerAbility);
ENGINE_REGISTER(OffensiveDash2, OffensiveDash);

}  // namespace game

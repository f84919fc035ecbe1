// The actor's template fields, its set-up when the game manager awakes it, and the small
// services around its identity: names, markers, minions.
#include "actors/core/actor.h"
#include "enemies/crowd_control.h"
#include "engine/gui/text.h"
#include "flow/feedback/feedback.h"

#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/actions/actor_action.h"
#include "actors/actions/unarmed_attacks.h"
#include "core/localization/loc_man.h"
#include "effects/actor_effect.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/content/link_codec.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particles.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/falling_body.h"
#include "engine/physics/world.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "player/projectiles/bullet_hell.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace game {
namespace {

// The cast through unsigned char is needed because std::toupper is undefined for negative values,
// which a plain char can hold for bytes above 127. It converts byte by byte, so it suits plain
// ASCII tags.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

/// The tag without a variant ending of an underscore, one capital and digits ("runner_B12").
std::string WithoutVariant(const std::string& tag) {
    // Walks back from the end to the first of the trailing digits. For "runner_B12" it stops at 8,
    // so the letter checked is at 7, the underscore at 6, and the result is "runner".
    std::size_t digits = tag.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(tag[digits - 1])))
        --digits;
    // A tag without trailing digits has no variant ending. Fewer than two characters before the
    // digits leaves no room for the underscore and the letter, and going on would make digits - 2
    // wrap around, as with "B1".
    if (digits == tag.size() || digits < 2) return tag;
    const char letter = tag[digits - 1];
    if (letter < 'A' || letter > 'Z' || tag[digits - 2] != '_') return tag;
    return tag.substr(0, digits - 2);
}

float LargestComponent(glm::vec3 v) {
    return std::max({v.x, v.y, v.z});
}

}  // namespace

// Binds the field names used by templates to the members that hold them. The strings are separate
// from the member names, so renaming a member does not require a new string, while changing a
// string changes the name under which a template's value is found.
void Actor::Describe(engine::TypeInfo<Actor>& type) {
    type.Field("uniqueTag", &Actor::uniqueTag);
    type.Field("team", &Actor::team);
    type.Field("type", &Actor::type);
    type.Field("sizeClass", &Actor::sizeClass);
    type.Field("uiName", &Actor::uiName);
    type.Field("locNameOverride", &Actor::locNameOverride);
    type.Field("healthBarPoint", &Actor::healthBarPoint);
    type.Field("targetingCenterPoint", &Actor::targetingCenterPoint);
    type.Field("targetImportance", &Actor::targetImportance);
    type.Field("resurrectionBlockTime", &Actor::resurrectionBlockTime);
    type.Field("outlineTargets", &Actor::outlineTargets);
    type.Field("instantDestroyable", &Actor::instantDestroyable);
    type.Field("mobile", &Actor::mobile);
    type.Field("generalTargetable", &Actor::generalTargetable);
    type.Field("generalDamagable", &Actor::generalDamagable);
    type.Field("sphereRadius", &Actor::sphereRadius);
    type.Field("slidingMultiplier", &Actor::slidingMultiplier);
    type.Field("explodeThreshold", &Actor::explodeThreshold);
    type.Field("baseStats", &Actor::baseStats);
    type.Field("overallDifficultyInfluence", &Actor::overallDifficultyInfluence);
    type.Field("healthDifficultyInfluence", &Actor::healthDifficultyInfluence);
    type.Field("damageDifficultyInfluence", &Actor::damageDifficultyInfluence);
    type.Field("attackSpeedDifficultyInfluence", &Actor::attackSpeedDifficultyInfluence);
    type.Field("projectileSpeedDifficultyInfluence", &Actor::projectileSpeedDifficultyInfluence);
    type.Field("movementSpeedDifficultyInfluence", &Actor::movementSpeedDifficultyInfluence);
    type.Field("startingWeapon", &Actor::startingWeapon);
    type.Field("prewarmedEffects", &Actor::prewarmedEffects);
    type.Field("startingWeaponLevel", &Actor::startingWeaponLevel);
    type.Field("weaponsContainer", &Actor::weaponsContainer);
    type.Field("weaponPivot", &Actor::weaponPivot);
    type.Field("shootWhileMoving", &Actor::shootWhileMoving);
    type.Field("wpHandIdle", &Actor::wpHandIdle);
    type.Field("meleeAttackLayer", &Actor::meleeAttackLayer);
    type.Field("animMeleeAttack", &Actor::animMeleeAttack);
    type.Field("throwAttackLayer", &Actor::throwAttackLayer);
    type.Field("animThrowAttack", &Actor::animThrowAttack);
    type.Field("hasNativeMeleeAttack", &Actor::hasNativeMeleeAttack);
    // The melee settings live in one NativeAttack and the ranged ones in another, so these fields
    // name a member of the actor and then a member inside it. That lets UnarmedAttack work on
    // either kind through Native() while templates keep flat names.
    type.Field("nativeMeleeStationary", &Actor::nativeMelee, &NativeAttack::stationary);
    type.Field("nativeMeleeAttackRate", &Actor::nativeMelee, &NativeAttack::attackRate).NonZero();
    type.Field("nativeMeleeAttackCooldown", &Actor::nativeMelee, &NativeAttack::attackCooldown);
    type.Field("nativeMeleeRangeStart", &Actor::nativeMeleeRangeStart);
    type.Field("nativeMeleeRangeComplete", &Actor::nativeMeleeRangeComplete);
    type.Field("nativeMeleeAdjustmentSpeed", &Actor::nativeMeleeAdjustmentSpeed);
    type.Field("nativeMeleeDamage", &Actor::nativeMelee, &NativeAttack::damage);
    type.Field("nativeMeleeSplashRadius", &Actor::nativeMeleeSplashRadius);
    type.Field("nativeMeleeScreenShake", &Actor::nativeMeleeScreenShake);
    type.Field("nativeMeleePushForce", &Actor::nativeMelee, &NativeAttack::pushForce);
    type.Field("nativeMeleeAnimations", &Actor::nativeMelee, &NativeAttack::animations);
    type.Field("nativeMeleeAttackLayer", &Actor::nativeMelee, &NativeAttack::attackLayer);
    type.Field("nativeMeleeImpactMarker", &Actor::nativeMelee, &NativeAttack::marker);
    // One NativeAttack member serves different roles by kind: `effect` and `hitSFX` are the
    // impact's for the melee attack and the shot's for the ranged one, which is why their field
    // names differ between the two groups.
    type.Field("nativeMeleeImpactVFX", &Actor::nativeMelee, &NativeAttack::effect);
    type.Field("nativeMeleeImpactGroundedVFX", &Actor::nativeMelee, &NativeAttack::groundedEffect);
    type.Field("nativeMeleeSwingSFX", &Actor::nativeMelee, &NativeAttack::swingSFX);
    type.Field("nativeMeleeImpactSFX", &Actor::nativeMelee, &NativeAttack::hitSFX);
    type.Field("customMeleeAttacks", &Actor::nativeMelee, &NativeAttack::customAttacks);
    type.Field("customMeleeComboLike", &Actor::nativeMelee, &NativeAttack::customComboLike);
    type.Field("hasNativeRangedAttack", &Actor::hasNativeRangedAttack);
    type.Field("nativeRangedStationary", &Actor::nativeRanged, &NativeAttack::stationary);
    type.Field("nativeRangedAttackRate", &Actor::nativeRanged, &NativeAttack::attackRate).NonZero();
    type.Field("nativeRangedAttackCooldown", &Actor::nativeRanged, &NativeAttack::attackCooldown);
    type.Field("nativeRangedRangeStart", &Actor::nativeRangedRangeStart);
    type.Field("nativeRangedProjectileSpeed", &Actor::nativeRangedProjectileSpeed);
    type.Field("nativeRangedMarker", &Actor::nativeRanged, &NativeAttack::marker);
    type.Field("nativeRangedProjectilePoint", &Actor::nativeRangedProjectilePoint);
    type.Field("nativeProjectileAimAtFeet", &Actor::nativeProjectileAimAtFeet);
    type.Field("nativeProjectileOvershot", &Actor::nativeProjectileOvershot);
    type.Field("nativeRangedDamage", &Actor::nativeRanged, &NativeAttack::damage);
    type.Field("nativeRangedProjectile", &Actor::nativeRangedProjectile);
    type.Field("nativeRangedPushForce", &Actor::nativeRanged, &NativeAttack::pushForce);
    type.Field("nativeRangedAnimations", &Actor::nativeRanged, &NativeAttack::animations);
    type.Field("nativeRangedAttackLayer", &Actor::nativeRanged, &NativeAttack::attackLayer);
    type.Field("nativeRangedShootVFX", &Actor::nativeRanged, &NativeAttack::effect);
    type.Field("nativeRangedShootGroundedVFX", &Actor::nativeRanged, &NativeAttack::groundedEffect);
    type.Field("nativeRangedSwingSFX", &Actor::nativeRanged, &NativeAttack::swingSFX);
    type.Field("nativeRangedShootSFX", &Actor::nativeRanged, &NativeAttack::hitSFX);
    type.Field("customRangedAttacks", &Actor::nativeRanged, &NativeAttack::customAttacks);
    type.Field("customRangedComboLike", &Actor::nativeRanged, &NativeAttack::customComboLike);
    type.Field("animationParameterMultiplier", &Actor::animationParameterMultiplier);
    type.Field("additionalColliders", &Actor::additionalColliders);
    type.Field("leftHand", &Actor::leftHand);
    type.Field("rightHand", &Actor::rightHand);
    type.Field("head", &Actor::head);
    type.Field("backpack", &Actor::backpack);
    type.Field("belt", &Actor::belt);
    type.Field("leftLeg", &Actor::leftLeg);
    type.Field("rightLeg", &Actor::rightLeg);
    type.Field("specialAttachment1", &Actor::specialAttachment1);
    type.Field("specialAttachment2", &Actor::specialAttachment2);
    type.Field("useMovementSuccessScaling", &Actor::useMovementSuccessScaling);
    type.Field("animMoveX", &Actor::animMoveX);
    type.Field("animMoveY", &Actor::animMoveY);
    type.Field("animMoving", &Actor::animMoving);
    type.Field("animIdle", &Actor::animIdle);
    type.Field("animAimIdle", &Actor::animAimIdle);
    type.Field("animIdleStateName", &Actor::animIdleStateName);
    type.Field("animDeadStateName", &Actor::animDeadStateName);
    type.Field("animDeadPrefix", &Actor::animDeadPrefix);
    type.Field("animInterruptTrigger", &Actor::animInterruptTrigger);
    type.Field("animAttackSpeed", &Actor::animAttackSpeed);
    type.Field("animFalling", &Actor::animFalling);
    type.Field("animPainPrefix", &Actor::animPainPrefix);
    type.Field("animPainCount", &Actor::animPainCount);
    type.Field("useAimingLayer", &Actor::useAimingLayer);
    type.Field("lookAtHeight", &Actor::lookAtHeight);
    type.Field("healthBarMultiplier", &Actor::healthBarMultiplier);
    type.Field("invulnerable", &Actor::invulnerable);
    type.Field("maxFreezeTime", &Actor::maxFreezeTime);
    type.Field("onFireEffect", &Actor::onFireEffect);
    type.Field("healingEffect", &Actor::healingEffect);
    type.Field("shieldEffect", &Actor::shieldEffect);
    type.Field("shieldBreakEffect", &Actor::shieldBreakEffect);
    type.Field("fireColors", &Actor::fireColors);
    type.Field("defaultRim", &Actor::defaultRim);
    type.Field("hurtFlash", &Actor::hurtFlash);
    type.Field("blobShadowObject", &Actor::blobShadowObject);
    type.Field("groundMarker", &Actor::groundMarker);
    type.Field("gibsOnExplode", &Actor::gibsOnExplode);
    type.Field("orientationSmoothingFactor", &Actor::orientationSmoothingFactor);
    type.Field("externalOrientationSmoothingFactor", &Actor::externalOrientationSmoothingFactor);
    type.Field("ragdollBodies", &Actor::ragdollBodies);
    type.Field("ragdollColliders", &Actor::ragdollColliders);
    type.Field("projectileAnnouncer", &Actor::projectileAnnouncer);
    type.Field("silhouetteRenderer", &Actor::silhouetteRenderer);
    type.Field("hurtSounds", &Actor::hurtSounds);
    type.Field("deathSounds", &Actor::deathSounds);
    type.Field("RelatedComponents", &Actor::RelatedComponents);
    type.Field("inHelicopter", &Actor::inHelicopter);
    type.Field("stepAbility", &Actor::stepAbility);
}

// Returns a reference so that the caller can advance the count in place. While an application
// exists the count is the application's; otherwise the function's own static stands in, so the
// call also works outside one. Count is local to the function, so other code cannot name the type
// to reach the same storage.
int32_t& Actor::ActorCount() {
    struct Count {
        int32_t value = 0;
    };
    static Count outside;
    return (engine::Application::Exists() ? engine::AppStatic<Count>() : outside).value;
}

Actor::Actor() = default;
Actor::~Actor() = default;

// Brings the actor from template values to a usable state, and the order matters: the model is
// found before anything looks at its animator, the renderers are indexed once modelRoot is known,
// and the starting weapon is equipped near the end, when stats, model, markers and attacks are in
// place.
void Actor::InternalAwake() {
    // The count is raised before it is read, so the first actor gets 1 and 0 is not handed out
    // here. The ID also goes into the node's name, which keeps actors made from the same template
    // apart.
    ID = ++ActorCount();
    Owner().name += fmt::format("_ID={}", ID);
    randomOffset = engine::Application::Current().GetRandom().Value();
    BaseTag = WithoutVariant(uniqueTag);
    SetUpDifficulty();
    // Stats that were already set before waking are kept. Either way CurrentStats has to be in
    // place before the next line, which reads the starting health from it.
    if (!CurrentStats) ResetToBaseStats();
    Health = CurrentStats->maxHealth;
    lastCharacterPosition = Owner().WorldPosition();
    // Remembers the alpha the blob's material starts with, before anything fades it, so that later
    // opacity can be worked out from the original value.
    if (blobShadowObject)
        if (auto blob = blobShadowObject->GetComponent<engine::MeshRenderer>())
            originalBlobAlpha = blob->MaterialInstance().GetColor("color").w;
    // Minus one is outside the range of an opacity, so it cannot be mistaken for a value already
    // shown.
    shownBlobOpacity = -1;
    if (!modelRoot) modelRoot = GetNode();
    ReindexRenderers(modelRoot);
    characterController = Owner().GetComponent<engine::CharacterController>();
    // The handler holds an engine::Ref instead of a bare pointer and asks it for the actor on
    // every hit it passes on, so a hit arriving after the actor is gone does nothing. Moves with a
    // vertical direction of -0.3 or higher are dropped first: -0.1 returns at once, -0.8 reaches
    // OnControllerHit.
    if (characterController)
        controllerHits =
            characterController->onColliderHit.Subscribe([self = engine::Ref<Actor>(this)](const auto& hit) {
                // A level or rising move never lands on anyone: answered without the actor.
                if (hit.moveDirection.y >= -0.3f) return;
                if (Actor* actor = self.Get()) actor->OnControllerHit(hit);
            });
    SetUpSphereRadius();
    SetUpModel();
    UpdateMarkers();
    // Without a game manager the actor still wakes but joins no crowd. Crowd is kept because
    // InternalDestroy uses it to unregister.
    if (GMgr) {
        Crowd = GMgr->Crowd();
        if (Crowd) Crowd->Register(*this);
    }
    ReloadSettings();
    // These two objects are kept for the actor's life and their identity matters:
    // IsPerformingNativeAttack compares CurrentAction with them by pointer.
    natUnarmedMelee = std::make_shared<ActorMeleeUnarmedAttack>();
    natUnarmedRanged = std::make_shared<ActorRangedUnarmedAttack>();
    // Stays null when there is no manager or it has no effects container. The pools are then
    // skipped, but the custom attacks below are still copied and receive the null, so
    // PrewarmEffects has to cope with it.
    EffectsContainer* effects = nullptr;
    if (GMgr)
        if (auto container = GMgr->GetGameComponent<EffectsContainer>()) effects = container.Get();
    if (effects) {
        for (const auto& effect : prewarmedEffects)
            if (effect) effects->PreparePool(effect);
        if (hasNativeMeleeAttack && nativeMelee.effect) effects->PreparePool(nativeMelee.effect);
        if (hasNativeRangedAttack && nativeRanged.effect) effects->PreparePool(nativeRanged.effect);
    }
    // The listed attacks are replaced by copies because an attack carries running state, such as
    // attackInProgress, damageCache and standing, that actors sharing a template must not share.
    // The copy comes first so that prewarming is done on the object this actor will use.
    if (hasNativeMeleeAttack)
        for (auto& attack : nativeMelee.customAttacks)
            if (attack) {
                attack = attack->Copy();
                attack->PrewarmEffects(effects);
            }
    if (hasNativeRangedAttack)
        for (auto& attack : nativeRanged.customAttacks)
            if (attack) {
                attack = attack->Copy();
                attack->PrewarmEffects(effects);
            }
    if (startingWeapon) EquipWeapon(startingWeapon, startingWeaponLevel);
    // The ragdoll's bodies start switched off, so that they do not take part in physics while the
    // animator drives the model.
    for (const auto& body : ragdollBodies)
        if (body) body->SetEnabled(false);
}

// Works out how strongly the run's difficulty acts on this actor. The scales are members that
// InternalAwake fills before it sets up the stats.
void Actor::SetUpDifficulty() {
    // Difficulty comes from the run for Team::Bad alone. Other teams, and enemies outside a run,
    // use a difficulty of 1.
    const PlaySession* session = team == Team::Bad ? RunSession() : nullptr;
    const float d = session ? session->DifficultyScale() : 1;
    // Blends a multiplier towards 1 by the product of the overall and the specific influence. With
    // a multiplier of 1.5, an overall influence of 1 and a specific one of 0.5, the result is 0.5
    // * 0.5 + 1 = 1.25. An influence of 0 gives exactly 1, and one above 1 exaggerates the effect.
    auto scale = [&](float multiplier, float influence) {
        return (multiplier - 1) * (overallDifficultyInfluence * influence) + 1;
    };
    diff_maxHealthScale = scale(DifficultyScaling::GetHealthMultiplier(d), healthDifficultyInfluence);
    diff_damageScale = scale(DifficultyScaling::GetDamageMultiplier(d), damageDifficultyInfluence);
    diff_attackSpeedScale =
        scale(DifficultyScaling::GetAttackSpeedMultiplier(d), attackSpeedDifficultyInfluence);
    diff_projectileSpeedScale =
        scale(DifficultyScaling::GetProjectileSpeedMultiplier(d), projectileSpeedDifficultyInfluence);
    diff_movementSpeedScale =
        scale(DifficultyScaling::GetMovementSpeedMultiplier(d), movementSpeedDifficultyInfluence);
}

// Returns null when the actor has no game manager, even if a run exists, and may also return null
// when there is no current run. Callers test the result before using it.
PlaySession* Actor::RunSession() const {
    return GMgr ? CurrentRun::Get() : nullptr;
}

// Adds one to the account's counter for `tag`. Without a manager, a run or an account it quietly
// does nothing, so it can be called in any of those situations.
void Actor::CountInAccount(const std::string& tag) const {
    if (PlaySession* session = RunSession(); session && session->Account)
        session->Account->Counters().IncrementIntCounter(tag, 1);
}

// Sets the world-space radius from the template's own value or, when that is zero or negative,
// from the character controller. The largest axis of the scale is used so that the sphere does not
// come out too small on a stretched actor: a radius of 0.5 at scale (1, 2, 1) gives 1. With
// neither source the radius is 1, unscaled.
void Actor::SetUpSphereRadius() {
    if (sphereRadius <= 0 && characterController)
        SphereRadius = characterController->Radius() * LargestComponent(Owner().LossyScale());
    else if (sphereRadius > 0)
        SphereRadius = sphereRadius * LargestComponent(Owner().LossyScale());
    else
        SphereRadius = 1;
}

void Actor::SetUpModel() {
    // The model is the node named "Model" when there is one, otherwise the actor's own node, so
    // modelObject is set in both cases and can be used without a test below.
    engine::Ref<engine::Node> model = Owner().Find("Model");
    modelObject = model ? model : GetNode();
    modelNominalPosition = modelObject->LocalPosition();
    modelAnimator = modelObject->GetComponent<engine::Animator>();
    // Falls back to the first child for templates whose animator does not sit on the model node.
    // It may still find none, so code that uses modelAnimator tests it first.
    if (!modelAnimator && Owner().ChildCount() > 0)
        modelAnimator = Owner().Child(0)->GetComponent<engine::Animator>();
    // The starting colour is noted as the one to return to, and the silhouette stays hidden until
    // something enables it.
    if (silhouetteRenderer) {
        silhouetteBaseColor = silhouetteRenderer->silhouetteColor;
        silhouetteCurrentColor = silhouetteBaseColor;
        silhouetteRenderer->SetEnabled(false);
    }
    CheckAnimationState();
}

// The flag is stored even for an actor without an animator. The animation is told only if the
// template names a falling parameter and the animator's controller really has it.
void Actor::SetMidair(bool midair) {
    isMidair = midair;
    if (modelAnimator && animHasFalling && HasParameter(apFalling)) modelAnimator->SetBool(apFalling, midair);
}

// Reads from the animator which parameters and death states exist and turns the template's names
// into ids. The earlier results are cleared or overwritten, so it can run again after the animator
// has changed.
void Actor::CheckAnimationState() {
    validParameters.clear();
    if (modelAnimator) modelAnimator->logWarnings = false;
    // An actor that wakes as soon as it is made (a zombie spawned into a running stage) wakes
    // before its model's animator has read its controller: read it now, or the actor would know
    // none of its parameters and never walk, swing or fall.
    if (modelAnimator && !modelAnimator->Controller() && !modelAnimator->controller.empty())
        modelAnimator->SetController(engine::AnimatorController::Load(modelAnimator->controller));
    if (modelAnimator) {
        // Kept sorted and free of repeats; std::ranges::unique removes only neighbouring
        // duplicates, so the sort has to come first.
        validParameters = modelAnimator->ParameterIds();
        std::ranges::sort(validParameters);
        validParameters.erase(std::ranges::unique(validParameters).begin(), validParameters.end());
    }
    // `has` means that there is an animator and the template gives a name, not that the controller
    // knows the name. The id is -1 when `has` is false.
    auto check = [&](const std::string& name, bool& has, int32_t& id) {
        has = modelAnimator && !name.empty();
        id = has ? engine::Animator::StringToHash(name) : -1;
    };
    check(animMoveX, animHasMoveX, apMoveX);
    check(animMoveY, animHasMoveY, apMoveY);
    check(animMoving, animHasMoving, apMoving);
    check(animIdle, animHasIdle, apIdle);
    check(animAimIdle, animHasAimIdle, apAimIdle);
    check(animDeadStateName, animHasDead, apDead);
    check(animInterruptTrigger, animHasInterrupt, apInterrupt);
    check(animAttackSpeed, animHasAttackSpeed, apAttackSpeed);
    check(animFalling, animHasFalling, apFalling);
    // The movement parameters need both conditions: a name in the template and a matching
    // parameter in the controller. The answer is worked out once here instead of at each use.
    drivesMoveX = animHasMoveX && HasParameter(apMoveX);
    drivesMoveY = animHasMoveY && HasParameter(apMoveY);
    drivesMoving = animHasMoving && HasParameter(apMoving);
    // Collects the numbered death states on layer 0, counting from 0 and stopping at the first
    // gap. With the prefix "Die" and states Die_0, Die_1 and Die_3, two are found and Die_3 is
    // ignored. If none are found the optional stays empty, so a set value holds at least one
    // state.
    apDeadStates.reset();
    if (modelAnimator && !animDeadPrefix.empty()) {
        std::vector<int32_t> found;
        for (int n = 0;; ++n) {
            const int32_t id = engine::Animator::StringToHash(fmt::format("{}_{}", animDeadPrefix, n));
            if (!modelAnimator->HasState(0, id)) break;
            found.push_back(id);
        }
        if (!found.empty()) apDeadStates = std::move(found);
    }
}

// Lets go of both targets through their setters, then leaves the crowd if it still exists; the
// crowd may have been destroyed before the actor.
void Actor::InternalDestroy() {
    WorldComponent::InternalDestroy();
    SetTarget(nullptr);
    SetSecondaryTarget(nullptr);
    if (auto crowd = Crowd.Get()) crowd->Unregister(*this);
}

void Actor::OnDisable() {
    WorldComponent::OnDisable();
    // The speech has to be ended before the text is cleared, since the non-empty text is what
    // shows that a speech is running.
    if (!speech.empty()) Feedback::Of(GMgr).EndSpeech(Owner());
    speech.clear();
    tooltipDelay = 0;
}

void Actor::OnTileChange(LevelTile* previous, LevelTile* current) {
    // Restarted before the null test, so the time also starts again when the actor leaves for no
    // tile at all.
    TimeSpentInCurrentTile = 0;
    if (!current) return;
    const int32_t progression = CurrentProgressionID();
    if (previous) {
        MinimumProgressionID = std::min(MinimumProgressionID, progression);
        MaximumProgressionID = std::max(MaximumProgressionID, progression);
    } else {
        MinimumProgressionID = progression;
    }
}

void Actor::ReloadSettings() {
    // The blob takes the place of real shadows, so it is shown only when the shadow setting is
    // off. A setting that was not stored counts as on, which hides the blob.
    if (blobShadowObject) blobShadowObject->SetActive(!UserData::GetBool("settings.gfx.shadows", true));
    shownBlobOpacity = -1;
}

// The key is built from BaseTag, so variants share one entry: both "runner_B12" and "runner_A1"
// give ACTOR_RUNNER_NAME. LocName builds its key in the same way, and the two must stay in step.
std::map<std::string, std::string> Actor::GenerateLocalizationEntries() const {
    return {{"ACTOR_" + Upper(BaseTag) + "_NAME", uiName}};
}

// Looks the name up on the first call and keeps it. The template's override, when present, is used
// as the whole key. An empty result is not remembered as found, so the next call looks again.
const std::string& Actor::LocName() {
    if (localizedName.empty())
        localizedName =
            LocMan::Get(!locNameOverride.empty() ? locNameOverride : "ACTOR_" + Upper(BaseTag) + "_NAME");
    return localizedName;
}

// Writing localizedName as well makes LocName return this text without a lookup. A health bar that
// is already attached has to be told, because it was named earlier.
void Actor::ForceName(const std::string& name) {
    uiName = name;
    localizedName = name;
    if (AttachedHealthBar) Feedback::Of(GMgr).NameHealthBar(*this, name);
}

// The result may be empty, both for a marker the template leaves unassigned and for a value
// outside the listed cases, so callers need to test it.
engine::Ref<engine::Node> Actor::GetMarker(AttachmentMarker marker) const {
    switch (marker) {
        case AttachmentMarker::Head:
            return head;
        case AttachmentMarker::LeftHand:
            return leftHand;
        case AttachmentMarker::RightHand:
            return rightHand;
        case AttachmentMarker::Belt:
            return belt;
        case AttachmentMarker::Backpack:
            return backpack;
        case AttachmentMarker::LeftLeg:
            return leftLeg;
        case AttachmentMarker::RightLeg:
            return rightLeg;
        case AttachmentMarker::Special1:
            return specialAttachment1;
        case AttachmentMarker::Special2:
            return specialAttachment2;
    }
    return {};
}

// Has to run again when the model's renderers change. The rim values and the material cache are
// reset with the list because they describe what was last shown on the old renderers. A null root
// leaves everything as it was.
void Actor::ReindexRenderers(const engine::Ref<engine::Node>& root) {
    if (!root) return;
    renderers = root->GetComponentsInChildren<engine::MeshRenderer>(true);
    rimColor = glm::vec4(0);
    rimFactor = 0;
    shownMaterial = MaterialCache{};
}

// Keeps both sides of the link together: the minion is in this list and its minionLeader points
// here. Adding the same minion twice has no effect.
void Actor::AddMinion(Actor& minion) {
    const engine::Ref<Actor> ref(&minion);
    if (std::ranges::find(minions, ref) != minions.end()) return;
    minions.push_back(ref);
    minion.minionLeader = this;
}

void Actor::RemoveMinion(Actor& minion) {
    const auto found = std::ranges::find(minions, engine::Ref<Actor>(&minion));
    // Someone who is not in this list keeps their minionLeader, so removing a minion that follows
    // another actor does not cut that link.
    if (found == minions.end()) return;
    minions.erase(found);
    minion.minionLeader = nullptr;
}

void Actor::Sit() {
    if (modelAnimator && modelAnimator->HasParameter("Sit")) modelAnimator->SetTrigger("Sit");
}

bool Actor::IsAtMaxProgressionID() const {
    return CurrentProgressionID() == MaximumProgressionID;
}

// Gives 0 before the stats exist, unlike the damage, attack and reload scales below, which read
// CurrentStats without a test.
float Actor::SpeedWithoutStatsFlag() const {
    return CurrentStats ? CurrentStats->speed : 0;
}

// Cold freezes the actor once the accumulated ice damage reaches a quarter of the maximum health
// while freeze time remains: with 100 health that is 25. The override freezes regardless of both.
bool Actor::IsFrozen() const {
    return frozenOverride || (freezeLength > 0 && iceDamageCumulative >= MaxHealth() / 4);
}

bool Actor::IsMobile() const {
    return Alive() && !IsFrozen() && !IsInPain() && !specialMovementBlock && !ExternalStunLock &&
           effectsAllowMovement;
}

// Being dead or in pain does not stop animation here, unlike in IsMobile, so that death and pain
// animations can play. A started ragdoll does, as physics then moves the body.
bool Actor::IsAnimated() const {
    return !IsFrozen() && effectsAllowAnimation && !ragdollStarted;
}

bool Actor::IsVisible() const {
    return IsTileActive() && visibleOnScreen;
}

float Actor::HealthFraction() const {
    // Avoids dividing by zero. The clamp below keeps the result between 0 and 1 even if health is
    // negative or above the maximum.
    if (MaxHealth() == 0) return 0;
    return std::clamp(static_cast<float>(Health) / static_cast<float>(MaxHealth()), 0.0f, 1.0f);
}

float Actor::HealthWithQueueFraction() const {
    if (MaxHealth() == 0) return 0;
    return std::clamp(static_cast<float>(HealthWithQueue()) / static_cast<float>(MaxHealth()), 0.0f, 1.0f);
}

// Rage adds damage in proportion to the health lost. At a quarter of full health with a rage of
// 0.4 the multiplier is raised by 1 + 0.75 * 0.4 = 1.3; at full health rage adds nothing.
// CurrentStats must be set, which InternalAwake sees to.
float Actor::DamageScale() const {
    return CurrentStats->damageMultiplier * (1 + (1 - HealthFraction()) * CurrentStats->rage);
}

// Follows the same rule as DamageScale, with fury in the place of rage.
float Actor::AttackSpeedScale() const {
    return CurrentStats->attackSpeedMultiplier * (1 + (1 - HealthFraction()) * CurrentStats->fury);
}

float Actor::ReloadSpeedScale() const {
    return CurrentStats->reloadSpeedMultiplier;
}

bool Actor::IsPerformingMovementBlockingAction() const {
    return CurrentAction && CurrentAction->PreventsMovement;
}

bool Actor::IsPerformingControlBlockingAction() const {
    // Not every action can override movement, so the cast asks the running one whether it also
    // implements IAE_MovementControl, as UnarmedAttack does. It yields null both for other actions
    // and when nothing is running.
    auto* control = dynamic_cast<IAE_MovementControl*>(CurrentAction.get());
    return control && control->IsMovementOverridden();
}

bool Actor::IsPerformingNativeAttack() const {
    // The first test matters: with no action running, the comparison with an unset natWeaponFire
    // would match null against null. Custom attacks are separate objects and do not count as
    // native here.
    return CurrentAction && (CurrentAction == natUnarmedMelee || CurrentAction == natUnarmedRanged ||
                             CurrentAction == natWeaponFire);
}

bool Actor::CanPerformAction() const {
    // Requires that no action is running, so a new one has to wait until CurrentAction is cleared.
    return Alive() && !CurrentAction && !IsFrozen() && !IsInPain() && effectsAllowActions;
}

bool Actor::IsVulnerable() const {
    return generalDamagable && !invulnerable && effectsAllowVulnerability;
}

bool Actor::IsTargetable() const {
    // The cheap flags are tested first, and InternalTargetable is asked only when all the general
    // conditions already hold.
    return generalTargetable && Alive() && IsValidTarget && !IsOnSafeTile() && InternalTargetable();
}

ENGINE_REGISTER(Actor, WorldComponent);

}  // namespace game

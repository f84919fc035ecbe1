#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "core/value_modifier.h"
#include "effects/actor_effect.h"
#include "engine/graphics/post_profile.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

/// What effects lend to abilities: more damage, more push, more things spawned.
struct AbilityStats {
    std::shared_ptr<DamageBlock> damage;
    std::shared_ptr<ValueModifierFloat> pushForce;
    std::shared_ptr<ValueModifierInt> spawnCount;
    int32_t damageMode = 0;
};

/// The action that the player's character performs on demand (a dash, a kick, a cone attack).
/// While it runs it takes the movement from the player, turns the character to the ability's
/// direction and holds its weapon away; its work is done at the cusps of its animation. It ends
/// with the same clean-up whether it completes or is interrupted.
class PlayerAbility : public ActorAction, public IAE_MovementControl {
public:
    static void Describe(engine::TypeInfo<PlayerAbility>& type);

    std::string tutoName = "ABILITY_NAME";
    /// Seconds of charge before the ability can be used.
    float cooldown = 3;
    bool showPreciseArea = false;
    /// When false, the ability waits while no enemy is left.
    bool useWhenNoZombie = true;
    bool switchBackWeapon = true;
    /// Uses per full charge.
    int32_t abilityCharge = 1;
    std::string icon;
    glm::vec4 bgdColor{1, 1, 1, 1};
    /// The look cross-faded in at the first cusp.
    std::optional<engine::PostProfile> postProcessProfile;

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return {}; }
    bool IsMovementOverridden() override { return IsActive; }
    bool CanMove() override { return !IsActive; }
    bool CanPerformActions() override { return !IsActive; }
    bool CanAnimate() override { return true; }
    virtual void PerformAbility();
    /// Whether the ability can put an enemy down by itself, as the family plot's lesson asks.
    virtual bool CanHurt() const { return true; }

    /// Turns an actor to look along a direction, yaw only; a zero direction gives a yaw of 0.
    static void FaceYaw(Actor& performer, glm::vec3 direction);
    /// The performer's ability effects aimed at enemies and those aimed at itself, in order.
    static void SplitAbilityEffects(const Actor& performer,
                                    std::vector<EffectCapability<IAE_AbilityEffect>>& enemy,
                                    std::vector<EffectCapability<IAE_AbilityEffect>>& self);
    /// A copy of a visual template at `at`, looking along the flat `along` when that is not zero,
    /// its particles played; removed after `seconds` (never when negative). Nothing without one.
    static engine::Ref<engine::Node> PlaceVisual(const std::shared_ptr<engine::Template>& visual,
                                                 glm::vec3 at, glm::vec3 along, float seconds);
    /// Calls `work` with this copy after `seconds` of real time (at once when not positive).
    void Later(float seconds, std::function<void(PlayerAbility&)> work);

protected:
    bool InternalPerform(float scale) override;
    void InternalComplete() override;
    void InternalInterrupt() override;

private:
    void CleanUp();
    bool cleanedUp = false;
};

/// A plain dash: a push along the ability's direction, through the crowd for its duration.
class Dash : public PlayerAbility {
public:
    static void Describe(engine::TypeInfo<Dash>& type);
    float vfxHeightPos = 1;
    float dashItensity = 40;
    void PerformAbility() override;
    /// A plain dash only moves the character.
    bool CanHurt() const override { return false; }

    /// Pushes the performer by `intensity` along its ability direction, passing through actors.
    static void DashPush(Actor& performer, float intensity, float duration);
    /// The performer's ability visual at its position, looking along the ability direction.
    static void DashVisual(Actor& performer, float height);
};

}  // namespace game

// The abilities that hit what is around or in front of the character with the crowd's blasts: the
// cone stomp, its double, and the kick.
#include "actors/abilities/cone_attacks.h"

#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/crowd_control.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "player/player_controller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>

namespace game {

namespace {

/// Rows of a cone, and the time between them.
constexpr int32_t ConeRows = 5;
constexpr float RowStep = 0.05f;
/// Radius of each blast of a cone.
constexpr float BlastRadius = 1.6f;
/// Rows nearer than this have one middle blast, farther ones two.
constexpr float SplitRowDistance = 5;
/// How long the stomp's visual and each blast's visual stay.
constexpr float StompVisualSeconds = 0.5f;
constexpr float BlastVisualSeconds = 1.5f;

// A zero vector stays zero instead of turning into NaN. A cone without a direction then puts its
// blasts on the character's own position.
glm::vec3 NormalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0);
}

glm::vec3 TurnedAboutUp(glm::vec3 v, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

/// Rounds a real quotient of an integer product by 100, halves to even.
int32_t PercentOf(int32_t a, int32_t b) {
    // The product is formed in 32-bit integers before the division, so `a * b` must fit there. For
    // example, 30 percent of 15 is 4.5 and gives 4.
    return engine::RoundToInt(static_cast<float>(a * b) / 100.0f);
}

// Gives null for a null actor or one that is not a player; the callers then skip the visuals and
// still deal the damage.
PlayerController* AsPlayer(Actor* actor) {
    return dynamic_cast<PlayerController*>(actor);
}

/// The turn that looks along the flat direction, or none for a zero one.
glm::quat LookAlong(glm::vec3 along) {
    // The height is dropped before the length test, so a direction straight up or down also yields
    // no turn. Looking along the up axis would leave the rotation undefined.
    along.y = 0;
    if (glm::length(along) < 1e-5f) return glm::quat(1, 0, 0, 0);
    return glm::quatLookAtLH(glm::normalize(along), glm::vec3(0, 1, 0));
}

}  // namespace

void ConeAttack::Describe(engine::TypeInfo<ConeAttack>& type) {
    type.Field("coneAreaPrefab", &ConeAttack::coneAreaPrefab);
    type.Field("vfxHeightPos", &ConeAttack::vfxHeightPos);
    type.Field("range", &ConeAttack::range);
    type.Field("angle", &ConeAttack::angle);
    type.Field("damage", &ConeAttack::damage);
    type.Field("pushForce", &ConeAttack::pushForce);
    type.Field("feedbackduration", &ConeAttack::feedbackduration);
    type.Field("randomAmplitude", &ConeAttack::randomAmplitude);
}

float ConeAttack::LastBlastDelay() const {
    return RowStep * (ConeRows - 1);
}

// Lands the first row at once and schedules the others, then shows the marker if the precise area
// is wanted. Rows are independent calls of DelayExplosion, each with its own position and
// direction.
void ConeAttack::PerformAbility() {
    PlayerAbility::PerformAbility();
    Actor* performer = Performer.Get();
    if (!performer) return;
    // A current target overrides the direction. It is written to the performer rather than kept in
    // a local, because the later rows read it from there; if it changes in between, they follow
    // the new one.
    if (Actor* target = performer->CurrentTarget.Get())
        performer->abilityDirection = target->Owner().WorldPosition() - performer->Owner().WorldPosition();
    const glm::vec3 at = performer->Owner().WorldPosition();
    if (PlayerController* player = AsPlayer(performer))
        PlaceVisual(player->abilityVFX2, at + glm::vec3(0, vfxHeightPos, 0), performer->abilityDirection,
                    StompVisualSeconds);
    // Each row covers a fifth of the range: with a range of 10 the rows are 2 deep and their
    // blasts are centred 1, 3, 5, 7 and 9 away.
    const float rowRadius = range / ConeRows;
    DelayExplosition(1, rowRadius, at, NormalizedOrZero(performer->abilityDirection), angle);
    // Each later row starts from where the character stands then.
    for (int32_t segment = 2; segment <= ConeRows; ++segment)
        Later(RowStep * static_cast<float>(segment - 1), [segment, rowRadius](PlayerAbility& self) {
            // The cast holds because the callback is scheduled by a ConeAttack and is handed the
            // ability it was scheduled on.
            auto& cone = static_cast<ConeAttack&>(self);
            Actor* now = cone.Performer.Get();
            // The ability may have ended since the row was scheduled, and then there is no
            // character to take a position from.
            if (!now) return;
            cone.DelayExplosition(segment, rowRadius, now->Owner().WorldPosition(),
                                  NormalizedOrZero(now->abilityDirection), cone.angle);
        });
    if (showPreciseArea && coneAreaPrefab) {
        auto marker = engine::Instantiate(*coneAreaPrefab, at + glm::vec3(0, vfxHeightPos, 0),
                                          LookAlong(performer->abilityDirection));
        engine::Destroy(marker, feedbackduration);
        coneArea = marker->GetComponentInChildren<engine::GroundShape>(true);
        if (coneArea) {
            // The drawn sector matches the blasts: an angle of 90 spans -45 to 45 degrees, where
            // the outer blasts of each row are centred. Their own radius reaches somewhat past its
            // edges.
            coneArea->radius = range;
            coneArea->fromDegrees = -angle / 2;
            coneArea->toDegrees = angle / 2;
        }
    }
}

// Lands one row, with `segment` counted from 1. Blasts sit halfway through the row's depth, two on
// the cone's edges and one or two between them. With an angle of 90 a near row has them at -45, 0
// and 45 degrees, a far one at -45, -22.5, 22.5 and 45.
void ConeAttack::DelayExplosition(int32_t segment, float segmentdRadius, glm::vec3 target,
                                  glm::vec3 direction, float pangle) {
    const float start = static_cast<float>(segment - 1) * segmentdRadius;
    const float middle = start + segmentdRadius / 2;
    // The test uses the near edge of the row, not its middle. Rows 2 deep start at 0, 2, 4, 6 and
    // 8, so the first three get one middle blast and the last two get two, as the arc to fill
    // widens with distance.
    if (start < SplitRowDistance) {
        ConeExplosionFragment(target + direction * middle);
    } else {
        ConeExplosionFragment(target + TurnedAboutUp(direction, -pangle / 4) * middle);
        ConeExplosionFragment(target + TurnedAboutUp(direction, pangle / 4) * middle);
    }
    ConeExplosionFragment(target + TurnedAboutUp(direction, -pangle / 2) * middle);
    ConeExplosionFragment(target + TurnedAboutUp(direction, pangle / 2) * middle);
}

// A row that comes due after the ability ended has no performer to hurt the crowd for.
void ConeAttack::ConeExplosionFragment(glm::vec3 target) {
    Actor* performer = Performer.Get();
    if (!performer) return;
    if (PlayerController* player = AsPlayer(performer)) {
        engine::Random& random = Util::EngineRandom();
        // The scatter moves only the visual; the explosion below is centred on the exact target.
        const float x = random.Range(-randomAmplitude, randomAmplitude);
        const float z = random.Range(-randomAmplitude, randomAmplitude);
        PlaceVisual(player->abilityVFX, target + glm::vec3(x, vfxHeightPos, z), glm::vec3(0),
                    BlastVisualSeconds);
    }
    std::vector<EffectCapability<IAE_AbilityEffect>> enemy, self;
    SplitAbilityEffects(*performer, enemy, self);
    // The rounded damage is passed as both minimum and maximum, so there is no spread between
    // them.
    const int32_t points = engine::RoundToInt(damage);
    if (CrowdControl* crowd = performer->Crowd.Get())
        crowd->Explosion(target, BlastRadius, DamageType::Piercing, points, points, DamageOrigin::Melee,
                         "stomp", pushForce, 1, Team::Good, nullptr, nullptr, false, false,
                         cameraShakeDefinition, false, enemy);
    // Once a blast, fifteen times a cone: the self effects are made for that.
    for (const auto& effect : self)
        if (Performer) effect->TriggerEffect(*Performer);
}

void ConeAttackDouble::Describe(engine::TypeInfo<ConeAttackDouble>& type) {
    type.Field("delayAttackDouble", &ConeAttackDouble::delayAttackDouble);
}

// The repeat of the last row is the last work: with a delay of 0.3 s it comes 0.5 s after the
// cusp, and the ability has to last longer than that.
float ConeAttackDouble::LastBlastDelay() const {
    return ConeAttack::LastBlastDelay() + delayAttackDouble;
}

// Runs for each row, so every row gets its own repeat and the second cone keeps the 0.05 s rhythm
// of the first.
void ConeAttackDouble::DelayExplosition(int32_t segment, float segmentdRadius, glm::vec3 target,
                                        glm::vec3 direction, float pangle) {
    ConeAttack::DelayExplosition(segment, segmentdRadius, target, direction, pangle);
    DelayDoubleExplosion(segment, segmentdRadius, target, direction, pangle);
}

void ConeAttackDouble::DelayDoubleExplosion(int32_t segment, float segmentdRadius, glm::vec3 target,
                                            glm::vec3 direction, float pangle) {
    // The arguments are captured by value, so the repeat lands where the first blasts did, even if
    // the character has moved or turned since.
    Later(delayAttackDouble, [=](PlayerAbility& self) {
        // The base version is named on purpose: the plain call would reach the override, which
        // schedules another repeat, and the blasts would go on for as long as the ability lasts.
        static_cast<ConeAttackDouble&>(self).ConeAttack::DelayExplosition(segment, segmentdRadius, target,
                                                                          direction, pangle);
    });
}

void Kick::Describe(engine::TypeInfo<Kick>& type) {
    type.Field("kickAreaPrefab", &Kick::kickAreaPrefab);
    type.Field("kickInnerAreaColor", &Kick::kickInnerAreaColor);
    type.Field("kickOuterAreaColor", &Kick::kickOuterAreaColor);
    type.Field("damage", &Kick::damage);
    type.Field("vfxHeightPos", &Kick::vfxHeightPos);
    type.Field("range", &Kick::range);
    type.Field("pushForce", &Kick::pushForce);
    type.Field("feedbackduration", &Kick::feedbackduration);
}

// Deals a single blast around the character, with `range` as its radius, after the performer's
// stat effects have adjusted damage and push. The area marker is only shown and faded; it plays no
// part in what is hit.
void Kick::PerformAbility() {
    Actor* performer = Performer.Get();
    if (!performer) return;
    std::vector<EffectCapability<IAE_AbilityEffect>> enemy, self;
    SplitAbilityEffects(*performer, enemy, self);
    // Working copies: the stat effects change these, and the fields keep their values for the next
    // kick.
    DamageBlock dealt = damage;
    float push = pushForce;
    for (const auto& stats : performer->AbilityStatsEffects()) {
        if (!stats.capability) continue;
        const AbilityStats record = stats->AbilityStatsModifier();
        // Push changes build on each other, each record modifying the result of the one before.
        if (record.pushForce) push = record.pushForce->Modify(push);
        if (record.damage) dealt = ModifyDamage(*record.damage, record.damageMode);
    }
    const glm::vec3 at = performer->Owner().WorldPosition();
    // Without a crowd no blast is dealt, but the self effects and the visuals below still run.
    if (CrowdControl* crowd = performer->Crowd.Get())
        crowd->Explosion(at, range, dealt, DamageOrigin::Melee, "kick", push, 0.8f, Team::Good, nullptr,
                         nullptr, false, false, cameraShakeDefinition, enemy);
    // The performer is tested again before each effect, since an effect may end the ability and
    // with it the hold on the character.
    for (const auto& effect : self)
        if (Performer) effect->TriggerEffect(*Performer);
    if (PlayerController* player = AsPlayer(performer))
        if (auto visual = PlaceVisual(player->abilityVFX, at + glm::vec3(0, vfxHeightPos, 0), glm::vec3(0),
                                      feedbackduration))
            visual->SetLocalScale(glm::vec3(range));
    if (showPreciseArea && kickAreaPrefab) {
        auto marker = engine::Instantiate(*kickAreaPrefab, at + glm::vec3(0, 0.1f, 0), glm::quat(1, 0, 0, 0));
        engine::Destroy(marker, feedbackduration);
        kickArea = marker->GetComponentInChildren<engine::GroundShape>(true);
        if (kickArea) kickArea->radius = range;
    }
    const engine::Ref<engine::GroundShape> area = kickArea;
    // The shared pointer keeps this ability alive until the tween is done with it, even if the
    // ability ends sooner.
    const auto copy = std::static_pointer_cast<Kick>(shared_from_this());
    engine::Tweens::Value(0, feedbackduration, feedbackduration, [copy, area](float t) {
        // The marker is destroyed after the same `feedbackduration` as the tween runs, so the
        // shape may be gone by the last step.
        if (area) copy->UpdateKickArea(*area, t);
    });
}

void Kick::UpdateKickArea(engine::GroundShape& area, float time) const {
    if (!showPreciseArea) return;
    // Gives the share of the time that has passed: 0.25 s of 0.5 s is 0.5, which halves colour and
    // opacity. A duration of 0 counts as fully faded and avoids the division.
    const float fade = feedbackduration > 0 ? std::clamp(time / feedbackduration, 0.0f, 1.0f) : 1.0f;
    area.innerColor = kickInnerAreaColor + (glm::vec4(0) - kickInnerAreaColor) * fade;
    area.outerColor = kickOuterAreaColor + (glm::vec4(0) - kickOuterAreaColor) * fade;
}

// Applies a stat's damage block to a copy of the kick's own and returns it; the field stays as it
// is. Minimum and maximum are handled separately for each damage type, and `damageMode` decides
// what the stat's numbers mean.
DamageBlock Kick::ModifyDamage(const DamageBlock& statDamage, int32_t damageMode) const {
    DamageBlock result = damage;
    const auto mode = static_cast<DamageMode>(damageMode);
    constexpr int32_t types = DamageBlock::DamageTypesCount;
    auto stat = [&](int32_t k) -> const DamageStat& {
        return statDamage.GetDamage(static_cast<DamageType>(k));
    };
    auto entry = [&](int32_t k) -> DamageStat& { return result.GetDamage(static_cast<DamageType>(k)); };
    switch (mode) {
        case DamageMode::Add:
            for (int32_t k = 0; k < types; ++k) {
                entry(k).Min += stat(k).Min;
                entry(k).Max += stat(k).Max;
            }
            break;
        // Zeros count as well: a type that the stat leaves at 0 ends up dealing nothing.
        case DamageMode::Replace:
            for (int32_t k = 0; k < types; ++k) {
                entry(k).Min = stat(k).Min;
                entry(k).Max = stat(k).Max;
            }
            break;
        case DamageMode::PercentageChange:
            for (int32_t k = 0; k < types; ++k) {
                // The stat holds the change, not the factor: 20 asks for 120 percent, 0 for 100
                // percent and -100 for 0 percent.
                entry(k).Min = Util::CeilPercent(entry(k).Min, stat(k).Min + 100);
                entry(k).Max = Util::CeilPercent(entry(k).Max, stat(k).Max + 100);
            }
            break;
        case DamageMode::ConversionPercent:
        case DamageMode::AdditivePercent: {
            // Negative entries give their share of a type's damage to the pools (and, when
            // converting, take it from that type); positive entries receive their share of the pool.
            const bool converting = mode == DamageMode::ConversionPercent;
            int32_t poolMin = 0, poolMax = 0, extra = 0;
            // The pools must be complete before anything is handed out, because a receiving type
            // may come earlier in the order than a giving one. Hence two passes.
            for (int32_t k = 0; k < types; ++k) {
                const DamageStat& s = stat(k);
                DamageStat& e = entry(k);
                if (s.Min < 0) {
                    // Suppose a type has a minimum of 20 and a stat of -50: its share is 10.
                    // Converting leaves it 10, adding leaves it 20, and the pool gets 10 in both
                    // modes.
                    const int32_t c = PercentOf(-s.Min, e.Min);
                    if (converting) e.Min -= c;
                    poolMin += c;
                }
                if (s.Max < 0) {
                    const int32_t c = PercentOf(-s.Max, e.Max);
                    if (converting) e.Max -= c;
                    poolMax += c;
                }
                if (s.Min > 0) extra += PercentOf(s.Min, e.Min);
                if (s.Max > 0) extra += PercentOf(s.Max, e.Max);
            }
            const int32_t baseMin = poolMin + (poolMin <= 0 && poolMax <= 0 ? extra : 0);
            for (int32_t k = 0; k < types; ++k) {
                const DamageStat& s = stat(k);
                DamageStat& e = entry(k);
                // Each receiver takes its percentage of the whole pool, not of what others left.
                // From a pool of 10, two types at 50 get 5 each, and two at 100 get 10 each.
                if (s.Min > 0) e.Min += PercentOf(baseMin, s.Min);
                if (s.Max > 0) e.Max += PercentOf(poolMax, s.Max);
            }
            break;
        }
        case DamageMode::DontTouch:
        // The mode arrives as a plain integer, so a number that matches no mode also ends here and
        // the damage stays unchanged.
        default:
            break;
    }
    return result;
}

ENGINE_REGISTER(ConeAttack, PlayerAbility);
ENGINE_REGISTER(ConeAttackDouble, ConeAttack);
ENGINE_REGISTER(Kick, PlayerAbility);

}  // namespace game

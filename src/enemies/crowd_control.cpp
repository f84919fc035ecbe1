/*
 * Keeps the stage's actors in one list per team, and runs the per-frame passes, range scans, area
 * damage and splash effects. Register and Unregister maintain the team lists, while ActorScan
 * reads the lists held by the level tiles. Blasts, splashes and dashes scan into an array borrowed
 * through a HitScope, so a hit that sets off another blast does not overwrite the list its caller
 * is still walking. Each frame the map passes wait for a generated room, but DecayPass runs
 * regardless. When the last bad actor unregisters, the stage is reported as cleared.
 */
#include "enemies/crowd_control.h"
#include "engine/content/link_codec.h"
#include "flow/feedback/feedback.h"

#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "effects/actor_effect.h"
#include "enemies/zombie_ai.h"
#include "enemies/zombie_controller.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_manager.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"

#include <glm/gtx/vector_angle.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace game {
namespace {

constexpr std::size_t TeamIndex(Team team) {
    return static_cast<std::size_t>(team);
}

/// The tile under a world point, as the generator computes it; an infinite quotient gives 0.
glm::ivec2 TileOf(const RoomGenerator& generator, glm::vec3 point) {
    // A tile is centred on its origin, hence the added half: with size 10 and origin 0, a point at
    // 14 gives (14 + 5) / 10 = 1.9 and so tile 1. The cast cuts toward zero, so -12 gives -0.7 and
    // tile 0, not -1.
    const float size = generator.TileSize();
    const glm::vec3 origin = generator.TileToLocal(0, 0);
    auto axis = [size](float value) {
        const float quotient = (value + size / 2) / size;
        return std::isfinite(quotient) ? static_cast<int>(quotient) : 0;
    };
    return {axis(point.x - origin.x), axis(point.z - origin.z)};
}

/// The falloff position of an actor at distance d: 1 at the rim and also exactly on the centre.
float FalloffPosition(float distance, float radius) {
    if (distance == 0) return 1;
    return std::clamp(distance / radius, 0.0f, 1.0f);
}

bool Usable(const engine::Ref<Actor>& actor) {
    return actor.IsAlive();
}

/// The damage factor of a body at a falloff position: 1 at the centre, `falloff` at the rim.
float Multiplier(float falloff, float position) {
    return 1 + (falloff - 1) * position;
}

/// The reach of an explosion that passes over nobody it found.
constexpr auto EveryBody = [](const auto&) { return true; };

/// The whole-number hit of an explosion: a roll between the scaled bounds, doubled against the
/// bad team.
void WholeNumberHit(Actor& actor, glm::vec3 direction, float multiplier, DamageType damageType,
                    int32_t damageMin, int32_t damageMax, DamageOrigin origin, const std::string& damageTag,
                    float pushForce, Team sourceTeam, Actor* shooter) {
    // The cast drops the fraction of each bound: damage of 10 to 20 at a multiplier of 0.75 rolls
    // between 7 and 15. Doubling follows the roll, so a roll of 9 becomes 18 points for a bad
    // actor, whichever team fired.
    int32_t pts =
        Util::EngineRandom().Range(static_cast<int32_t>(multiplier * static_cast<float>(damageMin)),
                                   static_cast<int32_t>(multiplier * static_cast<float>(damageMax)));
    if (actor.team == Team::Bad) pts <<= 1;
    actor.Damage(actor.TargetingCenter, direction, shooter, nullptr, sourceTeam, pts, false, damageType,
                 DamageSource::Explosion, origin, damageTag, multiplier * pushForce);
}

/// The explosion's ability effects, on a body of another team that the hit left.
void TriggerAbilities(Actor& actor, const engine::Ref<Actor>& entry, Team sourceTeam,
                      std::span<const EffectCapability<IAE_AbilityEffect>> abilityEffects) {
    // The entry is tested before the actor is read, since the hit just dealt may have destroyed it
    // and left the plain reference dangling.
    if (abilityEffects.empty() || !entry || actor.team == sourceTeam) return;
    for (const auto& ability : abilityEffects)
        if (ability.capability) ability->TriggerEffect(actor);
}

}  // namespace

void CrowdControl::Describe(engine::TypeInfo<CrowdControl>& type) {
    type.Field("explosionMarkers", &CrowdControl::explosionMarkers);
    type.Field("slashEffect", &CrowdControl::slashEffect);
    type.Field("healthBarPool", &CrowdControl::healthBarPool);
}
ENGINE_REGISTER(CrowdControl, GameComponent);

CrowdControl::CrowdControl()
    : rnd(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    // The arrays sit behind unique_ptr so that they stay in place when hitStack grows: a HitScope
    // further up the call stack still refers to its own.
    hitStack.reserve(8);
    for (int i = 0; i < 4; ++i)
        hitStack.push_back(std::make_unique<HitArray>());
    decayingList.reserve(256);
}

CrowdControl::~CrowdControl() = default;

void CrowdControl::InternalAwake() {
    for (auto& list : teamLists) {
        list.clear();
        list.reserve(512);
    }
}

// Looks in the game manager first, then in the cache, and only then searches the scene's roots,
// remembering what it finds. It returns null without a game manager, so a caller that got a
// generator may use GMgr unchecked, as the map passes do.
RoomGenerator* CrowdControl::Generator() const {
    if (!GMgr) return nullptr;
    if (auto known = GMgr->Generator()) return known.Get();
    if (RoomGenerator* cached = generatorCache.Get()) return cached;
    engine::Scene& scene = OwnerOrNull() ? Owner().GetScene() : engine::Application::Current().ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (auto root = scene.Root(i))
            if (auto found = root->GetComponentInChildren<RoomGenerator>(true)) {
                generatorCache = found;
                return found.Get();
            }
    return nullptr;
}

// Registry.

void CrowdControl::Register(Actor& actor) {
    auto& list = teamLists[TeamIndex(actor.team)];
    if (std::find(list.begin(), list.end(), &actor) == list.end()) list.emplace_back(&actor);
    actor.UpdateTiling(false);
    RegisterHealthBarFor(actor);
    if (actor.UpdateVisibility()) actor.ViewActivate();
}

void CrowdControl::RegisterHealthBarFor(Actor& actor) {
    if (IHealthBars* bars = healthBarPool.Get()) bars->AttachTo(actor);
}

void CrowdControl::Unregister(Actor& actor) {
    // Actors torn down with their scene or at exit leave the lists untouched; otherwise the last
    // bad one to go would report the stage as cleared.
    if ((GMgr && GMgr->IsSwitchingScenes) || Lifecycle::IsQutting()) return;
    // The tile keeps its own two lists, which ActorScan reads. The team must still be the one the
    // actor was listed under, or the erasures look in the wrong list and leave an entry behind.
    if (LevelTile* tile = actor.CurrentTile()) {
        std::erase(tile->Actors, engine::Ref<Actor>(&actor));
        std::erase(tile->Teams[TeamIndex(actor.team)], engine::Ref<Actor>(&actor));
    }
    std::erase(teamLists[TeamIndex(actor.team)], engine::Ref<Actor>(&actor));
    // Must follow the erasure, since completion means an empty bad list. The removal of an actor
    // of another team does not ask.
    if (actor.team == Team::Bad && CheckForCompletion() && Manager())
        Manager()->NotifyStageCleared(false, false, true);
}

bool CrowdControl::CheckForCompletion() const {
    return teamLists[TeamIndex(Team::Bad)].empty() && Generator() != nullptr;
}

// The span views the live list: registering or unregistering an actor may move or shorten the
// storage under it, so it must not be kept or walked across such calls.
std::span<const engine::Ref<Actor>> CrowdControl::GetTeamList(Team team) const {
    return teamLists[TeamIndex(team)];
}

Actor* CrowdControl::GetRandomFromTeam(Team team) {
    const auto& list = teamLists[TeamIndex(team)];
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(rnd.Range(0, static_cast<int32_t>(list.size())))].Get();
}

// Per-frame passes.

void CrowdControl::InternalUpdate() {
    GameComponent::InternalUpdate();
    if (RoomGenerator* generator = Generator(); generator && generator->IsRoomGenerated()) {
        VisibilityPass(*generator);
        NavigationPass(*generator);
        if (!generator->IsEndBossStage()) CatchUpPass();
    }
    // Runs even without a generated map, so bodies already waiting still sink and go.
    DecayPass();
}

void CrowdControl::VisibilityPass(RoomGenerator& generator) {
    const int x0 = std::clamp(GMgr->TileBoundAA.x, 0, 99), x1 = std::clamp(GMgr->TileBoundBB.x, 0, 99);
    const int y0 = std::clamp(GMgr->TileBoundAA.y, 0, 99), y1 = std::clamp(GMgr->TileBoundBB.y, 0, 99);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            if (!generator.OnMap(x, y)) continue;
            LevelTile& tile = generator.Map(x, y);
            // Goes by index and reads the size anew at each step, so an update that takes an actor
            // off this tile cannot leave a stale iterator; the actor that slides into its place
            // waits for a later frame.
            for (std::size_t i = 0; i < tile.Actors.size(); ++i)
                if (Actor* actor = tile.Actors[i].Get()) actor->UpdateVisibility();
        }
}

void CrowdControl::NavigationPass(RoomGenerator& generator) {
    glm::vec3 camera{0};
    if (GMgr->MainCamera) camera = GMgr->MainCamera->Owner().WorldPosition();
    for (int y = GMgr->TileBoundAA.y; y <= GMgr->TileBoundBB.y; ++y)
        for (int x = GMgr->TileBoundAA.x; x <= GMgr->TileBoundBB.x; ++x) {
            if (!generator.OnMap(x, y)) continue;
            LevelTile& tile = generator.Map(x, y);
            int count = static_cast<int>(tile.Actors.size());
            if (count == 0) continue;
            int budget = NavigationBudget;
            // Shares a fixed number of zombie updates among the crowd of a tile, resuming where
            // the last frame stopped. Were the budget 3, a tile of 10 zombies would serve 0 to 2,
            // then 3 to 5, 6 to 8, and then 9, 0 and 1. Other actors cost no budget, and while the
            // list keeps its length, count prevents a second turn in the same visit.
            for (int visited = 0; visited < count && budget > 0; ++visited) {
                const int index = tile.NavRobin % count;
                tile.NavRobin = (tile.NavRobin + 1) % count;
                if (Actor* actor = tile.Actors[static_cast<std::size_t>(index)].Get()) {
                    actor->UpdateSilhouetteVisibility(camera);
                    if (auto* zombie = dynamic_cast<ZombieController*>(actor)) {
                        zombie->UpdateNavigation();
                        --budget;
                    }
                }
                // A stale count could index past the end of a list that UpdateNavigation
                // shortened, and a fresh count of zero must leave the loop before the next
                // remainder is taken.
                count = static_cast<int>(tile.Actors.size());
                if (count == 0) break;
            }
        }
}

void CrowdControl::CatchUpPass() {
    const auto& list = teamLists[TeamIndex(Team::Bad)];
    if (list.empty()) return;
    bool caughtUp = false;
    // Looks at up to ten actors and moves at most one per frame, which spreads the cost: with 25
    // bad actors, none of them due to catch up, a full round takes three frames.
    for (int attempt = 0; attempt < 10 && !caughtUp && !list.empty(); ++attempt) {
        catchUpRobin %= static_cast<int32_t>(list.size());
        auto* zombie = dynamic_cast<ZombieController*>(list[static_cast<std::size_t>(catchUpRobin)].Get());
        if (zombie && zombie->Alive() && zombie->ShouldCatchUp()) {
            zombie->CatchUpToTarget();
            caughtUp = true;
        }
        // The list is held by reference and catching up may have emptied it, which would make this
        // a remainder by zero.
        if (!list.empty()) catchUpRobin = (catchUpRobin + 1) % static_cast<int32_t>(list.size());
    }
}

void CrowdControl::DecayPass() {
    const float dt = engine::Time::Delta();
    for (std::size_t i = 0; i < decayingList.size();) {
        Decay& entry = decayingList[i];
        Actor* body = entry.body.Get();
        if (!body || body->IsDestroying()) {
            decayingList.erase(decayingList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (entry.decayDelay > 0) {
            entry.decayDelay -= dt;
            body->ForceUpdate();
        } else if (entry.decaySlide > 0) {
            entry.decaySlide -= dt;
            engine::Node& node = body->Owner();
            node.SetWorldPosition(node.WorldPosition() - glm::vec3(0, 0.25f * dt, 0));
            body->ForceUpdate();
        } else {
            engine::Destroy(engine::Ref<engine::Object>(&body->Owner()));
            decayingList.erase(decayingList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void CrowdControl::StartDecay(Actor& actor) {
    // A repeated call leaves the running timers as they are and keeps the body from being queued
    // twice.
    for (const auto& entry : decayingList)
        if (entry.body == &actor) return;
    decayingList.push_back({engine::Ref<Actor>(&actor), DecayDelay, DecaySlideLength});
}

// Spatial queries.

int32_t CrowdControl::ActorScan(glm::vec3 origin, float radius, std::span<engine::Ref<Actor>> output,
                                int32_t teamMask, int32_t maxCount) const {
    RoomGenerator* generator = Generator();
    if (!generator) return 0;
    // Zero or less asks for as many as the output holds, and a larger count is cut to that size.
    // The scan stops at the limit in tile order, so a cut result is not the nearest actors.
    int32_t limit = maxCount > 0 ? maxCount : static_cast<int32_t>(output.size());
    limit = std::min(limit, static_cast<int32_t>(output.size()));
    if (limit < 1) return 0;
    glm::ivec2 low = TileOf(*generator, origin - glm::vec3(radius, 0, radius));
    glm::ivec2 high = TileOf(*generator, origin + glm::vec3(radius, 0, radius));
    // The map's edge clamps the rectangle; a tile beyond it is not visited again as its neighbour.
    low = glm::max(low, glm::ivec2(0));
    high = glm::min(high, glm::ivec2(generator->MapWidth - 1, generator->MapHeight - 1));
    if (high.x < low.x || high.y < low.y) return 0;
    // A mask that only the good team passes reads the tiles' good lists, which keep the order
    // of the tiles' actors: a zombie's search for the player need not look at the whole crowd.
    const bool goodOnly = (teamMask & 3) == 0;
    int32_t found = 0;
    for (int x = low.x; x <= high.x && found < limit; ++x)
        for (int y = low.y; y <= high.y && found < limit; ++y) {
            const LevelTile& tile = generator->Map(x, y);
            if (!tile.Active) continue;
            for (const auto& entry : goodOnly ? tile.Teams[TeamIndex(Team::Good)] : tile.Actors) {
                if (found >= limit) break;
                Actor* actor = entry.Get();
                if (!actor || !PassesTeamMask(actor->team, teamMask)) continue;
                // Bodies are spheres too, and squares are compared to save the root: with a radius
                // of 3 and a SphereRadius of 0.5, an actor 3.4 away counts, as 11.56 is not above
                // 12.25. Height counts here, though the tiles were chosen by x and z alone.
                const float reach = radius + actor->SphereRadius;
                const glm::vec3 offset = actor->TargetingCenter - origin;
                if (glm::dot(offset, offset) <= reach * reach)
                    output[static_cast<std::size_t>(found++)] = entry;
            }
        }
    return found;
}

void CrowdControl::WarnAISphere(Actor* source, glm::vec3 position, float radius, Team targetTeam) {
    // Scans one unit wider than the danger but passes on the true radius, so zombies just outside
    // are told as well. scanCache is one shared buffer, so DangerWarningSphere must not lead back
    // into this method while the loop reads it.
    const int32_t found = ActorScan(position, radius + 1, scanCache, static_cast<int32_t>(targetTeam));
    for (int32_t i = 0; i < found; ++i) {
        auto* zombie = dynamic_cast<ZombieController*>(scanCache[static_cast<std::size_t>(i)].Get());
        if (zombie && zombie->AI() && zombie->team == targetTeam)
            zombie->AI()->DangerWarningSphere(source, position, radius);
    }
}

void CrowdControl::WarnAICapsule(Actor* source, glm::vec3 start, glm::vec3 end, float radius,
                                 Team targetTeam) {
    const glm::vec3 span = end - start;
    const float length = glm::length(span);
    // Without length there is no direction to cast along, and the division below would give NaN.
    if (length <= 0) return;
    const std::size_t hits =
        engine::Physics::SphereCastAll(start, radius, span / length, length, physCache,
                                       RuntimeConstants::Layers().ActorsScan, engine::QueryTriggers::Ignore);
    for (std::size_t i = 0; i < hits; ++i) {
        const auto& collider = physCache[i].collider;
        if (!collider) continue;
        auto zombie = collider->Owner().GetComponent<ZombieController>();
        if (zombie && zombie->AI() && zombie->team == targetTeam)
            zombie->AI()->DangerWarningCapsule(source, start, end, radius);
    }
}

// Area damage and effects.

CrowdControl::HitScope::HitScope(CrowdControl& crowd)
    : crowd(crowd), hits([&crowd]() -> HitArray& {
          // Each nested scope takes the next array, and a new one is made when all are in use:
          // four are built at the start, so a fifth scope opened inside four others adds one.
          if (crowd.hitDepth == crowd.hitStack.size()) crowd.hitStack.push_back(std::make_unique<HitArray>());
          return *crowd.hitStack[crowd.hitDepth++];
      }()) {}

CrowdControl::HitScope::~HitScope() {
    // Drops the handles before giving the array back. Scopes must end in the reverse of the order
    // they began, since hitDepth only counts how many arrays are in use.
    for (auto& entry : hits)
        entry = {};
    --crowd.hitDepth;
}

void CrowdControl::AfterExplosion(glm::vec3 epicenter, float radius, glm::vec4 color, bool showVisual,
                                  int32_t count,
                                  const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition) {
    if (showVisual && explosionMarkers) explosionMarkers->ShowBlast(epicenter, radius, color, 0.5f);
    if (count > 0 && GMgr) Feedback::Of(GMgr).Shake(impulseDefinition);
}

void CrowdControl::ShowSlash(Actor& actor) {
    if (!slashEffect || !GMgr) return;
    if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
        effects->SpawnAt(slashEffect, engine::Ref<engine::Node>(&actor.Owner()), glm::vec3(0, 2, 0), true);
}

template <typename Reaches, typename Hit>
int32_t CrowdControl::Blast(glm::vec3 epicenter, float radius, Actor* exception, bool ignoreFrozen,
                            Reaches&& reaches, Hit&& hit) {
    HitScope scope(*this);
    const int32_t found = ActorScan(epicenter, radius, scope.hits, AreaMask);
    int32_t processed = 0;
    for (int32_t i = 0; i < found; ++i) {
        const engine::Ref<Actor> entry = scope.hits[static_cast<std::size_t>(i)];
        // Tested at the actor's turn as well as at the scan, since an earlier hit in this loop may
        // have destroyed or killed it.
        if (!Usable(entry)) continue;
        Actor& actor = *entry;
        if (&actor == exception || !actor.Alive() || (ignoreFrozen && actor.IsFrozen())) continue;
        const glm::vec3 offset = actor.TargetingCenter - epicenter;
        const float distance = glm::length(offset);
        const BlastTarget target{actor, entry, offset, distance,
                                 distance > 0.00001f ? offset / distance : glm::vec3(0)};
        if (!reaches(target)) continue;
        hit(target);
        ++processed;
    }
    return processed;
}

int32_t CrowdControl::Explosion(glm::vec3 epicenter, float radius, DamageType damageType, int32_t damageMin,
                                int32_t damageMax, DamageOrigin origin, const std::string& damageTag,
                                float pushForce, float falloff, Team sourceTeam, Actor* shooter,
                                Actor* exception, bool showVisual, bool ignoreFrozen,
                                const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition,
                                bool showSlash,
                                std::span<const EffectCapability<IAE_AbilityEffect>> abilityEffects) {
    const int32_t processed =
        Blast(epicenter, radius, exception, ignoreFrozen, EveryBody, [&](const BlastTarget& target) {
            // At distance 2 of a radius of 4 with a falloff of 0.5, the position is 0.5 and the
            // multiplier 1 - 0.5 * 0.5 = 0.75, which scales both damage and push.
            const float multiplier = Multiplier(falloff, FalloffPosition(target.distance, radius));
            WholeNumberHit(target.actor, target.direction, multiplier, damageType, damageMin, damageMax,
                           origin, damageTag, pushForce, sourceTeam, shooter);
            TriggerAbilities(target.actor, target.entry, sourceTeam, abilityEffects);
            // The entry is checked once more because the hit or an ability may have destroyed the
            // actor, whose node the slash is attached to.
            if (showSlash && target.entry) ShowSlash(target.actor);
        });
    AfterExplosion(epicenter, radius, DamageColors::Get(damageType), showVisual, processed,
                   impulseDefinition);
    return processed;
}

int32_t CrowdControl::Explosion(glm::vec3 epicenter, float radius, const DamageBlock& damage,
                                DamageOrigin origin, const std::string& damageTag, float pushForce,
                                float falloff, Team sourceTeam, Actor* shooter, Actor* exception,
                                bool showVisual, bool ignoreFrozen,
                                const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition,
                                std::span<const EffectCapability<IAE_AbilityEffect>> abilityEffects) {
    DamageBlock scaled;
    const int32_t processed =
        Blast(epicenter, radius, exception, ignoreFrozen, EveryBody, [&](const BlastTarget& target) {
            const float multiplier = Multiplier(falloff, FalloffPosition(target.distance, radius));
            // Rounded half to even and never doubled: the block's rolls are the hit's.
            scaled.CopyFrom(damage, multiplier);
            Actor& actor = target.actor;
            actor.Damage(actor.TargetingCenter, target.direction, shooter, nullptr, sourceTeam, scaled, false,
                         DamageSource::Explosion, origin, damageTag, multiplier * pushForce);
            TriggerAbilities(target.actor, target.entry, sourceTeam, abilityEffects);
        });
    AfterExplosion(epicenter, radius, DamageColors::Get(damage), showVisual, processed, impulseDefinition);
    return processed;
}

int32_t CrowdControl::ExplosionInArc(glm::vec3 epicenter, glm::vec3 direction, float maxRadius,
                                     float minRadius, float angle, DamageType damageType, int32_t damageMin,
                                     int32_t damageMax, DamageOrigin origin, const std::string& damageTag,
                                     float pushForce, float falloff, Team sourceTeam, Actor* shooter,
                                     Actor* exception, bool ignoreFrozen,
                                     const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition) {
    auto inSector = [&](const BlastTarget& target) {
        if (target.distance <= minRadius) return false;
        // With a zero direction the angle stays 0 and any positive limit accepts the body, which
        // turns the sector into a full ring.
        float degrees = 0;
        if (target.distance > 0 && glm::length(direction) > 0)
            degrees = glm::degrees(glm::angle(target.offset / target.distance, glm::normalize(direction)));
        // The limit is measured from the middle of the arc to one side, in three dimensions: 45
        // covers 90 degrees in all.
        return degrees < angle;
    };
    const int32_t processed =
        Blast(epicenter, maxRadius, exception, ignoreFrozen, inSector, [&](const BlastTarget& target) {
            // Unlike the round blasts, the arc's factor is not held at the rim's: a body whose
            // centre lies past the rim, found by its sphere, falls off further.
            const float multiplier = Multiplier(falloff, target.distance / maxRadius);
            WholeNumberHit(target.actor, target.direction, multiplier, damageType, damageMin, damageMax,
                           origin, damageTag, pushForce, sourceTeam, shooter);
        });
    // No ring and no ability effects: only the shake, when it hit anybody.
    if (processed > 0 && GMgr) Feedback::Of(GMgr).Shake(impulseDefinition);
    return processed;
}

int32_t CrowdControl::SplashEffect(glm::vec3 origin, float radius, const std::shared_ptr<ActorEffect>& effect,
                                   float chance, float durationOverride, int32_t maxActors, Actor* caster,
                                   bool sameTeam, bool self, bool otherTeams, bool excludeBosses,
                                   const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition) {
    HitScope scope(*this);
    const int32_t found = ActorScan(origin, radius, scope.hits, AreaMask);
    engine::Random& random = Util::EngineRandom();
    // When the cap may leave some out, a shuffle makes the choice random instead of following tile
    // order; each place from the last down swaps with one at or before it.
    if (found > maxActors)
        for (int32_t i = found - 1; i > 0; --i)
            std::swap(scope.hits[static_cast<std::size_t>(i)],
                      scope.hits[static_cast<std::size_t>(random.Range(0, i + 1))]);
    if (found == 0 || maxActors < 1) return 0;
    // Without a living caster there is no team to compare with, so sameTeam, self and otherTeams
    // are ignored and actors of every team remain candidates.
    const bool liveCaster = caster && caster->Alive();
    int32_t affected = 0;
    for (int32_t i = 0; i < found && affected < maxActors; ++i) {
        const engine::Ref<Actor> entry = scope.hits[static_cast<std::size_t>(i)];
        if (!Usable(entry)) continue;
        Actor& actor = *entry;
        if (liveCaster) {
            if (&actor == caster) {
                // The caster counts as one of its own team: self alone does not include it.
                if (!self || !sameTeam) continue;
            } else if (actor.team == caster->team) {
                if (!sameTeam) continue;
            } else if (!otherTeams) {
                continue;
            }
        }
        if (excludeBosses && (actor.type == ActorType::BossEnemy || actor.type == ActorType::UniqueEnemy))
            continue;
        // A failed roll takes none of the maxActors places; the loop moves on to the next
        // candidate.
        if (random.Value() > chance) continue;
        actor.ApplyEffect(effect, durationOverride, true, caster, actor.TargetingCenter - origin, 1, 1);
        ++affected;
    }
    if (affected > 0 && GMgr) Feedback::Of(GMgr).Shake(impulseDefinition);
    return affected;
}

void CrowdControl::OffensiveDash(Actor& player, float radius, int32_t damage, float duration) {
    StartRoutine(DashRoutine(engine::Ref<Actor>(&player), radius, damage, duration));
}

engine::Routine CrowdControl::DashRoutine(engine::Ref<Actor> player, float radius, int32_t damage,
                                          float duration) {
    // Only the first of overlapping dashes remembers the radius, and the last one to end gives it
    // back: a dash begun during another one would remember the dash's own radius of 0.
    if (runningDashes++ == 0)
        if (auto controller =
                player ? player->CharacterController() : engine::Ref<engine::CharacterController>()) {
            dashRememberedRadius = controller->Radius();
            controller->SetRadius(0);
        }
    // Lives through all ticks, so an actor that stays in range is hit once per dash.
    std::vector<engine::Ref<Actor>> hitList;
    float elapsed = 0;
    // Waits before each scan and adds a fixed 0.1 rather than measured time: a duration of 0.25
    // gives three scans, about 0.1, 0.2 and 0.3 seconds in. A duration of 0 gives none.
    while (elapsed < duration && player) {
        co_await engine::Seconds(0.1);
        if (!player) break;
        // Opened after the wait and closed before the next one. A scope held across the suspension
        // would let other blasts take and return arrays out of order.
        HitScope scope(*this);
        const int32_t found = ActorScan(player->Owner().WorldPosition(), radius, scope.hits, AreaMask);
        for (int32_t i = 0; i < found; ++i) {
            const engine::Ref<Actor> entry = scope.hits[static_cast<std::size_t>(i)];
            if (!Usable(entry) || entry == player) continue;
            if (std::find(hitList.begin(), hitList.end(), entry) != hitList.end()) continue;
            hitList.push_back(entry);
            Actor& actor = *entry;
            const float pain = actor.baseStats.painChance;
            actor.baseStats.painChance = 1;
            const glm::vec3 offset = actor.TargetingCenter - player->Owner().WorldPosition();
            const float length = glm::length(offset);
            actor.Damage(actor.TargetingCenter, length < 0.00001f ? glm::vec3(0) : offset / length,
                         player.Get(), &actor, Team::Good, damage, false, DamageType::Piercing,
                         DamageSource::Explosion, DamageOrigin::Melee, "Dash", 0);
            // The hit may have destroyed the actor, and then there is no stat left to restore.
            if (entry) {
                ShowSlash(actor);
                actor.baseStats.painChance = pain;
            }
        }
        elapsed += 0.1f;
    }
    // The count goes down even if the player is gone, so a later dash can start from zero and
    // remember a radius afresh. Count and radius belong to the whole component, so overlapping
    // dashes are taken to be the same actor's.
    if (--runningDashes == 0)
        if (auto controller =
                player ? player->CharacterController() : engine::Ref<engine::CharacterController>())
            controller->SetRadius(dashRememberedRadius);
}

}  // namespace game

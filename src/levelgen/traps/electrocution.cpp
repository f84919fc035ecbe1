/*
 * Runs a trap that alternates between rest and bursts of electric arcs. Trigger callbacks keep the
 * list of actors in the gap, and the update counts down the two phases and fires a shock whenever
 * the interval runs out. A shock draws one actor from that list, throws arcs through it or across
 * the empty gap, and lights a glow that the update then fades. Waking must come first, since it
 * reads the sides and the light's full strength.
 */
#include "levelgen/traps/electrocution.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/random/util_random.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"

#include <algorithm>

namespace game {
namespace {

/// Below this the shock's glow is put out.
constexpr float kLightOut = 0.1f;

}  // namespace

void ElectrocutionHazard::Describe(engine::TypeInfo<ElectrocutionHazard>& type) {
    type.Field("uniqueTag", &ElectrocutionHazard::uniqueTag);
    type.Field("sideA", &ElectrocutionHazard::sideA);
    type.Field("sideB", &ElectrocutionHazard::sideB);
    type.Field("shockLight", &ElectrocutionHazard::shockLight);
    type.Field("shockSource", &ElectrocutionHazard::shockSource);
    type.Field("idleTime", &ElectrocutionHazard::idleTime);
    type.Field("shockTime", &ElectrocutionHazard::shockTime);
    type.Field("electricityMin", &ElectrocutionHazard::electricityMin);
    type.Field("electricityMax", &ElectrocutionHazard::electricityMax);
    type.Field("sideMin", &ElectrocutionHazard::sideMin);
    type.Field("sideMax", &ElectrocutionHazard::sideMax);
    type.Field("emptyShock", &ElectrocutionHazard::emptyShock);
    type.Field("hitShock", &ElectrocutionHazard::hitShock);
    type.Field("emptyIntervalMin", &ElectrocutionHazard::emptyIntervalMin);
    type.Field("emptyIntervalMax", &ElectrocutionHazard::emptyIntervalMax);
}

// A missing node yields the default side: the world origin with x as right and y as up.
ElectrocutionHazard::Side ElectrocutionHazard::Read(const engine::Ref<engine::Node>& node) {
    if (!node) return {};
    return {node->WorldPosition(), node->Right(), node->Up()};
}

void ElectrocutionHazard::InternalAwake() {
    WorldComponent::InternalAwake();
    if (shockLight) {
        // The intensity set on the light becomes the peak for hits, and half of it serves for
        // empty shocks.
        lightIntensityMax = shockLight->intensity;
        shockLight->SetEnabled(false);
    }
    a = Read(sideA);
    b = Read(sideB);
    // A random first rest keeps several hazards from firing in step.
    idleRemaining = Util::EngineRange(0.0f, idleTime);
    shockCountdown = Util::EngineRange(emptyIntervalMin, emptyIntervalMax);
}

void ElectrocutionHazard::OnTriggerEnter(engine::Collider& other) {
    engine::Ref<Actor> actor = other.Owner().GetComponent<Actor>();
    // Actors are listed once even if several of their colliders enter, otherwise they would be
    // drawn more often.
    if (actor && std::find(actorsInside.begin(), actorsInside.end(), actor) == actorsInside.end())
        actorsInside.push_back(actor);
}

void ElectrocutionHazard::OnTriggerExit(engine::Collider& other) {
    engine::Ref<Actor> actor = other.Owner().GetComponent<Actor>();
    if (actor) std::erase(actorsInside, actor);
}

void ElectrocutionHazard::InternalUpdate() {
    WorldComponent::InternalUpdate();
    const float dt = engine::Time::Delta();
    if (idleRemaining > 0) {
        idleRemaining -= dt;
        if (idleRemaining < 0) {
            idleRemaining = 0;
            shockRemaining = shockTime;
        }
    } else {
        // This countdown runs only while shocking and carries over a rest. With the default 0.1 to
        // 0.3 seconds between shocks, a 4 second phase holds roughly 20.
        shockCountdown -= dt;
        if (shockCountdown <= 0) {
            shockCountdown = Util::EngineRange(emptyIntervalMin, emptyIntervalMax);
            Shock();
        }
        shockRemaining -= dt;
        if (shockRemaining < 0) {
            shockRemaining = 0;
            idleRemaining = idleTime;
        }
    }
    if (shockLight && shockLight->Enabled()) {
        // Fades by a share of the current value: a frame of 0.02 seconds keeps 98 percent. From 10
        // down to the cutoff takes about 4.6 seconds, unless a new shock relights it.
        shockLight->intensity *= 1 - dt;
        if (shockLight->intensity < kLightOut) shockLight->SetEnabled(false);
    }
}

glm::vec3 ElectrocutionHazard::EndOn(const Side& side) const {
    return side.position + side.right * Util::EngineRange(sideMin.x, sideMax.x) +
           side.up * Util::EngineRange(sideMin.y, sideMax.y);
}

void ElectrocutionHazard::Glow(glm::vec3 at, float intensity) {
    if (!shockLight) return;
    shockLight->Owner().SetWorldPosition(at);
    shockLight->intensity = intensity;
    shockLight->SetEnabled(true);
}

void ElectrocutionHazard::Shock() {
    Actor* victim = nullptr;
    if (!actorsInside.empty()) {
        // The upper bound is excluded, so the draw is a valid index; the list must not be empty.
        const auto drawn =
            static_cast<std::size_t>(Util::EngineRange(0, static_cast<int32_t>(actorsInside.size())));
        victim = actorsInside[drawn].Get();
        // Dead or vanished actors are removed when drawn. That shock then crosses the empty gap,
        // even if others stand inside.
        if (!victim || !victim->Alive()) {
            actorsInside.erase(actorsInside.begin() + static_cast<std::ptrdiff_t>(drawn));
            victim = nullptr;
        }
    }
    const glm::vec3 endA = EndOn(a);
    const glm::vec3 endB = EndOn(b);
    // Without a manager or an arc pool the bolts are skipped, but the glow, damage and sound still
    // happen.
    IArcs* arcs = GMgr ? GMgr->ArcPool.Get() : nullptr;
    // An arc lasts at most the shortest interval, 0.05 to 0.1 seconds by default, so it is gone by
    // the next shock.
    const auto arcTime = [this] { return Util::EngineRange(emptyIntervalMin * 0.5f, emptyIntervalMin); };
    if (!victim) {
        if (arcs) arcs->Bolt(endA, endB, arcTime(), true, true);
        Glow((endA + endB) * 0.5f, lightIntensityMax * 0.5f);
    } else {
        const glm::vec3 center = victim->TargetingCenter;
        if (arcs) {
            arcs->Bolt(endA, center, arcTime(), true, true);
            arcs->Bolt(center, endB, arcTime(), false, true);
        }
        Glow(center, lightIntensityMax);
        // The hit pushes away from one of the two arc ends, picked with even odds.
        glm::vec3 direction = center - (Util::EngineRange(0.0f, 1.0f) > 0.5f ? endA : endB);
        // Normalizing a vector of zero length would give NaN, so a victim right at the arc's end
        // gets no direction.
        direction = glm::length(direction) < 1e-5f ? glm::vec3(0) : glm::normalize(direction);
        victim->Damage(center, direction, nullptr, victim, Team::Neutral,
                       Util::EngineRange(electricityMin, electricityMax), false, DamageType::Electricity,
                       DamageSource::Channel, DamageOrigin::Environment, uniqueTag, 0);
    }
    if (shockSource && !emptyShock.empty()) shockSource->PlayOneShot(Util::PickAtRandom(emptyShock));
}

ENGINE_REGISTER(ElectrocutionHazard, WorldComponent);

}  // namespace game

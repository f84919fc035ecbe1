/*
 * Provides decorative motion and timed removal: a random shake, a fixed world rotation, a despawn
 * timer and sprites that burst outwards. SpriteParticleManager passes one force to its particles.
 * Each particle first lets its optional Shaker run for a moment, then flies while drag wears the
 * force down, and asks its DynamicUI to hide once animationTime has passed. The flight goes on
 * during the hiding, until OnFullyHidden stops it.
 */
#include "ui/widgets/visual_helpers.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/physics/falling_body.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "ui/dynamic_ui.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(Shaker, engine::Component);
ENGINE_REGISTER(RotationFixer, engine::Component);
ENGINE_NOT_IN_THIS_GAME(RotationFixer,
                        "nothing that the game turns carries a part that has to keep its world rotation");
ENGINE_REGISTER(AutoDespawner, engine::Component);
ENGINE_NOT_IN_THIS_GAME(
    AutoDespawner,
    "nothing of the game falls as a body and comes to rest: loot and thrown things fly on "
    "arcs of their own");
ENGINE_REGISTER(SpriteParticle, engine::Component);
ENGINE_REGISTER(SpriteParticleManager, engine::Component);

namespace {

// Multiplying on the right turns the node about an axis of its own space, on top of its present
// rotation. A zero axis is skipped because normalising it would divide by zero.
void Turn(engine::Node& node, glm::vec3 axis, float degrees) {
    if (glm::length(axis) <= 0) return;
    node.SetLocalRotation(node.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

}  // namespace

void Shaker::Describe(engine::TypeInfo<Shaker>& type) {
    type.Field("positionSpeed", &Shaker::positionSpeed);
    type.Field("rotationSpeed", &Shaker::rotationSpeed);
    type.Field("positionOffset", &Shaker::positionOffset);
    type.Field("axis", &Shaker::axis);
    type.Field("positionChangeTime", &Shaker::positionChangeTime);
    type.Field("rotationChangeTime", &Shaker::rotationChangeTime);
    type.Field("Animate", &Shaker::Animate);
}

glm::vec3 Shaker::Position() const {
    // Must read the same place that SetPosition writes, or the resting position would be in other
    // coordinates than the shake.
    if (const auto rect = Owner().GetComponent<engine::RectTransform>())
        return {rect->anchoredPosition, Owner().LocalPosition().z};
    return Owner().LocalPosition();
}

void Shaker::SetPosition(const glm::vec3& position) {
    // Layout places an interface box by its anchored position each frame; shake that instead.
    if (const auto rect = Owner().GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = glm::vec2(position);
        return;
    }
    Owner().SetLocalPosition(position);
}

// Targets are drawn around the resting place, not the previous target, so the shake cannot wander
// off. A rest of x 100 with an offset of 5 stays within 95 to 105.
glm::vec3 Shaker::DrawTarget() {
    const float x = dice.Range(-positionOffset.x, positionOffset.x);
    const float y = dice.Range(-positionOffset.y, positionOffset.y);
    const float z = dice.Range(-positionOffset.z, positionOffset.z);
    return originalPosition + glm::vec3(x, y, z);
}

void Shaker::OnUpdate() {
    // The resting place is read before the Animate test, so it is known from the first update even
    // if shaking is switched on later.
    if (!init) {
        init = true;
        originalPosition = Position();
        prevPosition = originalPosition;
        shakeDirection = DrawTarget();
    }
    if (!Animate) return;
    const float dt = engine::Time::Delta();
    if (positonPhase > positionChangeTime) {
        prevPosition = shakeDirection;
        shakeDirection = DrawTarget();
    }
    if (rotationPhase > rotationChangeTime) axis = -axis;
    Turn(Owner(), axis, dt * rotationSpeed);
    // Progress from the previous target to the next: a phase of 0.05 in a change time of 0.2 gives
    // 0.25. A change time of zero goes straight to the target instead of dividing by zero.
    const float share =
        positionChangeTime > 0 ? std::clamp(positonPhase / positionChangeTime, 0.0f, 1.0f) : 1.0f;
    SetPosition(prevPosition + (shakeDirection - prevPosition) * share);
    positonPhase += dt * positionSpeed;
    rotationPhase += dt * rotationSpeed;
}

void RotationFixer::Describe(engine::TypeInfo<RotationFixer>&) {}

void RotationFixer::OnLateUpdate() {
    // Set to no rotation in the late update, so that turns made to a parent during the ordinary
    // updates are undone in the same frame.
    Owner().SetWorldRotation(glm::quat(1, 0, 0, 0));
}

void AutoDespawner::Describe(engine::TypeInfo<AutoDespawner>& type) {
    type.Field("totalTimeRemaining", &AutoDespawner::totalTimeRemaining);
    type.Field("sleepTimeRemaining", &AutoDespawner::sleepTimeRemaining);
}

void AutoDespawner::OnCreate() {
    body = Owner().GetComponent<engine::FallingBody>();
}

// Refills both timers, so a body that has already rested for a while gets its full time again.
void AutoDespawner::ResetTo(float totalTime, float sleepTime) {
    totalTimeRemaining = totalTime;
    sleepTimeRemaining = sleepTime;
}

void AutoDespawner::OnUpdate() {
    const float dt = engine::Time::Delta();
    // Runs down only while the body rests and is not refilled when it moves again. Without a body
    // only the total time counts.
    if (body && body->IsSleeping()) sleepTimeRemaining -= dt;
    totalTimeRemaining -= dt;
    // Whichever timer drops below zero first ends the node: with 10 seconds in total and 2 of
    // rest, a body that settles at second 3 goes at about second 5.
    if (totalTimeRemaining < 0 || sleepTimeRemaining < 0) engine::Destroy(GetNode());
}

void SpriteParticle::Describe(engine::TypeInfo<SpriteParticle>& type) {
    type.Field("drag", &SpriteParticle::drag);
    type.Field("constantForces", &SpriteParticle::constantForces);
    type.Field("spriteRect", &SpriteParticle::spriteRect).Required();
    type.Field("animationTime", &SpriteParticle::animationTime);
    type.Field("UI", &SpriteParticle::UI);
    type.Field("angleSpeed", &SpriteParticle::angleSpeed);
    type.Field("shaker", &SpriteParticle::shaker);
    type.Handler("OnFullyHidden", &SpriteParticle::OnFullyHidden);
}

void SpriteParticle::AnimateForce(float force) {
    const glm::vec2 at = spriteRect ? spriteRect->anchoredPosition : glm::vec2(0);
    const float length = glm::length(at);
    // Points from the anchor outwards: a sprite at (30, 40) has length 50 and direction (0.6,
    // 0.8), so a force of 100 becomes (60, 80). A sprite on the anchor itself has no direction to
    // take.
    const glm::vec2 direction = length > 0.00001f ? at / length : glm::vec2(0);
    startingForce = direction * force;
    // OnUpdate divides by each part of startingForce, so a zero is replaced by a tiny push.
    if (startingForce.x == 0) startingForce.x = 0.001f;
    if (startingForce.y == 0) startingForce.y = 0.001f;
    if (shaker) shaker->SetEnabled(true);
    // The negative start is a delay of 0.4 seconds: until phase reaches zero OnUpdate returns
    // early, and the shaker enabled above has the sprite to itself.
    phase = -0.4f;
    animate = true;
    outsideForce = direction * force;
}

void SpriteParticle::OnUpdate() {
    if (!animate) return;
    const float dt = engine::Time::Delta();
    phase += dt;
    if (phase < 0) return;
    if (shaker) shaker->SetEnabled(false);
    // Both tests keep Hide from being called again in each frame after the time has run out.
    if (phase > animationTime && UI && !UI->IsHidden() && UI->CurrentState() != DynamicUI::State::Hiding)
        UI->Hide();
    // Moves by the force of the previous frame, so the first step uses the full force from
    // AnimateForce. In effect the force is a speed in units per second.
    if (spriteRect) spriteRect->anchoredPosition += outsideForce * dt;
    for (int axis = 0; axis < 2; ++axis) {
        // The share of the starting force worn away: drag 30 against 60 takes half after one
        // second and all after two. The cap at 1 keeps drag from pushing the sprite backwards, and
        // abs makes the signs irrelevant.
        const float fade = std::min(1.0f, std::abs(drag[axis] / startingForce[axis]) * phase);
        // The constant part grows with time, as gravity does to a fall, and is all that remains
        // once fade reaches 1.
        outsideForce[axis] = constantForces[axis] * phase + startingForce[axis] * (1 - fade);
    }
    Turn(Owner(), {0, 0, 1}, angleSpeed * dt);
}

void SpriteParticle::OnFullyHidden() {
    // The next AnimateForce sets the flight up afresh, but the sprite stays where it ended, and
    // its new direction is taken from there.
    animate = false;
    phase = 0;
}

void SpriteParticleManager::Describe(engine::TypeInfo<SpriteParticleManager>& type) {
    type.Field("spriteParticles", &SpriteParticleManager::spriteParticles);
    type.Field("force", &SpriteParticleManager::force);
}

void SpriteParticleManager::AnimateForce() {
    // Empty entries in the list are passed over.
    for (const auto& particle : spriteParticles)
        if (particle) particle->AnimateForce(force);
}

}  // namespace game

/*
 * Moves two background creatures by tweens. The first idles until a player's collider enters its
 * trigger, then flies off once and has its node destroyed at the end. The second follows a path in
 * endless loops, and the handle kept for its tween lets a restart or the component's end stop it.
 */
#include "flow/level/ambient_animals.h"

#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "player/player_controller.h"

#include <bit>
#include <cstdint>
#include <string>

namespace game {

namespace {

/// Numbers of the animal's own, from where it sits: the same level shows the same birds doing the
/// same things, and the game's shared sequence never moves for them.
engine::Random OwnRandom(glm::vec3 place) {
    // Works on the exact bits of x, y and z in that order, so the slightest move of one coordinate
    // gives another seed.
    std::uint32_t seed = 0x811c9dc5u;
    for (int axis = 0; axis < 3; ++axis)
        seed = (seed ^ std::bit_cast<std::uint32_t>(place[axis])) * 0x01000193u;
    return engine::Random(seed);
}

}  // namespace

void Crow::Describe(engine::TypeInfo<Crow>& type) {
    type.Field("forwardOffset", &Crow::forwardOffset);
    type.Field("upOffset", &Crow::upOffset);
    type.Field("takeOffDuration", &Crow::takeOffDuration);
    type.Field("easeTakeOff", &Crow::easeTakeOff);
    type.Field("anim", &Crow::anim);
}

void Crow::OnCreate() {
    // An animator set in the data is kept; the search only fills a gap.
    if (!anim) anim = Owner().GetComponentInChildren<engine::Animator>();
}

void Crow::OnStart() {
    if (!anim) return;
    engine::Random random = OwnRandom(Owner().WorldPosition());
    const int idle = random.Range(1, 4);
    anim->Play("Idle" + std::to_string(idle), 0, random.Value());
}

void Crow::OnTriggerEnter(engine::Collider& other) {
    // The collider may sit on a child of the character, so the search goes up through the parents.
    if (flying || !other.Owner().GetComponentInParent<PlayerController>()) return;
    TakeOff();
}

void Crow::TakeOff() {
    if (flying) return;
    // Set first, so that a second trigger or a direct call cannot start another flight.
    flying = true;
    if (auto collider = Owner().GetComponent<engine::SphereCollider>()) collider->SetEnabled(false);
    if (anim) anim->SetTrigger("TakeOff");
    const engine::Node& self = Owner();
    const glm::vec3 goal = self.WorldPosition() + self.Forward() * forwardOffset + self.Up() * upOffset;
    // The callback holds this reference rather than the component, and tests it because the node
    // may be gone before the flight ends.
    engine::Ref<engine::Node> node = GetNode();
    engine::Tweens::Move(node, goal, takeOffDuration)->SetEase(easeTakeOff)->OnComplete([node] {
        if (node) engine::Destroy(node);
    });
}

void Crocodile::Describe(engine::TypeInfo<Crocodile>& type) {
    type.Field("pathsystem", &Crocodile::pathsystem);
    type.Field("pathmode", &Crocodile::pathmode);
    type.Field("easemode", &Crocodile::easemode);
    type.Field("looptype", &Crocodile::looptype);
    type.Field("pathval", &Crocodile::pathval);
    type.Field("swimOnStart", &Crocodile::swimOnStart);
}

void Crocodile::OnStart() {
    if (swimOnStart) StartRoutine();
}

void Crocodile::OnDestroy() {
    if (routine) routine->Kill();
}

void Crocodile::StartRoutine() {
    // Without this, the old and the new tween would both move the node.
    if (routine) routine->Kill();
    // Facing its way means looking a hundredth of the path ahead.
    const float lookAhead = pathmode == PathOrientation::TopDown2D ? 0.01f : 0;
    routine = engine::Tweens::LocalPath(GetNode(), pathval, kLapTime, pathsystem, lookAhead);
    routine->SetEase(easemode)->SetLoops(-1, looptype);
}

ENGINE_REGISTER(Crow, engine::Component);
ENGINE_REGISTER(Crocodile, engine::Component);

}  // namespace game

/*
 * Two actions that raise zombies from the ground, and the helper that puts one body in place for
 * both. Performing checks the conditions, picks free spots and stores them in the action; the
 * animation's cusp later reads what was stored and raises the bodies there, so a cusp needs a
 * successful perform before it. Without an animation name, the perform calls the cusp itself. The
 * group action makes its zombies minions of the performer and drives a glow around the cusp, while
 * the digging action turns the performer towards the spot until it completes or is interrupted.
 */
#include "enemies/actions/spawning_actions.h"

#include "actors/core/actor.h"
#include "core/random/util_random.h"
#include "enemies/actions/action_kit.h"
#include "enemies/zombie_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace spawning {

ZombieController* RaiseZombie(const engine::Template& prefab, glm::vec3 spot, glm::vec3 facing) {
    // The facing may have any length. One shorter than 1e-5 cannot be normalised, so the zombie
    // then stands with the identity rotation.
    const glm::quat rotation = glm::length(facing) > 1e-5f
                                   ? glm::quatLookAtLH(glm::normalize(facing), glm::vec3(0, 1, 0))
                                   : glm::quat(1, 0, 0, 0);
    auto node = engine::Instantiate(prefab, spot, rotation);
    auto zombie = node->GetComponent<ZombieController>();
    // The copy is already in the scene at this point, so a template without a zombie must have its
    // node destroyed before null is returned.
    if (!zombie) {
        engine::Destroy(node);
        return nullptr;
    }
    // The tiling is updated before the current tile is asked for; a zombie that has no tile is
    // raised all the same and counted nowhere.
    zombie->UpdateTiling(false);
    if (auto controller = node->GetComponent<engine::CharacterController>()) controller->SetEnabled(true);
    if (LevelTile* tile = zombie->CurrentTile()) ++tile->EnemyCount;
    zombie->RiseFromGrave(spot, rotation, true);
    return zombie.Get();
}

// Null templates and those without a root or an actor are skipped, so the result can be shorter
// than the list and its indices need not match.
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<engine::Template>>& prefabs) {
    std::vector<std::string> names;
    for (const auto& prefab : prefabs)
        if (prefab && prefab->root)
            if (auto actor = prefab->root->GetComponent<Actor>()) names.push_back(actor->uiName);
    return names;
}

namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

/// "Spawns walker", or with several templates "Spawns one of {walker, runner}".
std::string ListText(const std::string& single, const std::string& several,
                     const std::vector<std::shared_ptr<engine::Template>>& prefabs) {
    // The wording follows the number of names found, not of templates: two templates of which one
    // has no actor read as a single spawn. The brace opened in the text of `several` is closed
    // here.
    const auto names = NamesOf(prefabs);
    if (names.size() < 2) return single + (names.empty() ? std::string() : names.front());
    return several + Joined(names) + "}";
}

}  // namespace
}  // namespace spawning

void SpawnZombieAction::Describe(engine::TypeInfo<SpawnZombieAction>& type) {
    type.Field("setSpawnersTeam", &SpawnZombieAction::setSpawnersTeam);
    type.Field("prefabs", &SpawnZombieAction::prefabs);
    type.Field("countMin", &SpawnZombieAction::countMin);
    type.Field("countMax", &SpawnZombieAction::countMax).NonZero();
    type.Field("needsTarget", &SpawnZombieAction::needsTarget);
    type.Field("basedOnMinions", &SpawnZombieAction::basedOnMinions);
    type.Field("maxMinions", &SpawnZombieAction::maxMinions);
    type.Field("enableRallying", &SpawnZombieAction::enableRallying);
    type.Field("moveRange", &SpawnZombieAction::moveRange);
    type.Field("teleportRange", &SpawnZombieAction::teleportRange);
    type.Field("effect", &SpawnZombieAction::effect);
    type.Field("spawnSounds", &SpawnZombieAction::spawnSounds);
    type.Field("spawnSoundVolume", &SpawnZombieAction::spawnSoundVolume);
    type.Field("performerGlow", &SpawnZombieAction::performerGlow);
    type.Field("glowMultiplier", &SpawnZombieAction::glowMultiplier);
    type.Field("thunderOnSpawn", &SpawnZombieAction::thunderOnSpawn);
    type.Field("thunderCharge", &SpawnZombieAction::thunderCharge);
    type.Field("chargeupLength", &SpawnZombieAction::chargeupLength);
    type.Field("thunderSpawnSound", &SpawnZombieAction::thunderSpawnSound);
    type.Field("glowColor", &SpawnZombieAction::glowColor);
}

std::string SpawnZombieAction::GenerateInfoText() {
    return spawning::ListText("Spawns ", "Spawns one of {", prefabs);
}

// Each refusal comes before the glow, the charge and the cusp, so a false return has started none
// of them.
bool SpawnZombieAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    if (scale != 1) engine::LogWarning("SpawnZombieAction doesn't support scaling!");
    if (basedOnMinions && performer->MinionCount() >= maxMinions) return false;
    if (!performer->IsMobile() || (needsTarget && !performer->HasTarget())) return false;
    int32_t lower = countMin;
    int32_t upper = countMax;
    if (basedOnMinions) {
        // The room left for minions caps both bounds. With maxMinions 5, three minions alive,
        // countMin 3 and countMax 4, upper becomes 2 and lower follows it down to 2, so exactly
        // two are asked for.
        upper = std::min(countMax, maxMinions - performer->MinionCount());
        lower = std::min(countMin, upper);
    }
    // The upper end of the integer range is exclusive, hence the added one. A drawn count of zero
    // refuses the action.
    spawnCount = Util::EngineRange(lower, upper + 1);
    if (spawnCount <= 0 || prefabs.empty()) return false;
    // When no target is needed and there is none, the performer stands in: its tile supplies the
    // spots and its position is what the zombies face.
    const Actor& reference = performer->HasTarget() ? *performer->CurrentTarget : *performer;
    positions.clear();
    if (const LevelTile* tile = reference.CurrentTile()) {
        // A tile of size 10 gives offsets from -4 to 4 about its centre, which keeps the spots off
        // the outer edge.
        const float half = 0.4f * tile->Size;
        // Three draws more than the count are allowed, so two zombies get at most five tries and
        // the loop ends once two spots are found. Fewer spots than asked for are accepted; only
        // none at all refuses the action.
        for (int32_t attempt = 0;
             attempt < spawnCount + 3 && static_cast<int32_t>(positions.size()) < spawnCount; ++attempt) {
            const float u = Util::EngineRange(-half, half);
            const float v = Util::EngineRange(-half, half);
            const glm::vec3 spot = tile->Center + glm::vec3(u, 0, v);
            if (GMgr && GMgr->IsPointVisible(spot) && action_kit::IsFreeSpot(spot)) positions.push_back(spot);
        }
    }
    if (positions.empty()) return false;
    // Both values are reset before the cusp can run below: the cusp sets overCusp, and a later
    // reset would leave the glow rising.
    glowPhase = 0;
    overCusp = false;
    // The position is kept from this moment, so the zombies face where the target stood at the
    // start even if it has moved by the cusp.
    targetPosition = reference.GroundPosition();
    if (thunderCharge) action_kit::ChargeLightning(GMgr, *performer, chargeupLength);
    if (AnimationName.empty()) {
        TriggerID = 0;
        OnAnimationCusp();
    }
    return true;
}

void SpawnZombieAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    overCusp = true;
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer) return;
    for (const glm::vec3 spot : positions)
        Raise(*performer, spot);
    // The sound plays once for the whole group at the performer, while the bolts fall one per
    // raised zombie in Raise.
    if (!positions.empty() && thunderOnSpawn)
        action_kit::Play(GMgr, thunderSpawnSound, performer->TargetingCenter, 1);
}

void SpawnZombieAction::Raise(Actor& performer, glm::vec3 spot) {
    // The template is drawn anew for each spot, so a group can be mixed. Drawing a null entry
    // leaves that spot empty.
    const auto& prefab = Util::PickAtRandom(prefabs);
    if (!prefab) return;
    // The target's height is replaced by the spot's, which keeps the facing level.
    const glm::vec3 facing = glm::vec3(targetPosition.x, spot.y, targetPosition.z) - spot;
    ZombieController* zombie = spawning::RaiseZombie(*prefab, spot, facing);
    if (!zombie) return;
    if (setSpawnersTeam) zombie->SwitchTeam(performer.team);
    if (enableRallying)
        zombie->SetRally(engine::Ref<engine::Node>(&performer.Owner()), moveRange, teleportRange);
    performer.AddMinion(*zombie);
    if (effect) engine::Instantiate(*effect, spot, glm::quat(1, 0, 0, 0));
    action_kit::Play(GMgr, spawnSounds, spot, spawnSoundVolume);
    if (thunderOnSpawn && GMgr && GMgr->ArcPool)
        GMgr->ArcPool->Bolt(spot + glm::vec3(0, 10, 0), spot, 0.35f, false, true);
}

// The phase climbs by 2 a second up to the cusp and falls at the same rate after it. It is not
// clamped here: after 3 seconds it is 6, and the glow's alpha starts to drop 2.5 seconds past the
// cusp.
void SpawnZombieAction::InternalUpdate() {
    glowPhase += (overCusp ? -2.0f : 2.0f) * engine::Time::Delta();
}

glm::vec4 SpawnZombieAction::GetGlowContribution(float, float& rimFactor) {
    if (!performerGlow) {
        rimFactor = 0;
        return glm::vec4(glm::vec3(glowColor), 0);
    }
    // The rim needs twice as long as the alpha to reach full strength. At phase 1 and a multiplier
    // of 0.75 the alpha is 0.75 and the rim 0.375.
    rimFactor = glowMultiplier * std::clamp(glowPhase / 2, 0.0f, 1.0f);
    return glm::vec4(glm::vec3(glowColor), glowMultiplier * std::clamp(glowPhase, 0.0f, 1.0f));
}

void DigOutZombieAction::Describe(engine::TypeInfo<DigOutZombieAction>& type) {
    type.Field("prefabs", &DigOutZombieAction::prefabs);
    type.Field("forwardDistance", &DigOutZombieAction::forwardDistance);
    type.Field("searchAttempts", &DigOutZombieAction::searchAttempts);
    type.Field("spawnSounds", &DigOutZombieAction::spawnSounds);
    type.Field("spawnSoundVolume", &DigOutZombieAction::spawnSoundVolume);
    type.Field("DustSize", &DigOutZombieAction::DustSize);
    type.Field("DustColor", &DigOutZombieAction::DustColor);
}

std::string DigOutZombieAction::GenerateInfoText() {
    return spawning::ListText("Digs out ", "Digs out one of {", prefabs);
}

bool DigOutZombieAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    if (scale != 1) engine::LogWarning("DigOutZombieAction doesn't support scaling!");
    if (!performer->IsMobile() || !performer->HasTarget() || searchAttempts <= 0) return false;
    // A blocked spot costs one attempt. When all are blocked the action refuses, and the performer
    // has not been turned.
    for (int32_t attempt = 0; attempt < searchAttempts; ++attempt) {
        const glm::vec3 along = action_kit::Flat(action_kit::InsideUnitSphere());
        const glm::vec3 spot = performer->GroundPosition() + along * forwardDistance;
        if (!action_kit::IsFreeSpot(spot)) continue;
        targetPosition = spot;
        // Spot and facing come from the same vector, so with a positive distance the zombie looks
        // away from the performer, who is turned towards it.
        targetDirection = along * forwardDistance;
        performer->ForceOrientation(along);
        if (AnimationName.empty()) {
            TriggerID = 0;
            OnAnimationCusp();
        }
        return true;
    }
    return false;
}

void DigOutZombieAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    const auto& prefab = Util::PickAtRandom(prefabs);
    if (!prefab) return;
    ZombieController* zombie = spawning::RaiseZombie(*prefab, targetPosition, targetDirection);
    if (!zombie) return;
    // The rewards are cleared on the raised zombie, so the template keeps its own.
    zombie->dukatsFixedReward = 0;
    zombie->gemsFixedReward = 0;
    zombie->powerupsReward.clear();
    action_kit::Play(GMgr, spawnSounds, targetPosition, spawnSoundVolume);
    if (!GMgr) return;
    Feedback& view = Feedback::Of(GMgr);
    const float height = ActorSizeUtils::HeightScale(zombie->sizeClass);
    view.Dust(targetPosition + glm::vec3(0, 0.2f, 0), DustSize, DustColor);
    // The size class scales the 0.5, and the exclusive upper end makes it 7 to 9 chunks.
    view.Chunks(targetPosition + glm::vec3(0, 0.1f, 0), 0.5f * height, Util::EngineRange(7, 10));
    view.Scorch(targetPosition, 1.5f);
}

// Releases the orientation forced by the perform; completion goes through here too, so that the
// performer does not stay turned.
void DigOutZombieAction::InternalInterrupt() {
    if (Actor* performer = Performer.Get()) performer->UnforceOrientation();
}

void DigOutZombieAction::InternalComplete() {
    InternalInterrupt();
}

ENGINE_REGISTER(SpawnZombieAction, ActorAction);
ENGINE_REGISTER(DigOutZombieAction, ActorAction);

}  // namespace game

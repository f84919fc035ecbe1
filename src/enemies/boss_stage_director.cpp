/*
 * Runs a boss fight from the locked arena to the closing camera sweep. `PrepareStage` finds the
 * boss, hub and spawners and hides the boss; `TriggerOn` then closes the arena and starts the
 * introduction, `InternalUpdate` refills the enemies and watches for the boss's death, and
 * `EndBattle` opens the arena again. The flags `battleStarted` and `battleEnded` are set once, so
 * neither step repeats. Camera callbacks and routines finish long after the call that started
 * them, so they check again that the director, manager and boss exist. Derived directors add their
 * own reactions through `OnBattleStarted`, `OnBattleEnded` and `ZombieAction`.
 */
#include "enemies/boss_stage_director.h"

#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "core/scene_util.h"
#include "enemies/boss_controller.h"
#include "enemies/crowd_control.h"
#include "enemies/spawning/enemy_spawner.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/run_screens.h"
#include "flow/level/tile_barriers.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The side from which the introduction is filmed: the boss is turned this way and the camera
// stands this way from it.
constexpr glm::vec3 kBack{0, 0, -1};
constexpr glm::vec3 kUp{0, 1, 0};

// The announcer's band, which carries the boss's name, lies across the upper third of the picture:
// the introduction shows the boss whole below it, from just under the band to just above the
// bottom edge and clear of the sides (in the picture's own measure, -1 to 1 across and up).
constexpr float kBodyTop = 0.14f;
constexpr float kBodyBottom = -0.9f;
constexpr float kBodySide = 0.86f;
// Introducing itself, the boss lifts its arms, or what it carries, above its resting height.
constexpr float kPoseHeadroom = 1.15f;
// The introduction opens wider and closes in on the boss.
constexpr float kOpeningSlack = 1.3f;

}  // namespace

void GenericBossStageDirector::Describe(engine::TypeInfo<GenericBossStageDirector>& type) {
    type.Field("SpawnerName", &GenericBossStageDirector::SpawnerName);
    type.Field("MinCount", &GenericBossStageDirector::MinCount);
    type.Field("SpawnMaxCooldown", &GenericBossStageDirector::SpawnMaxCooldown);
    type.Field("BossSpawnPointName", &GenericBossStageDirector::BossSpawnPointName);
    type.Field("KillOffRemainingAtEnd", &GenericBossStageDirector::KillOffRemainingAtEnd);
    type.Field("DoBossIntro", &GenericBossStageDirector::DoBossIntro);
    type.Field("HideBossBeforeIntro", &GenericBossStageDirector::HideBossBeforeIntro);
}

// Gives the first four tiles that are not null, in the hub's order. Locking and unlocking both use
// it, so the barriers raised at the start are lowered on the same tiles. Without a hub it is empty
// and both loops do nothing.
std::vector<LevelTile*> GenericBossStageDirector::ArenaTiles() const {
    std::vector<LevelTile*> tiles;
    if (!hubRoot) return tiles;
    for (LevelTile* tile : hubRoot->HubTiles) {
        if (tiles.size() == 4) break;
        if (tile) tiles.push_back(tile);
    }
    return tiles;
}

void GenericBossStageDirector::SetBossActive(bool active) {
    if (boss) boss->Owner().SetActive(active);
}

// The boss must already be in the crowd's list when this runs. If it is not, `TriggerOn` ignores
// the arena trigger, and so no barrier is ever raised around a fight that could not end.
void GenericBossStageDirector::PrepareStage() {
    auto manager = Manager();
    if (!manager) return;
    if (auto crowd = manager->Crowd())
        for (const auto& actor : crowd->GetTeamList(Team::Bad))
            if (auto found = actor.As<BossController>()) {
                boss = found;
                break;
            }
    hubRoot = nullptr;
    if (Generator)
        for (LevelTile* tile : Generator->TilePath)
            if (tile && tile->IsHub && tile->HubRoot == tile) {
                hubRoot = tile;
                break;
            }
    spawnPoint = {};
    if (const auto* points = manager->GetSpecialObjects(BossSpawnPointName))
        for (const auto& point : *points)
            if (point) {
                spawnPoint = point;
                break;
            }
    spawners.clear();
    if (auto found = manager->GetSpecialComponents<EnemySpawner>(SpawnerName))
        for (const auto& spawner : *found)
            if (spawner) spawners.push_back(spawner);
    if (!boss) {
        engine::LogWarning("[BOSS] The boss stage has no boss: its arena stays open");
        return;
    }
    // Without a spawn point the boss stays where the generator put it.
    if (spawnPoint) {
        boss->TeleportTo(spawnPoint->WorldPosition());
        boss->UpdateTiling(false);
    }
    // Read after the teleport, so that it holds the final place. `EndBattle` aims its camera here,
    // even when the boss's node no longer exists.
    bossGround = boss->GroundPosition();
    SetBossActive(false);
}

// The flag is set before anything else, so entering the arena again cannot restart the
// introduction.
void GenericBossStageDirector::TriggerOn(const std::string& triggerTag, LevelTile*) {
    if (battleStarted || triggerTag != "arena-enter" || !boss) return;
    battleStarted = true;
    engine::LogInfo("Battle start! Locking down...");
    // A boss that is not hidden appears at once. A hidden one waits for `BossIntroBehaviour`, or
    // for the branch below when there is no introduction to reveal it.
    if (!HideBossBeforeIntro) SetBossActive(true);
    for (LevelTile* tile : ArenaTiles())
        tile->RaiseBarriersTowardsNonHub();
    auto manager = Manager();
    auto camera = manager ? manager->CameraController() : engine::Ref<CameraFollower>();
    // Without an introduction the battle starts in this very call; otherwise `OnBattleStarted`
    // waits for the camera's callback.
    if (!DoBossIntro || !camera) {
        if (HideBossBeforeIntro) SetBossActive(true);
        OnBattleStarted();
        return;
    }
    const glm::vec3 ground = boss->GroundPosition();
    bossGround = ground;
    // The camera comes down from behind and above the boss to below it, looking up, and shows it
    // whole under its name, however big it is and however narrow the picture. The boss turns to
    // face the camera: its body is measured as it stands turned so, across, up and away.
    const engine::Node& root = boss->Owner();
    // Undoes the boss's present rotation, so it must be read at the same moment as the renderers'
    // bounds and before `ForceOrientation` turns the boss.
    const glm::quat toFacing = glm::inverse(root.WorldRotation());
    engine::Bounds body;
    for (const auto& model : root.GetComponentsInChildren<engine::Model>(false))
        for (const auto& renderer : model->Renderers()) {
            if (!renderer) continue;
            const engine::Bounds part = renderer->WorldBounds();
            if (part.Empty()) continue;
            // A box turned out of its axes is no longer bounded by its two extreme corners, so all
            // eight are turned and added. The bits of the number choose them: corner 5 takes the
            // largest x, the smallest y and the largest z.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 at((corner & 1) ? part.max.x : part.min.x,
                                   (corner & 2) ? part.max.y : part.min.y,
                                   (corner & 4) ? part.max.z : part.min.z);
                const glm::vec3 own = toFacing * (at - ground);
                // Changing the signs of x and z is a half turn about the vertical, which leaves
                // the boss facing the camera. A point 1 metre in front of it ends up at z = -1, on
                // the camera's side.
                body.Add(glm::vec3(-own.x, own.y, -own.z));
            }
        }
    // A boss with nothing to measure gets a fixed box, so that the framing below still has a size
    // to fit.
    if (body.Empty()) body = engine::Bounds(kUp, glm::vec3(1, 2, 1));
    float fieldOfView = 40;
    if (!camera->animationCameras.empty() && camera->animationCameras[0])
        fieldOfView = camera->animationCameras[0]->fieldOfView;
    const glm::vec2 picture = camera->cameraComponent ? camera->cameraComponent->Viewport()
                                                      : glm::vec2(engine::Camera::ScreenSize());
    // A picture without height would divide by zero, so an upright 9:16 one is assumed.
    const float aspect = picture.y > 0 ? picture.x / picture.y : 9.0f / 16.0f;
    // The first number that differs is the camera's climb for each metre back: 12 metres away it
    // stands 4 metres up in the opening shot, but only 3 with the slope of the second. Each shot
    // finds its own distance.
    std::vector<PositionRotation> keyframes{
        FrameWholeBoss(body.min, body.max, ground, 2.0f / 6.0f, kOpeningSlack, fieldOfView, aspect, 2),
        FrameWholeBoss(body.min, body.max, ground, 1.0f / 4.0f, 1, fieldOfView, aspect, 1),
    };
    boss->ForceOrientation(kBack);
    StartRoutine(BossIntroBehaviour());

    // The boss's escort steps back out of the shot until the introduction is over: whoever stands
    // between the boss and the farthest the camera goes, and a metre beyond the boss.
    hiddenEscort.clear();
    // For a depth of 9 the box is centred 4 metres in front of the boss with a half length of 5,
    // so it reaches from 9 metres in front to 1 metre behind. It is 4 metres wide. At most 64
    // colliders are looked at.
    const float shotDepth = std::max(9.0f, -(keyframes[0].Position.z - ground.z));
    std::array<engine::Ref<engine::Collider>, 64> found;
    const std::size_t count = engine::Physics::OverlapBox(
        ground + 0.5f * (shotDepth - 1) * kBack, glm::vec3(2, 2, 0.5f * (shotDepth + 1)),
        glm::quat(1, 0, 0, 0), found, RuntimeConstants::Layers().ActorsScan, engine::QueryTriggers::Ignore);
    for (std::size_t i = 0; i < count; ++i) {
        if (!found[i]) continue;
        auto actor = found[i]->Owner().GetComponentInParent<Actor>();
        // Only the boss's own side is hidden; the boss itself and the player's side stay in the
        // picture.
        if (!actor || actor.Get() == boss.Get() || actor->GetTeam() != boss->GetTeam()) continue;
        engine::Ref<engine::Node> node(&actor->Owner());
        // An actor with several colliders is found several times but must be listed once. The list
        // is what the camera's callback uses to bring the escort back, so whoever is switched off
        // has to be on it.
        if (std::find(hiddenEscort.begin(), hiddenEscort.end(), node) != hiddenEscort.end()) continue;
        hiddenEscort.push_back(node);
        node->SetActive(false);
    }

    manager->HideHUD(false);
    manager->HideOverlays();
    auto player = manager->PlayerCharacter<Actor>();
    if (player) {
        player->StopMoving();
        // Protects the player while the camera is away; the callback below sets a new, short
        // protection for the return to play.
        player->SetTimedInvulnerability(10, false, true);
    }
    manager->EnableBeautyEnv();
    if (PlaySession* session = GameManager::Session()) session->BossArrived();

    // The callbacks hold a reference that can be tested and not a bare `this`, because the
    // director may be gone before the camera has finished.
    engine::Ref<GenericBossStageDirector> self(this);
    camera->Animate(
        keyframes, false, true, 0.5f, 1,
        [self] {
            if (!self) return;
            auto manager = self->Manager();
            if (manager) {
                manager->ShowOverlays();
                manager->DisableBeautyEnv();
                if (auto player = manager->PlayerCharacter<Actor>())
                    player->SetTimedInvulnerability(1, true, true);
            }
            // The battle proper begins here, after the shot. A derived director's
            // `OnBattleStarted`, such as the one that switches on the rooftop turret, therefore
            // runs only once the introduction is over.
            self->OnBattleStarted();
            if (self->boss) self->boss->UnforceOrientation();
            for (const auto& node : self->hiddenEscort)
                if (node) node->SetActive(true);
            self->hiddenEscort.clear();
        },
        CameraAnimationMode::CUTSCENE,
        [self] {
            if (self && self->Manager()) self->Manager()->ShowHUD(false);
        },
        false, 10);
}

// The half second lets the camera shot begin before the boss appears and moves. The boss is tested
// after the wait, because it may have vanished in the meantime.
engine::Routine GenericBossStageDirector::BossIntroBehaviour() {
    co_await engine::Seconds(0.5f);
    if (HideBossBeforeIntro) SetBossActive(true);
    if (!boss) co_return;
    auto animator = boss->Animator();
    // The animator knows the state with its prefix, while `PlayActionAnimation` is given the name
    // without it. A boss lacking that state taunts instead.
    const bool hasIntro = animator && animator->HasState(0, "ACTION_Intro");
    boss->PlayActionAnimation(hasIntro ? "Intro" : "Taunt");
    if (GMgr) GMgr->Screens().Announce(boss->LocName(), "", "", 2.5f);
}

void GenericBossStageDirector::InternalUpdate() {
    StageDirector::InternalUpdate();
    if (!battleStarted || battleEnded) return;
    const float dt = engine::Time::Delta();
    // Counts from the arena trigger and not from the end of the introduction. Nothing below runs
    // during the first second.
    battleTime += dt;
    if (battleTime <= 1) return;
    // Refreshed only while the boss is active, so the last known place survives its disappearance.
    if (boss && boss->Owner().ActiveInHierarchy()) bossGround = boss->GroundPosition();
    if (!boss || !boss->Alive()) EndBattle();
    if (MinCount < 1 || spawners.empty()) return;
    if (spawnCooldown > 0) {
        spawnCooldown -= dt;
        return;
    }
    // With a maximum of 4 the next wait is between 2 and 4 seconds. It is set before the crowd is
    // counted, so a full arena is looked at again only after another wait, and one wait brings at
    // most one enemy.
    spawnCooldown = Util::EngineRange(0.5f * SpawnMaxCooldown, SpawnMaxCooldown);
    auto manager = Manager();
    auto crowd = manager ? manager->Crowd() : engine::Ref<CrowdControl>();
    if (!crowd || static_cast<int32_t>(crowd->GetTeamList(Team::Bad).size()) >= MinCount) return;
    // Spawners may have disappeared since `PrepareStage`, so the choice is made among those that
    // still exist.
    std::vector<engine::Ref<EnemySpawner>> alive;
    for (const auto& spawner : spawners)
        if (spawner) alive.push_back(spawner);
    if (!alive.empty()) Util::PickAtRandom(alive)->SpawnOne();
}

// The flag is set first, which stops `InternalUpdate` from ending the battle a second time. The
// arena opens even when there is no manager or camera for the closing sweep.
void GenericBossStageDirector::EndBattle() {
    battleEnded = true;
    OnBattleEnded();
    engine::LogInfo("Battle ended! Boss is dead, unlocking...");
    for (LevelTile* tile : ArenaTiles())
        tile->LowerAllBarriers();

    auto manager = Manager();
    auto camera = manager ? manager->CameraController() : engine::Ref<CameraFollower>();
    if (manager && camera) {
        const glm::vec3 target = bossGround + 0.1f * kUp;
        // The order matters: `PickBestSweep` gives a tie to the earlier direction, so the front
        // view is preferred.
        const auto sweeps = ConstructSweeps(target, {kBack, glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0), -kBack});
        const auto best = PickBestSweep(sweeps, target);
        const glm::vec3 middle = (best[0] + best[1]) * 0.5f;
        glm::vec3 d = target - middle;
        d.y = 0;
        // A camera straight above the target leaves no horizontal direction, and normalising a
        // zero vector would give invalid numbers.
        d = glm::length(d) > 1e-5f ? glm::normalize(d) : glm::vec3(0);
        // `atan2` counts from the x axis and yaw from the z axis, the other way round. A target
        // straight along +z gives 90 - 90 = 0, and one along -x gives 90 - 180 = -90.
        float yaw = 90 - glm::degrees(std::atan2(d.z, d.x));
        // `fmod` keeps the sign of its argument, so a full turn is added and taken off again: -90
        // becomes 270.
        yaw = std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f);
        std::vector<PositionRotation> keyframes{
            {best[0], glm::vec3(25, yaw + 30, -10), 3},
            {best[1], glm::vec3(10, yaw - 30, 10), 0.5f},
        };
        manager->HideHUD(false);
        manager->HideOverlays();
        auto player = manager->PlayerCharacter<Actor>();
        if (player) player->StopMoving();
        manager->EnableBeautyEnv();
        // Both values are set before the director hands itself over as the one controlling the
        // speed.
        isControllingGameSpeed = true;
        targetedGameSpeed = 0.25f;
        manager->StartGameSpeedControl(*this);
        if (player) player->SetTimedInvulnerability(10, false, true);
        engine::Ref<GenericBossStageDirector> self(this);
        camera->Animate(
            keyframes, false, true, 0.5f, 1,
            [self] {
                if (!self || !self->Manager()) return;
                auto manager = self->Manager();
                manager->ShowOverlays();
                manager->DisableBeautyEnv();
                if (auto player = manager->PlayerCharacter<Actor>())
                    player->SetTimedInvulnerability(1, true, true);
            },
            CameraAnimationMode::CUTSCENE,
            [self] {
                if (!self) return;
                // The speed is released before the manager is tested, so the request for slow
                // motion ends even if the manager is gone.
                self->isControllingGameSpeed = false;
                self->targetedGameSpeed = 1;
                if (self->Manager()) self->Manager()->ShowHUD(false);
            },
            false, 15);
    }
    // Stands outside the camera branch, so the remaining enemies die with or without a closing
    // sweep.
    if (KillOffRemainingAtEnd) KillOffRemaining();
}

// Goes through a copy, because a kill may change the crowd's own list during the loop. Each actor
// is tested just before its turn, as an earlier death may have taken it along.
void GenericBossStageDirector::KillOffRemaining() {
    auto manager = Manager();
    auto crowd = manager ? manager->Crowd() : engine::Ref<CrowdControl>();
    if (!crowd) return;
    const auto list = crowd->GetTeamList(Team::Bad);
    const std::vector<engine::Ref<Actor>> copy(list.begin(), list.end());
    for (const auto& actor : copy)
        if (actor && actor->Alive()) actor->NeutralKill();
}

// Each sweep starts 6 metres out, 3 to one side and 6 up, and ends 8 out, 4 to the other side and
// 4 up. The camera thus crosses in front of the target while it sinks and backs away. The
// directions should be horizontal and of length 1 for these distances to hold.
std::vector<std::array<glm::vec3, 2>> GenericBossStageDirector::ConstructSweeps(
    glm::vec3 target, const std::vector<glm::vec3>& directions) {
    std::vector<std::array<glm::vec3, 2>> sweeps;
    for (const glm::vec3& d : directions)
        sweeps.push_back({target + 6.0f * d + 3.0f * Util::ForwardToRight(d) + 6.0f * kUp,
                          target + 8.0f * d + 4.0f * Util::ForwardToLeft(d) + 4.0f * kUp});
    return sweeps;
}

// Finds the nearest distance from which the whole body fits its part of the picture, then the
// pitch that centres it there. The box is relative to `ground`, with the boss facing the camera
// and negative z towards it. The foot is taken to be at ground level, so `low.y` plays no part.
PositionRotation GenericBossStageDirector::FrameWholeBoss(glm::vec3 low, glm::vec3 high, glm::vec3 ground,
                                                          float rise, float slack, float verticalFov,
                                                          float aspect, float duration) {
    const float height = std::max(high.y, 0.1f) * kPoseHeadroom;
    const float halfWidth = std::max({-low.x, high.x, 0.05f});
    // Its near side: what comes nearest the camera, which looks widest and tallest.
    const float nearest = std::min(low.z, 0.0f);
    // The clamp keeps the tangent finite and above zero for extreme fields of view.
    const float tanHalf = std::tan(glm::radians(std::clamp(verticalFov, 1.0f, 170.0f)) * 0.5f);
    // Turns heights in the picture into angles from its centre. With a field of view of 40 degrees
    // they are about 2.9 up and 18.1 down, so the body may span about 21 degrees.
    const float up = std::atan(kBodyTop * tanHalf), down = std::atan(kBodyBottom * tanHalf);
    // The half width that can be seen for each metre of distance. At 40 degrees and 9:16 it is
    // about 0.176, so a body reaching 1 metre to the side needs about 5.7 metres.
    const float across = kBodySide * tanHalf * std::max(aspect, 0.05f);
    // Seen from `back` metres south of the boss's ground point, the angles up to the body's top
    // and down to its foot.
    const auto angles = [&](float back) {
        // The lower limit avoids a division by zero when the camera would stand inside the body.
        const float nearSide = std::max(back + nearest, 0.01f);
        const float eye = rise * back;
        return std::pair{std::atan((height - eye) / nearSide), std::atan(-eye / nearSide)};
    };
    const auto fits = [&](float back) {
        const float nearSide = back + nearest;
        // A distance inside the body is refused before its width is compared, since the angles
        // mean nothing there.
        if (nearSide <= 0.01f || halfWidth > across * nearSide) return false;
        const auto [top, foot] = angles(back);
        return top - foot <= up - down;
    };
    // The nearer the camera, the bigger the body looks: the nearest place that fits, by halving.
    float inside = -nearest, outside = -nearest + 500;
    // `inside` starts at a distance that cannot fit and `outside` 500 metres farther, where the
    // body is expected to fit. Forty halvings shrink the gap below what a float can tell apart.
    // `outside` is used afterwards because it is the end that passed the test.
    for (int step = 0; step < 40; ++step) {
        const float middle = 0.5f * (inside + outside);
        (fits(middle) ? outside : inside) = middle;
    }
    // A slack below 1 would bring the camera nearer than the body fits, so it counts as 1. The
    // angles are then worked out anew for the changed distance.
    const float back = outside * std::max(slack, 1.0f);
    const auto [top, foot] = angles(back);
    // Tipped so that the body's top and foot lie as far inside their edges of its part of the picture.
    const float tilt = 0.5f * (top + foot) - 0.5f * (up + down);
    // A positive pitch looks down, hence the changed sign. With the top at 0 degrees, the foot at
    // -18 and the limits above, the tilt is -9 + 7.6 = -1.4, so the camera looks down by 1.4
    // degrees.
    return {ground + back * kBack + rise * back * kUp, glm::vec3(-glm::degrees(tilt), 0, 0), duration};
}

std::array<glm::vec3, 2> GenericBossStageDirector::PickBestSweep(
    const std::vector<std::array<glm::vec3, 2>>& sweeps, glm::vec3 target) {
    if (sweeps.empty()) return {target, target};
    std::size_t best = 0;
    // Starting below zero lets a sweep with a score of 0 be chosen, and the strict comparison
    // keeps the earlier of two equal ones.
    int32_t bestScore = -1;
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        const int32_t score = Util::CameraSweep(RuntimeConstants::Layers().ClearShotCheck, 5, sweeps[i][0],
                                                sweeps[i][1], target);
        engine::LogInfo("Sweep #{} score: {}", i, score);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return sweeps[best];
}

ENGINE_REGISTER(GenericBossStageDirector, StageDirector);

void CampDirector::Describe(engine::TypeInfo<CampDirector>&) {}

void CampDirector::ZombieAction(const std::string& actionTag, engine::Ref<ZombieController>) {
    if (actionTag != "camp-boss-summon") return;
    engine::LogInfo("HOWL!");
    // A copy, so the shuffle leaves the director's own order alone.
    std::vector<engine::Ref<EnemySpawner>> order = Spawners();
    // Swaps each place from the last down to the second with a random one at or before it, which
    // makes all orders equally likely. Lists of none or one skip the loop.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1],
                  order[static_cast<std::size_t>(Util::EngineRange(0, static_cast<int32_t>(i)))]);
    StartRoutine(SummonRoutine(std::move(order)));
}

// The list is taken by value because the routine goes on after `ZombieAction` has returned, when a
// reference would point to nothing. Four spawners take 2 to 4 seconds in all, and each is tested
// after its wait.
engine::Routine CampDirector::SummonRoutine(std::vector<engine::Ref<EnemySpawner>> order) {
    for (const auto& spawner : order) {
        co_await engine::Seconds(Util::EngineRange(0.5f, 1.0f));
        if (spawner) spawner->SpawnOne();
    }
}

ENGINE_REGISTER(CampDirector, GenericBossStageDirector);

void RooftopDirector::Describe(engine::TypeInfo<RooftopDirector>& type) {
    type.Field("TurretSpinningCurve", &RooftopDirector::TurretSpinningCurve);
    type.Field("StartStop", &RooftopDirector::StartStop);
    type.Field("TurretSpinningLength", &RooftopDirector::TurretSpinningLength);
    type.Field("SpinOverclock", &RooftopDirector::SpinOverclock);
    type.Field("FireRateOverclock", &RooftopDirector::FireRateOverclock);
}

// The base must run first to set up the arena. The turret's own speed is noted before anything
// changes it, because later speeds are computed from it; the turret then rests until the battle.
void RooftopDirector::PrepareStage() {
    GenericBossStageDirector::PrepareStage();
    centralTurret = {};
    if (auto manager = Manager())
        if (auto found = manager->GetSpecialComponents<AutoTurret>("central-turret"))
            for (const auto& turret : *found)
                if (turret) {
                    centralTurret = turret;
                    break;
                }
    if (!centralTurret) return;
    nominalSpinSpeed = centralTurret->spinSpeed;
    centralTurret->spinningEnabled = false;
    centralTurret->firingEnabled = false;
}

// With `StartStop` the turret stays still here and runs only during the spins that `ZombieAction`
// starts.
void RooftopDirector::OnBattleStarted() {
    if (!StartStop && centralTurret) {
        centralTurret->spinningEnabled = true;
        centralTurret->firingEnabled = true;
    }
}

void RooftopDirector::OnBattleEnded() {
    if (!centralTurret) return;
    centralTurret->firingEnabled = false;
    centralTurret->spinningEnabled = false;
}

void RooftopDirector::ZombieAction(const std::string& actionTag, engine::Ref<ZombieController>) {
    if (actionTag != "converter-heal") return;
    // Another heal during a spin starts the curve from the beginning again.
    turretSpinning = true;
    turretSpinningPhase = 0;
    if (StartStop && centralTurret) {
        // Both speeds are zeroed before the turret is switched on, so it does not move at its old
        // speed until the curve is first read.
        centralTurret->firingSpeedMultiplier = 0;
        centralTurret->spinSpeed = 0;
        centralTurret->firingEnabled = true;
        centralTurret->spinningEnabled = true;
    }
}

void RooftopDirector::InternalUpdate() {
    GenericBossStageDirector::InternalUpdate();
    if (!BattleStarted() || !turretSpinning) return;
    turretSpinningPhase += engine::Time::Delta();
    if (!centralTurret) return;
    // A length of zero or less goes straight to the reset below, so the division is never by zero.
    if (turretSpinningPhase < TurretSpinningLength) {
        const float v = TurretSpinningCurve.Evaluate(turretSpinningPhase / TurretSpinningLength);
        // With a curve value of 0.5, an overclock of 2 and a nominal speed of 30, start-stop gives
        // 0.5 * 2 * 30 = 30. The other mode adds to the normal speed instead: 30 * (1 + 1) = 60.
        if (StartStop) {
            centralTurret->firingSpeedMultiplier = v * FireRateOverclock;
            centralTurret->spinSpeed = v * SpinOverclock * nominalSpinSpeed;
        } else {
            centralTurret->firingSpeedMultiplier = 1 + v * FireRateOverclock;
            centralTurret->spinSpeed = nominalSpinSpeed * (1 + v * SpinOverclock);
        }
        return;
    }
    // The spin is over: the turret goes back to rest with `StartStop`, or to its normal speeds
    // without it, whatever value the curve ended on.
    turretSpinning = false;
    if (StartStop) {
        centralTurret->firingEnabled = false;
        centralTurret->firingSpeedMultiplier = 0;
        centralTurret->spinningEnabled = false;
        centralTurret->spinSpeed = 0;
    } else {
        centralTurret->firingSpeedMultiplier = 1;
        centralTurret->spinSpeed = nominalSpinSpeed;
    }
}

ENGINE_REGISTER(RooftopDirector, GenericBossStageDirector);
ENGINE_REGISTER(DesertDirector, GenericBossStageDirector);
ENGINE_REGISTER(GolfDirector, GenericBossStageDirector);
ENGINE_REGISTER(GraveyardDirector, GenericBossStageDirector);

}  // namespace game

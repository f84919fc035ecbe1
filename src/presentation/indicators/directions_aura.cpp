/*
 * Turns arrows lying on the ground round the player toward the next place to go. OnLateUpdate
 * moves the aura to the player's feet, then decides which of the NEXT, BEHIND and BASE arrows are
 * active, with one set of rules for the home base and another for levels. SetTarget stores a world
 * position and PointAt turns it into an angle. The closing loop alone writes angle and alpha to
 * the images, so arrows fade in and out instead of blinking. The active flags carry over between
 * updates and also tell whether a target should glide or jump.
 */
#include "presentation/indicators/directions_aura.h"

#include "account/account.h"
#include "account/progress/home_base_progress.h"
#include "account/user_account.h"
#include "actors/core/damage.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_stage_director.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/level/level_ender.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr int kBad = static_cast<int>(Team::Bad);

/// The centre of the last saved important home-base tile that is still locked.
std::optional<glm::vec3> NextLockedBaseTile(RoomGenerator& rgen) {
    if (!Account::IsAccountInitialized()) return std::nullopt;
    const auto& progress = Account::MyAccount().HomeBaseProgress;
    if (!progress) return std::nullopt;
    std::optional<glm::vec3> found;
    // The loop runs on after a match, so a later tile replaces an earlier one: with the first and
    // third locked, the third is returned.
    for (const auto& tile : progress->ImportantTiles())
        if (tile && tile->State == HomeBaseTile::TileState::LOCKED)
            found = rgen.GetTile(tile->X, tile->Y).Center;
    return found;
}

}  // namespace

void DirectionsAura::Describe(engine::TypeInfo<DirectionsAura>& type) {
    type.Field("player", &DirectionsAura::player);
    type.Field("indicators", &DirectionsAura::indicators).Required();
}

void DirectionsAura::OnCreate() {
    for (size_t i = 0; i < Count; ++i) {
        const auto image = i < indicators.size() ? indicators[i] : engine::Ref<engine::UiImage>();
        if (!image) continue;
        transforms[i] = image->GetNode()->GetComponent<engine::RectTransform>();
        colors[i] = image->color;
        // The image's own alpha becomes the ceiling for fading in, while the working colour starts
        // at 0 so that the arrow begins unseen.
        alphaMax[i] = image->color.w;
        colors[i].w = 0;
        // Kept in degrees; PointAt replaces only z, so the x and y angles of the image survive.
        eulerAngles[i] = glm::degrees(glm::eulerAngles(image->GetNode()->LocalRotation()));
        targets[i] = glm::vec3(0);
        active[i] = false;
        image->SetEnabled(false);
    }
    active[NEXT] = true;
}

void DirectionsAura::PointAt(int index) {
    const glm::vec3 here = Owner().WorldPosition();
    const glm::vec3 target = targets[static_cast<size_t>(index)];
    // Height is ignored. A target straight along +x has heading 0 and gives z = 90; one along +z
    // has heading 90 and gives z = 0. This fits only while the aura lies flat, as OnLateUpdate
    // turns it.
    const float heading = glm::degrees(std::atan2(target.z - here.z, target.x - here.x));
    // The arrows' pictures point down (their tip at the bottom), hence the half turn.
    eulerAngles[static_cast<size_t>(index)].z = -heading - 90 + 180;
}

std::optional<glm::vec3> DirectionsAura::NearestWayOut(glm::vec3 from, float dt) {
    // Gates come and go with the fences as plots open: a rare look over the scene is enough.
    waysOutAge -= dt;
    // The list is rebuilt about once a second. In between, the test in the loop skips gates that
    // have gone or been switched off, and with none left the result is empty.
    if (waysOutAge <= 0) {
        waysOutAge = 1;
        waysOut = WayOut::InScene(Owner().GetScene());
    }
    std::optional<glm::vec3> nearest;
    float best = std::numeric_limits<float>::max();
    for (const auto& way : waysOut) {
        if (!way || !way->IsActiveAndEnabled()) continue;
        const glm::vec3 at = way->GetNode()->WorldPosition();
        const float distance = glm::distance(glm::vec2(at.x, at.z), glm::vec2(from.x, from.z));
        if (distance < best) best = distance, nearest = at;
    }
    return nearest;
}

void DirectionsAura::SetTarget(int index, const glm::vec3& target, bool smooth, float dt) {
    auto& held = targets[static_cast<size_t>(index)];
    // Each call covers 5 * dt of what remains: at dt = 0.02 a gap of 10 shrinks to 9. The cap at 1
    // stops a frame longer than 0.2 seconds from overshooting.
    held = smooth ? held + (target - held) * std::min(1.0f, 5 * dt) : target;
    PointAt(index);
}

void DirectionsAura::OnLateUpdate() {
    if (!player)
        if (auto gmgr = GameManager::GetInstance()) player = gmgr->PlayerCharacter<PlayerController>();
    if (!player) return;
    const float dt = engine::Time::Delta();
    LevelTile* tile = player->CurrentTile();
    // Gives NEXT a sensible place to start from, as OnCreate marks it active and its target would
    // otherwise glide from the world's origin.
    if (firstTime && tile && tile->Next) {
        targets[NEXT] = tile->Next->Center;
        PointAt(NEXT);
    }
    firstTime = false;

    const auto gmgr = player->Manager();
    if (!gmgr || gmgr->IsSwitchingScenes || !gmgr->AreVitalsInitialized()) return;
    const auto rgen = gmgr->Generator<RoomGenerator>();
    if (!rgen || !rgen->IsRoomGenerated()) return;

    const glm::vec3 feet = player->GroundPosition();
    // Raised 0.2 above the feet so that the arrows lie just over the ground.
    Owner().SetWorldPosition(glm::vec3(feet.x, feet.y + 0.2f, feet.z));
    Owner().SetWorldRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));

    const bool homeBase = rgen->IsHomeBase();
    active[BASE] = homeBase;
    if (homeBase) {
        const auto out = NearestWayOut(feet, dt);
        active[NEXT] = out.has_value();
        if (out) SetTarget(NEXT, *out, false, dt);
        const glm::vec3 tutorial = player->TutorialTarget;
        // A zero vector stands for no tutorial target, and the squared length is compared with a
        // tiny limit instead of exact zero. A tutorial target goes before the locked tile.
        if (glm::dot(tutorial, tutorial) >= 1e-10f) {
            SetTarget(BASE, tutorial, false, dt);
        } else if (GameManager::Session()) {
            if (auto next = NextLockedBaseTile(*rgen))
                SetTarget(BASE, *next, false, dt);
            else
                active[BASE] = false;
        } else {
            active[BASE] = false;
        }
    } else {
        const int lowest = rgen->GetMinimumProgressionStepFor(kBad);
        const int current = tile ? tile->ProgressionID : 0;
        const int reached = player->MaximumProgressionID;
        const bool anyAlive = rgen->AnyAlive(kBad);
        const int lastStep = rgen->MaxProgressionStep();

        bool behind = false;
        // On the end-boss stage the way leads to the boss once it is in play and not at hand.
        if (anyAlive && rgen->IsEndBossStage())
            if (auto director = gmgr->Director<GenericBossStageDirector>())
                if (auto boss = director->Boss(); boss && boss->Alive() &&
                                                  boss->Owner().ActiveInHierarchy() &&
                                                  glm::distance(boss->GroundPosition(), feet) > 5) {
                    SetTarget(BEHIND, boss->GroundPosition(), active[BEHIND], dt);
                    behind = true;
                }
        // Enemies were left in an earlier step: with the player in step 4 of 6 and the lowest step
        // 2, the arrow points back. A boss target chosen above takes precedence.
        if (!behind && anyAlive && tile && lowest < lastStep && lowest < current && !gmgr->IsStageCleared() &&
            tile->Previous) {
            LevelTile* nearest = nullptr;
            int best = std::numeric_limits<int>::max();
            if (const auto* step = rgen->GetTilesForProgressionStep(lowest))
                for (LevelTile* candidate : *step) {
                    if (!candidate || candidate->BadCount() == 0) continue;
                    const int distance = rgen->WalkDistance(tile->Coord, candidate->Coord);
                    // A negative distance marks a tile that cannot be walked to. On equal
                    // distances the first candidate stays.
                    if (distance >= 0 && distance < best) best = distance, nearest = candidate;
                }
            const auto* path =
                nearest ? rgen->PathBetween(tile->TileX(), tile->TileY(), nearest->TileX(), nearest->TileY())
                        : nullptr;
            if (path && !path->empty()) {
                // The arrow aims at the first tile of the path, not at its end, so it follows the
                // walkable way round walls.
                LevelTile& first = rgen->GetTile(path->front());
                glm::vec3 point = first.Center;
                // One tile away with one to three enemies left, the arrow aims at the first of
                // them instead of the tile's centre.
                if (path->size() == 1 && first.BadCount() <= 3 && first.BadCount() > 0 &&
                    first.Teams[kBad][0])
                    point = first.Teams[kBad][0]->GroundPosition();
                SetTarget(BEHIND, point, active[BEHIND], dt);
                behind = true;
            }
        }
        active[BEHIND] = behind;

        if (!behind) {
            // Read before the flag changes: an arrow already lit glides to its new target, while a
            // newly lit one jumps there instead of sweeping across from an old place.
            const bool wasNext = active[NEXT];
            // What a lesson waits for (a crate left behind on the way) takes the arrow over.
            const glm::vec3 lesson = player->TutorialTarget;
            if (glm::dot(lesson, lesson) >= 1e-10f) {
                SetTarget(NEXT, lesson, wasNext, dt);
                active[NEXT] = true;
            } else if (!anyAlive && current == lastStep && tile) {
                SetTarget(NEXT, tile->OutPoint, wasNext, dt);
                active[NEXT] = true;
            } else if (tile && lowest > current && (!anyAlive || current <= reached) &&
                       tile->BadCount() == 0 && tile->TowardEnd) {
                SetTarget(NEXT, tile->TowardEnd->OutPoint, wasNext, dt);
                active[NEXT] = true;
            } else {
                active[NEXT] = false;
            }
        }
    }

    // While the player is shooting, only a lit BEHIND keeps the arrows up. Clearing the flags
    // starts a fade, and NEXT then jumps to its target when it is lit again.
    if (!active[BEHIND] && !player->IsShootingIdle()) active.fill(false);

    for (size_t i = 0; i < Count; ++i) {
        const auto image = i < indicators.size() ? indicators[i] : engine::Ref<engine::UiImage>();
        if (!image) continue;
        float& alpha = colors[i].w;
        if (active[i]) {
            // Fading in runs at 6 a second and fading out at 3, so a full alpha of 1 takes about
            // 0.17 and 0.33 seconds. The rotation is written only for active arrows; a fading one
            // keeps its last direction.
            alpha = std::min(alphaMax[i], alpha + 6 * dt);
            image->GetNode()->SetLocalRotation(glm::quat(glm::radians(eulerAngles[i])));
        } else {
            alpha = std::max(0.0f, alpha - 3 * dt);
        }
        image->SetEnabled(alpha > 0);
        if (alpha > 0) image->color = colors[i];
    }
}

ENGINE_REGISTER(DirectionsAura, engine::Component);

}  // namespace game

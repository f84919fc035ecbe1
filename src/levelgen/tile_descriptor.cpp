/*
 * Binds the authored fields of tiles and props, answers the wall passes by side or corner, and
 * hands out spawn positions on a placed tile. CalculateCollisionMatrix has to run before spots are
 * taken: it tests the cells, fills the spot lists and shuffles them, and the Take methods then
 * remove entries until they fall back to the tile's own position. GeneratedProp varies itself with
 * a passed random source or the shared one, while GeneratedPicker thins out its children as soon
 * as it is created.
 */
#include "levelgen/tile_descriptor.h"

#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "enemies/spawning/generic_spawner.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/level/position_slider.h"
#include "flow/manager/world_component.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

// None of these fields is marked Required, so readers must cope with the header's defaults,
// including empty references. The spot lists, the collision matrix, RuntimeTile and the source
// template are not bound here, as they are not authored data.
void ATileDescriptor::Describe(engine::TypeInfo<ATileDescriptor>& type) {
    type.Field("size", &ATileDescriptor::size);
    type.Field("safeTile", &ATileDescriptor::safeTile);
    type.Field("startingTile", &ATileDescriptor::startingTile);
    type.Field("relativeFrequency", &ATileDescriptor::relativeFrequency);
    type.Field("minStage", &ATileDescriptor::minStage);
    type.Field("maxStage", &ATileDescriptor::maxStage);
    type.Field("mainPath", &ATileDescriptor::mainPath);
    type.Field("edgeTile", &ATileDescriptor::edgeTile);
    type.Field("boxTile", &ATileDescriptor::boxTile);
    type.Field("uniqueBoxTile", &ATileDescriptor::uniqueBoxTile);
    type.Field("allowRotation", &ATileDescriptor::allowRotation);
    type.Field("content", &ATileDescriptor::content);
    type.Field("groundRenderer", &ATileDescriptor::groundRenderer);
    type.Field("traits", &ATileDescriptor::traits);
    type.Field("spawners", &ATileDescriptor::spawners);
    type.Field("objectivePropLocations", &ATileDescriptor::objectivePropLocations);
    type.Field("staticRoot", &ATileDescriptor::staticRoot);
    type.Field("zombieCap", &ATileDescriptor::zombieCap);
    type.Field("allowRegularSelection", &ATileDescriptor::allowRegularSelection);
    type.Field("straightPathway", &ATileDescriptor::straightPathway);
    type.Field("inflowWallDisable", &ATileDescriptor::inflowWallDisable);
    type.Field("outflowWallDisable", &ATileDescriptor::outflowWallDisable);
    type.Field("outsideMinDistance", &ATileDescriptor::outsideMinDistance);
    type.Field("outsideMaxDistance", &ATileDescriptor::outsideMaxDistance);
    type.Field("outsideFoliage", &ATileDescriptor::outsideFoliage);
    type.Field("outsideTrees", &ATileDescriptor::outsideTrees);
    type.Field("northOutsideTiles", &ATileDescriptor::northOutsideTiles);
    type.Field("southOutsideTiles", &ATileDescriptor::southOutsideTiles);
    type.Field("westOutsideTiles", &ATileDescriptor::westOutsideTiles);
    type.Field("eastOutsideTiles", &ATileDescriptor::eastOutsideTiles);
    type.Field("northVoidClearance", &ATileDescriptor::northVoidClearance);
    type.Field("southVoidClearance", &ATileDescriptor::southVoidClearance);
    type.Field("westVoidClearance", &ATileDescriptor::westVoidClearance);
    type.Field("eastVoidClearance", &ATileDescriptor::eastVoidClearance);
    type.Field("doorwayPriority", &ATileDescriptor::doorwayPriority);
    type.Field("northDoorwayRule", &ATileDescriptor::northDoorwayRule);
    type.Field("southDoorwayRule", &ATileDescriptor::southDoorwayRule);
    type.Field("eastDoorwayRule", &ATileDescriptor::eastDoorwayRule);
    type.Field("westDoorwayRule", &ATileDescriptor::westDoorwayRule);
    type.Field("innerWallPriority", &ATileDescriptor::innerWallPriority);
    type.Field("northInnerRule", &ATileDescriptor::northInnerRule);
    type.Field("southInnerRule", &ATileDescriptor::southInnerRule);
    type.Field("eastInnerRule", &ATileDescriptor::eastInnerRule);
    type.Field("westInnerRule", &ATileDescriptor::westInnerRule);
    type.Field("outerWallPriority", &ATileDescriptor::outerWallPriority);
    type.Field("northOuterRule", &ATileDescriptor::northOuterRule);
    type.Field("southOuterRule", &ATileDescriptor::southOuterRule);
    type.Field("eastOuterRule", &ATileDescriptor::eastOuterRule);
    type.Field("westOuterRule", &ATileDescriptor::westOuterRule);
    type.Field("innerTowerOnContinuation_NW", &ATileDescriptor::innerTowerOnContinuation_NW);
    type.Field("innerTowerOnContinuation_NE", &ATileDescriptor::innerTowerOnContinuation_NE);
    type.Field("innerTowerOnContinuation_SW", &ATileDescriptor::innerTowerOnContinuation_SW);
    type.Field("innerTowerOnContinuation_SE", &ATileDescriptor::innerTowerOnContinuation_SE);
    type.Field("outerTowerOnContinuation_NW", &ATileDescriptor::outerTowerOnContinuation_NW);
    type.Field("outerTowerOnContinuation_NE", &ATileDescriptor::outerTowerOnContinuation_NE);
    type.Field("outerTowerOnContinuation_SW", &ATileDescriptor::outerTowerOnContinuation_SW);
    type.Field("outerTowerOnContinuation_SE", &ATileDescriptor::outerTowerOnContinuation_SE);
    type.Field("doorwayNorth", &ATileDescriptor::doorwayNorth);
    type.Field("doorwaySouth", &ATileDescriptor::doorwaySouth);
    type.Field("doorwayWest", &ATileDescriptor::doorwayWest);
    type.Field("doorwayEast", &ATileDescriptor::doorwayEast);
    type.Field("innerNorthWall", &ATileDescriptor::innerNorthWall);
    type.Field("innerSouthWall", &ATileDescriptor::innerSouthWall);
    type.Field("innerWestWall", &ATileDescriptor::innerWestWall);
    type.Field("innerEastWall", &ATileDescriptor::innerEastWall);
    type.Field("innerTowerNW", &ATileDescriptor::innerTowerNW);
    type.Field("innerTowerNE", &ATileDescriptor::innerTowerNE);
    type.Field("innerTowerSW", &ATileDescriptor::innerTowerSW);
    type.Field("innerTowerSE", &ATileDescriptor::innerTowerSE);
    type.Field("outerNorthWall", &ATileDescriptor::outerNorthWall);
    type.Field("outerSouthWall", &ATileDescriptor::outerSouthWall);
    type.Field("outerWestWall", &ATileDescriptor::outerWestWall);
    type.Field("outerEastWall", &ATileDescriptor::outerEastWall);
    type.Field("outerTowerNW", &ATileDescriptor::outerTowerNW);
    type.Field("outerTowerNE", &ATileDescriptor::outerTowerNE);
    type.Field("outerTowerSW", &ATileDescriptor::outerTowerSW);
    type.Field("outerTowerSE", &ATileDescriptor::outerTowerSE);
    type.Field("barrierNorth", &ATileDescriptor::barrierNorth);
    type.Field("barrierSouth", &ATileDescriptor::barrierSouth);
    type.Field("barrierWest", &ATileDescriptor::barrierWest);
    type.Field("barrierEast", &ATileDescriptor::barrierEast);
}

// Binds only what this type adds; the shared tile fields are bound by ATileDescriptor, which the
// registration at the end of the file names as its base.
void GenTileDescriptor::Describe(engine::TypeInfo<GenTileDescriptor>& type) {
    type.Field("endingTile", &GenTileDescriptor::endingTile);
    type.Field("inGameStageNumber", &GenTileDescriptor::inGameStageNumber);
    type.Field("rotateTowardsEntry", &GenTileDescriptor::rotateTowardsEntry);
    type.Field("endingLight", &GenTileDescriptor::endingLight);
    type.Field("checkpointObj", &GenTileDescriptor::checkpointObj);
    type.Field("endingAnimations", &GenTileDescriptor::endingAnimations);
    type.Field("chests", &GenTileDescriptor::chests);
    type.Field("medCabinets", &GenTileDescriptor::medCabinets);
    type.Field("powerUpChests", &GenTileDescriptor::powerUpChests);
    type.Field("weaponChests", &GenTileDescriptor::weaponChests);
    type.Field("ammoChests", &GenTileDescriptor::ammoChests);
    type.Field("powerupVendor", &GenTileDescriptor::powerupVendor);
    type.Field("injectionVendor", &GenTileDescriptor::injectionVendor);
    type.Field("exchangeVendor", &GenTileDescriptor::exchangeVendor);
    type.Field("dynamicRoot", &GenTileDescriptor::dynamicRoot);
    type.Field("staticContent", &GenTileDescriptor::staticContent);
    type.Field("dynamicContent", &GenTileDescriptor::dynamicContent);
}

// Goes through OwnerOrNull, so a descriptor that sits on no node gives an empty tag.
std::string ATileDescriptor::UniqueTag() const {
    const engine::Node* node = OwnerOrNull();
    return node ? node->name : std::string();
}

namespace {
// The one place that ties side numbers to values. Arguments must come as north, south, west, east;
// a swapped pair has the same type and would still compile. Take care with the rule fields, which
// the header declares with east before west.
template <typename T>
T BySide(int index, T north, T south, T west, T east, T none) {
    switch (index) {
        case 0:
            return north;
        case 1:
            return south;
        case 2:
            return west;
        case 3:
            return east;
        default:
            return none;
    }
}
// Corners run clockwise from NW, so SE comes before SW, although the header declares the SW towers
// first. Index 2 must give SE.
template <typename T>
T ByCorner(int index, T nw, T ne, T se, T sw, T none) {
    return BySide(index, nw, ne, se, sw, none);
}
}  // namespace

engine::Ref<engine::Node> ATileDescriptor::GetDoorway(int d) const {
    return BySide(d, doorwayNorth, doorwaySouth, doorwayWest, doorwayEast, {});
}
engine::Ref<engine::Node> ATileDescriptor::GetInnerWall(int d) const {
    return BySide(d, innerNorthWall, innerSouthWall, innerWestWall, innerEastWall, {});
}
engine::Ref<engine::Node> ATileDescriptor::GetOuterWall(int d) const {
    return BySide(d, outerNorthWall, outerSouthWall, outerWestWall, outerEastWall, {});
}
engine::Ref<engine::Node> ATileDescriptor::GetInnerTower(int c) const {
    return ByCorner(c, innerTowerNW, innerTowerNE, innerTowerSE, innerTowerSW, {});
}
engine::Ref<engine::Node> ATileDescriptor::GetOuterTower(int c) const {
    return ByCorner(c, outerTowerNW, outerTowerNE, outerTowerSE, outerTowerSW, {});
}
engine::Ref<engine::Node> ATileDescriptor::GetBarrier(int d) const {
    return BySide(d, barrierNorth, barrierSouth, barrierWest, barrierEast, {});
}
// An index outside 0 to 3 reads as Optional, the same as a rule that was never authored.
Ternary ATileDescriptor::GetInnerWallRule(int d) const {
    return BySide(d, northInnerRule, southInnerRule, westInnerRule, eastInnerRule, Ternary::Optional);
}
Ternary ATileDescriptor::GetOuterWallRule(int d) const {
    return BySide(d, northOuterRule, southOuterRule, westOuterRule, eastOuterRule, Ternary::Optional);
}
Ternary ATileDescriptor::GetDoorwayRule(int d) const {
    return BySide(d, northDoorwayRule, southDoorwayRule, westDoorwayRule, eastDoorwayRule, Ternary::Optional);
}
// Passes pointers through BySide so that no list is copied. The empty list is static because the
// returned reference must outlive the call.
const std::vector<std::shared_ptr<engine::Template>>& ATileDescriptor::OutsideTilesToward(int d) const {
    static const std::vector<std::shared_ptr<engine::Template>> none;
    return *BySide(d, &northOutsideTiles, &southOutsideTiles, &westOutsideTiles, &eastOutsideTiles, &none);
}
int32_t ATileDescriptor::VoidClearance(int d) const {
    return BySide(d, northVoidClearance, southVoidClearance, westVoidClearance, eastVoidClearance, 0);
}

namespace {
/// The Fisher-Yates shuffle of the spot lists, from the end.
template <typename T>
void ShuffleFromEnd(std::vector<T>& list, FastRandom& rnd) {
    // A list of k spots takes k - 1 draws, so 4 spots draw for n = 4, 3 and 2. The number of free
    // cells therefore decides where the random sequence stands for whatever draws next.
    for (int n = static_cast<int>(list.size()); n > 1; --n)
        std::swap(list[n - 1], list[rnd.Next(n)]);
}
}  // namespace

// Needs the tile at its final place and rotation, since the cells are tested in world space.
// Running it again starts the lists afresh, which also gives back the spots already taken. A null
// `rnd` draws from the shared random source.
void ATileDescriptor::CalculateCollisionMatrix(FastRandom* rnd) {
    FastRandom& random = rnd ? *rnd : Util::SharedRandom();
    const engine::Node& node = Owner();
    const glm::vec3 p = node.WorldPosition(), r = node.Right(), f = node.Forward(), u(0, 1, 0);
    const float w = size.x, d = size.y, cw = w / ColMatrixW, cd = d / ColMatrixH;
    const int32_t mask = RuntimeConstants::Layers().ActorSpawnCheck;
    smallActorSpawns.clear();
    bigActorsSpawns.clear();
    for (int i = 0; i < ColMatrixH; ++i)
        for (int j = 0; j < ColMatrixW; ++j) {
            // Row i runs along the node's forward axis and column j along its right. On a 10 by 10
            // tile, cell (0, 0) is centred 4.5 left and 4.5 back of the middle. The lift of 2.1
            // with a half height of 2 starts the box 0.1 above the tile's origin, so a floor at
            // that height does not count as an obstacle.
            const glm::vec3 centre = p - r * (0.5f * w - 0.5f * cw) - f * (0.5f * d - 0.5f * cd) +
                                     f * (cd * i) + r * (cw * j) + u * 2.1f;
            const bool free = !engine::Physics::CheckBox(centre, {cw / 2, 2, cw / 2}, glm::quat(1, 0, 0, 0),
                                                         static_cast<engine::LayerMask>(mask),
                                                         engine::QueryTriggers::Ignore);
            // The matrix is indexed [row][column], but a spot holds (column, row): i = 3, j = 7
            // sets collisionMatrix[3][7] and adds the spot (7, 3).
            collisionMatrix[i][j] = free;
            if (free) smallActorSpawns.emplace_back(j, i);
        }
    // Blocks start on even cells and do not overlap: c = 2, i = 1 covers columns 4 and 5 of rows 2
    // and 3. A free square that straddles two blocks is not offered. The 5 is half the grid's 10,
    // so it must change along with ColMatrixW and ColMatrixH.
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 5; ++c)
            if (collisionMatrix[2 * i][2 * c] && collisionMatrix[2 * i][2 * c + 1] &&
                collisionMatrix[2 * i + 1][2 * c] && collisionMatrix[2 * i + 1][2 * c + 1])
                bigActorsSpawns.emplace_back(c, i);
    // Comes after the tests because it switches the prop locations off, and they should be
    // measured as they were placed.
    SetAvailablePositions();
    // Small spots are shuffled before big ones; swapping the two calls would give a seed different
    // spots.
    ShuffleFromEnd(smallActorSpawns, random);
    ShuffleFromEnd(bigActorsSpawns, random);
}

void ATileDescriptor::SetAvailablePositions() {
    availableObjectivePositions.clear();
    // Remembers where each marker stands and then hides it. Unset references are skipped, and a
    // second call makes all the positions available again.
    for (const auto& location : objectivePropLocations) {
        if (!location) continue;
        availableObjectivePositions.push_back(location->WorldPosition());
        location->SetActive(false);
    }
}

glm::vec3 ATileDescriptor::TakeObjectiveSpot() {
    // The fallback looks like any other position, so callers that need a real spot should ask
    // CanTakeObjectiveSpot first.
    if (availableObjectivePositions.empty()) return Owner().WorldPosition();
    // The pick is made here because this list, unlike the spawn spots, is not shuffled beforehand.
    // Erasing the entry keeps a position from being handed out twice.
    const int at = Util::EngineRange(0, static_cast<int>(availableObjectivePositions.size()));
    const glm::vec3 spot = availableObjectivePositions[at];
    availableObjectivePositions.erase(availableObjectivePositions.begin() + at);
    return spot;
}

glm::vec3 ATileDescriptor::TakeSmallSpawnSpot(bool butNotReally) {
    if (smallActorSpawns.empty()) return Owner().WorldPosition();
    // Only peeks: the cell stays in the list and may be handed out again, so the pick is random
    // each time.
    if (butNotReally)
        return TransformSmallMatrixTile(
            smallActorSpawns[Util::EngineRange(0, static_cast<int>(smallActorSpawns.size()))]);
    // The list is already shuffled, so its last entry is a random one, and removing it moves no
    // others.
    const glm::ivec2 cell = smallActorSpawns.back();
    smallActorSpawns.pop_back();
    return TransformSmallMatrixTile(cell);
}

glm::vec3 ATileDescriptor::TakeBigSpawnSpot() {
    if (bigActorsSpawns.empty()) return Owner().WorldPosition();
    const glm::ivec2 block = bigActorsSpawns.back();
    bigActorsSpawns.pop_back();
    // Withdraws the block's four cells so that no small actor is placed inside a big one. Block
    // (2, 1) removes cells with x 4 or 5 and y 2 or 3: (5, 2) gives dx = 1, dy = 0 and goes, while
    // (6, 2) gives dx = 2 and stays.
    std::erase_if(smallActorSpawns, [&](glm::ivec2 cell) {
        const int dx = cell.x - 2 * block.x, dy = cell.y - 2 * block.y;
        return (dx == 0 || dx == 1) && (dy == 0 || dy == 1);
    });
    return TransformBigMatrixTile(block);
}

// Must use the same layout as CalculateCollisionMatrix, or actors would land on cells other than
// the tested ones. The test's lift is left out, so the result lies at the tile's own height. On a
// 10 by 10 tile, cell (7, 3) is 2.5 right and 1.5 back of the middle.
glm::vec3 ATileDescriptor::TransformSmallMatrixTile(glm::ivec2 cell) const {
    const engine::Node& node = Owner();
    const glm::vec3 p = node.WorldPosition(), r = node.Right(), f = node.Forward();
    const float w = size.x, d = size.y, cw = w / ColMatrixW, cd = d / ColMatrixH;
    return p - r * (0.5f * w - 0.5f * cw) - f * (0.5f * d - 0.5f * cd) + r * (cw * cell.x) +
           f * (cd * cell.y);
}

// Gives the point where the block's four cells meet. On a 10 by 10 tile, block (2, 1) lies at -4 +
// 4 = 0 to the right and -4 + 2 = -2 forward, midway between columns 4 and 5 and between rows 2
// and 3.
glm::vec3 ATileDescriptor::TransformBigMatrixTile(glm::ivec2 cell) const {
    const engine::Node& node = Owner();
    const glm::vec3 p = node.WorldPosition(), r = node.Right(), f = node.Forward();
    const float w = size.x, d = size.y, cw = w / ColMatrixW, cd = d / ColMatrixH;
    return p - r * (0.5f * w - cw) - f * (0.5f * d - cd) + r * (2 * cw * cell.x) + f * (2 * cd * cell.y);
}

// Sides with a clearance of 0 are not looked at, and neither is the cell (x, y) itself. One
// failing side is enough to refuse the place.
bool ATileDescriptor::CheckClearance(RoomGenerator& gen, int x, int y) const {
    for (int d = 0; d < 4; ++d) {
        const int clearance = VoidClearance(d);
        const int dx = SGUtil::DirectionX[d], dy = SGUtil::DirectionY[d];
        // A clearance of 2 needs void both one and two cells out. For a negative value only the
        // sign matters: -3 asks the same as -1, a direct neighbour that is not void.
        if (clearance > 0) {
            for (int step = 1; step <= clearance; ++step)
                if (gen.GetTile(x + dx * step, y + dy * step).Type != TileType::Void) return false;
        } else if (clearance < 0) {
            if (gen.GetTile(x + dx, y + dy).Type == TileType::Void) return false;
        }
    }
    return true;
}

void GeneratedProp::Describe(engine::TypeInfo<GeneratedProp>& type) {
    type.Field("performOnAwake", &GeneratedProp::performOnAwake);
    type.Field("killChance", &GeneratedProp::killChance);
    type.Field("positionOffsetMin", &GeneratedProp::positionOffsetMin);
    type.Field("positionOffsetMax", &GeneratedProp::positionOffsetMax);
    type.Field("spinVector", &GeneratedProp::spinVector);
    type.Field("angleOffsetMin", &GeneratedProp::angleOffsetMin);
    type.Field("angleOffsetMax", &GeneratedProp::angleOffsetMax);
    type.Field("cardinalRotation", &GeneratedProp::cardinalRotation);
    type.Field("materialPool", &GeneratedProp::materialPool);
    type.Field("materialRenderer", &GeneratedProp::materialRenderer);
}

// Other props stay as authored until something calls Perform on them.
void GeneratedProp::OnCreate() {
    if (performOnAwake) Perform(nullptr);
}

void GeneratedProp::Perform(FastRandom* rnd) {
    FastRandom& random = rnd ? *rnd : Util::SharedRandom();
    engine::Node& node = Owner();
    // A chance of 0 makes no draw at all. A killed prop returns after this single draw, so its
    // fields also decide how far the random sequence moves on for the props after it.
    if (killChance > 0 && random.NextUnitFloat() <= killChance) {
        // A knocked-out chest or spawner leaves its tile's registry at once, not at the end of the frame.
        if (auto component = node.GetComponent<WorldComponent>()) component->Unregister();
        // Hidden as well, since the node itself lasts until the end of the frame and would
        // otherwise still stand there.
        node.SetActive(false);
        engine::Destroy(engine::Ref<engine::Object>(&node));
        return;
    }
    if (positionOffsetMin != glm::vec3(0) || positionOffsetMax != glm::vec3(0)) {
        glm::vec3 shift;
        // Separate statements fix the order x, y, z; as arguments of one constructor call, the
        // draws could be evaluated in any order. The shift is along the world's axes, not the
        // prop's own.
        shift.x = random.Range(positionOffsetMin.x, positionOffsetMax.x);
        shift.y = random.Range(positionOffsetMin.y, positionOffsetMax.y);
        shift.z = random.Range(positionOffsetMin.z, positionOffsetMax.z);
        node.SetWorldPosition(node.WorldPosition() + shift);
    }
    float turn = 0;
    // Quarter turns take precedence, and the authored angle range is then ignored.
    if (cardinalRotation)
        turn = 90.0f * static_cast<float>(random.Range(0, 3));
    else if (angleOffsetMin != 0 || angleOffsetMax != 0)
        turn = random.Range(angleOffsetMin, angleOffsetMax);
    // Multiplying from the left turns the prop about a world axis, on top of the rotation it
    // already has. The spin vector must not be zero here, as it cannot be normalized then.
    if (cardinalRotation || angleOffsetMin != 0 || angleOffsetMax != 0)
        node.SetWorldRotation(glm::angleAxis(glm::radians(turn), glm::normalize(spinVector)) *
                              node.WorldRotation());
    // A pool of one offers no choice, so it neither costs a draw nor replaces the renderer's
    // material.
    if (materialPool.size() >= 2 && materialRenderer)
        materialRenderer->material = materialPool[random.Range(0, static_cast<int32_t>(materialPool.size()))];
}

void GeneratedPicker::Describe(engine::TypeInfo<GeneratedPicker>& type) {
    type.Field("killChance", &GeneratedPicker::killChance);
    type.Field("pickMin", &GeneratedPicker::pickMin);
    type.Field("pickMax", &GeneratedPicker::pickMax);
}

void GeneratedPicker::OnCreate() {
    engine::Node& node = Owner();
    // Removes the picker together with its whole subtree, so there is nothing left to pick from.
    if (killChance > 0 && Util::EngineRandom().Value() <= killChance) {
        engine::Destroy(engine::Ref<engine::Object>(&node));
        return;
    }
    // Collected before anything is destroyed, so the walk does not depend on how the node's child
    // list changes.
    std::vector<engine::Ref<engine::Node>> children;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        children.push_back(node.Child(i));
    Util::Shuffle(children);
    const int keep = Util::EngineRange(pickMin, pickMax);
    // After the shuffle the first `keep` children stay: with 5 children and keep = 2, entries 2, 3
    // and 4 go. A negative count is raised to 0 because the cast would turn it into a huge index
    // and spare them all. A count above the number of children drops none.
    for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < children.size(); ++i)
        engine::Destroy(engine::Ref<engine::Object>(children[i].Get()));
}

ENGINE_REGISTER(ATileDescriptor, engine::Component);
ENGINE_REGISTER(GenTileDescriptor, ATileDescriptor);
ENGINE_REGISTER(GeneratedProp, engine::Component);
ENGINE_REGISTER(GeneratedPicker, engine::Component);

}  // namespace game

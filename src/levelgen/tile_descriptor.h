#pragma once
#include "core/fast_random.h"
#include "core/random/balancing_random_pool.h"
#include "core/scene_util.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Template;
class MeshRenderer;
class Material;
}  // namespace engine

namespace game {

class LevelTile;
class AmmoChest;
class GenericSpawner;
class HealingTerminal;
class LootChest;
class PositionSlider;
class PowerUpChest;
class RoomGenerator;
class WeaponChest;

/// What a kit offers for one map cell. It sits on the root of a tile template and tells the
/// fillers where the tile may stand and how it may be turned, tells the wall passes which wall,
/// tower and doorway objects it has on each side, and once placed answers the spawners with free
/// spots, measured on a 10 by 10 grid of cells.
class ATileDescriptor : public engine::Component, public IRandomFrequency {
public:
    static constexpr int ColMatrixW = 10;
    static constexpr int ColMatrixH = 10;

    static void Describe(engine::TypeInfo<ATileDescriptor>& type);

    float RelativeFrequency() const override { return static_cast<float>(relativeFrequency); }
    float Frequency() const { return static_cast<float>(relativeFrequency); }
    /// The name of the tile's node: the template's name, or what the filler named the copy.
    std::string UniqueTag() const;

    /// The template this descriptor is the root of; none for a copy placed in the stage.
    const std::shared_ptr<engine::Template>& SourceTemplate() const { return sourceTemplate; }
    void SetSourceTemplate(std::shared_ptr<engine::Template> source) { sourceTemplate = std::move(source); }
    LevelTile* RuntimeTile = nullptr;

    // Sides are 0 north, 1 south, 2 west, 3 east; corners 0 NW, 1 NE, 2 SE, 3 SW. Anything else
    // answers none.
    engine::Ref<engine::Node> GetDoorway(int direction) const;
    engine::Ref<engine::Node> GetInnerWall(int direction) const;
    engine::Ref<engine::Node> GetOuterWall(int direction) const;
    engine::Ref<engine::Node> GetInnerTower(int corner) const;
    engine::Ref<engine::Node> GetOuterTower(int corner) const;
    engine::Ref<engine::Node> GetBarrier(int direction) const;
    Ternary GetInnerWallRule(int direction) const;
    Ternary GetOuterWallRule(int direction) const;
    Ternary GetDoorwayRule(int direction) const;

    /// Measures which cells are free for spawning and shuffles the spots with `rnd`.
    void CalculateCollisionMatrix(FastRandom* rnd);
    void SetAvailablePositions();
    bool CanTakeObjectiveSpot() const { return !availableObjectivePositions.empty(); }
    glm::vec3 TakeObjectiveSpot();
    int SmallSpawnSpotsCount() const { return static_cast<int>(smallActorSpawns.size()); }
    int BigSpawnSpotsCount() const { return static_cast<int>(bigActorsSpawns.size()); }
    /// A free cell's position, taken unless `butNotReally`; the tile's own position when none is left.
    glm::vec3 TakeSmallSpawnSpot(bool butNotReally = false);
    /// A free block of 2 by 2 cells, taken with its four cells.
    glm::vec3 TakeBigSpawnSpot();
    glm::vec3 TransformSmallMatrixTile(glm::ivec2 cell) const;
    glm::vec3 TransformBigMatrixTile(glm::ivec2 cell) const;
    /// Whether this outside tile may stand at (x, y): the void it needs around it.
    bool CheckClearance(RoomGenerator& gen, int x, int y) const;
    const std::array<std::array<bool, ColMatrixW>, ColMatrixH>& CollisionMatrix() const {
        return collisionMatrix;
    }

    glm::vec2 size{10, 10};
    bool safeTile = false;
    Ternary startingTile = Ternary::Optional;
    int32_t relativeFrequency = 10;
    int32_t minStage = -1;
    int32_t maxStage = -1;
    Ternary mainPath = Ternary::Optional;
    Ternary edgeTile = Ternary::Optional;
    Ternary boxTile = Ternary::Optional;
    bool uniqueBoxTile = false;
    bool allowRotation = true;
    engine::Ref<engine::Node> content;
    engine::Ref<engine::Node> groundRenderer;
    std::vector<std::string> traits;
    /// The triggered spawners that the stage's spawner filler hands their zombies.
    std::vector<engine::Ref<GenericSpawner>> spawners;
    std::vector<engine::Ref<engine::Node>> objectivePropLocations;
    engine::Ref<engine::Node> staticRoot;
    int32_t zombieCap = 0;
    bool allowRegularSelection = true;
    bool straightPathway = false;
    bool inflowWallDisable = false;
    bool outflowWallDisable = false;
    int32_t outsideMinDistance = 0;
    int32_t outsideMaxDistance = 10;
    bool outsideFoliage = true;
    bool outsideTrees = true;
    std::vector<std::shared_ptr<engine::Template>> northOutsideTiles, southOutsideTiles, westOutsideTiles,
        eastOutsideTiles;
    /// Void needed beyond an outside tile on that side; negative: the neighbour must not be void.
    int32_t northVoidClearance = 0, southVoidClearance = 0, westVoidClearance = 0, eastVoidClearance = 0;
    int32_t doorwayPriority = 0;
    Ternary northDoorwayRule = Ternary::Optional, southDoorwayRule = Ternary::Optional,
            eastDoorwayRule = Ternary::Optional, westDoorwayRule = Ternary::Optional;
    int32_t innerWallPriority = 0;
    Ternary northInnerRule = Ternary::Optional, southInnerRule = Ternary::Optional,
            eastInnerRule = Ternary::Optional, westInnerRule = Ternary::Optional;
    int32_t outerWallPriority = 0;
    Ternary northOuterRule = Ternary::Optional, southOuterRule = Ternary::Optional,
            eastOuterRule = Ternary::Optional, westOuterRule = Ternary::Optional;
    /// Authored with the tile for its corner towers where a wall runs on into the next tile; the
    /// wall passes do not read them.
    bool innerTowerOnContinuation_NW = false, innerTowerOnContinuation_NE = false,
         innerTowerOnContinuation_SW = false, innerTowerOnContinuation_SE = false;
    bool outerTowerOnContinuation_NW = false, outerTowerOnContinuation_NE = false,
         outerTowerOnContinuation_SW = false, outerTowerOnContinuation_SE = false;
    engine::Ref<engine::Node> doorwayNorth, doorwaySouth, doorwayWest, doorwayEast;
    engine::Ref<engine::Node> innerNorthWall, innerSouthWall, innerWestWall, innerEastWall;
    engine::Ref<engine::Node> innerTowerNW, innerTowerNE, innerTowerSW, innerTowerSE;
    engine::Ref<engine::Node> outerNorthWall, outerSouthWall, outerWestWall, outerEastWall;
    engine::Ref<engine::Node> outerTowerNW, outerTowerNE, outerTowerSW, outerTowerSE;
    engine::Ref<engine::Node> barrierNorth, barrierSouth, barrierWest, barrierEast;

    /// The outside tiles this tile wishes on its side `direction`.
    const std::vector<std::shared_ptr<engine::Template>>& OutsideTilesToward(int direction) const;
    int32_t VoidClearance(int direction) const;

private:
    std::shared_ptr<engine::Template> sourceTemplate;
    std::vector<glm::vec3> availableObjectivePositions;
    std::vector<glm::ivec2> bigActorsSpawns;
    std::vector<glm::ivec2> smallActorSpawns;
    std::array<std::array<bool, ColMatrixW>, ColMatrixH> collisionMatrix{};
};

/// A tile of a generated stage, whose props are chosen when it is placed and which may carry the
/// stage's start or exit.
class GenTileDescriptor : public ATileDescriptor {
public:
    static void Describe(engine::TypeInfo<GenTileDescriptor>& type);

    bool endingTile = false;
    engine::Ref<engine::Node> inGameStageNumber;
    /// The content faces the side the path enters by, whatever rotation was chosen.
    bool rotateTowardsEntry = false;
    engine::Ref<engine::Node> endingLight;
    engine::Ref<engine::Node> checkpointObj;
    engine::Ref<engine::Node> powerupVendor;
    engine::Ref<engine::Node> injectionVendor;
    engine::Ref<engine::Node> exchangeVendor;
    /// The exit's doors, which move to their "Open" pose when the stage is cleared.
    std::vector<engine::Ref<PositionSlider>> endingAnimations;
    /// The tile's containers, which join the generator's lists when the tile is placed; the stage's
    /// loot steps then choose which of them stand.
    std::vector<engine::Ref<LootChest>> chests;
    std::vector<engine::Ref<HealingTerminal>> medCabinets;
    std::vector<engine::Ref<PowerUpChest>> powerUpChests;
    std::vector<engine::Ref<WeaponChest>> weaponChests;
    std::vector<engine::Ref<AmmoChest>> ammoChests;
    engine::Ref<engine::Node> dynamicRoot;
    engine::Ref<engine::Node> staticContent;
    engine::Ref<engine::Node> dynamicContent;
};

/// Varies a placed prop: knocks it out, shifts it, turns it, or gives it another material.
class GeneratedProp : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GeneratedProp>& type);
    /// Draws from `rnd` in a fixed order: the kill, the offset, the turn, the material.
    void Perform(FastRandom* rnd);

    bool performOnAwake = false;
    float killChance = 0;
    glm::vec3 positionOffsetMin{0};
    glm::vec3 positionOffsetMax{0};
    glm::vec3 spinVector{0, 1, 0};
    float angleOffsetMin = 0;
    float angleOffsetMax = 0;
    bool cardinalRotation = false;
    std::vector<std::shared_ptr<const engine::Material>> materialPool;
    engine::Ref<engine::MeshRenderer> materialRenderer;

protected:
    void OnCreate() override;
};

/// Keeps a few of its children and drops the rest, differently every time: its children must not
/// carry colliders, or the spawn spots of a seed would change.
class GeneratedPicker : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GeneratedPicker>& type);

    float killChance = 0;
    int32_t pickMin = 1;
    int32_t pickMax = 1;

protected:
    void OnCreate() override;
};

}  // namespace game

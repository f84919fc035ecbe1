/*
 * Decides which kit tile, in which rotation, stands on a cell of a laid-out stage, and builds it
 * in the scene. A descriptor is tested against the cell's type, step number and four neighbours;
 * the rotations that survive feed the two pickers, and FillTile instantiates the pick, turns its
 * contents and records it in the cell and in the generator's lists. Perform serves the tile
 * requests first and then sweeps the cells that are left, with TileFilled keeping a cell from
 * being built twice. The path, its step numbers, the TIDs and the booth marks must be in place
 * before it runs.
 */
#include "core/random/util_random.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/loot_chest.h"
#include "levelgen/camera_facing.h"
#include "levelgen/fillers.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "levelgen/tile_waking.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <set>

namespace game {
namespace {

std::string_view TypeName(TileType type) {
    switch (type) {
        case TileType::Void:
            return "Void";
        case TileType::Main:
            return "Main";
        case TileType::Side:
            return "Side";
    }
    // Reached only by a value outside the cases above; with no default case, a compiler that
    // checks enum switches can point out an enumerator added later.
    return "?";
}

/// The first rotation that breaks the side's rule loses its permission; the others are not
/// examined for that side.
bool ApplyRule(std::array<bool, 4>& allowed, Ternary rule, int side, const std::array<bool, 4>& flags) {
    for (int k = 0; k < 4; ++k) {
        const bool v = flags[SGUtil::ROT[k][side]];
        if ((rule == Ternary::No && v) || (rule == Ternary::Yes && !v)) {
            allowed[k] = false;
            break;
        }
    }
    return allowed[0] || allowed[1] || allowed[2] || allowed[3];
}

}  // namespace

// Moves half a tile from the centre, so with a tile size of 10 the point lies 5 units out, on the
// tile's edge. A direction outside 0 to 3, such as the negative value for "none", gives back the
// centre.
glm::vec3 TowardSide(const glm::vec3& center, int direction, float tileSize) {
    if (direction < 0 || direction > 3) return center;
    return center + SGUtil::UnitDirections[static_cast<size_t>(direction)] * tileSize * 0.5f;
}

std::string_view TileTypeName(TileType type) {
    return TypeName(type);
}

// Returns how many of the four rotations fit the cell, 0 being a refusal, and packs them in
// ascending order into the front of `orientations`. Entries past the returned count are left as
// they were, so callers must not read them.
int PathFiller::CheckTileAgainstPosition(RoomGenerator& gen, const ATileDescriptor& d, int x, int y,
                                         std::array<int, 4>* orientations, bool ignoreStartEnd,
                                         bool ignoreRegularSelection) {
    std::array<bool, 4> allowed{true, true, true, true};
    const auto* generic = dynamic_cast<const GenTileDescriptor*>(&d);
    const bool ending = generic && generic->endingTile;
    // With ignoreStartEnd a descriptor that could serve as a start, or that is an ending, is
    // refused outright, and below no cell counts as start or end.
    if (ignoreStartEnd && (d.startingTile != Ternary::No || ending)) return 0;
    const int32_t stage = gen.StageID();
    // A negative bound means no limit; both bounds are inclusive.
    if (d.minStage >= 0 && stage < d.minStage) return 0;
    if (d.maxStage >= 0 && stage > d.maxStage) return 0;
    if (!gen.OnMap(x, y)) return 0;
    const LevelTile& t = gen.Map(x, y);
    if (t.Type == TileType::Void) return 0;
    // All four neighbours are read below, so a cell on the map's outer ring is refused even if it
    // has a type.
    if (!gen.OnMap(x, y + 1) || !gen.OnMap(x, y - 1) || !gen.OnMap(x - 1, y) || !gen.OnMap(x + 1, y))
        return 0;
    const LevelTile& n = gen.Map(x, y + 1);
    const LevelTile& s = gen.Map(x, y - 1);
    const LevelTile& w = gen.Map(x - 1, y);
    const LevelTile& e = gen.Map(x + 1, y);
    const bool isStart = !ignoreStartEnd && t.PathStepID == 0;
    const bool isEnd = !ignoreStartEnd && t.PathStepID == gen.MaxPathStep();
    // A neighbour that is in use but more than one step away belongs to another stretch of the
    // path and needs a wall. Beside step 3, a cell of step 6 is separated, while cells of step 2,
    // 3 or 4 are connected; that is how a side room, which shares its parent's step, gets a
    // doorway.
    auto separated = [&](const LevelTile& o) {
        return o.Type != TileType::Void && std::abs(o.PathStepID - t.PathStepID) > 1;
    };
    auto connected = [&](const LevelTile& o) {
        return o.Type != TileType::Void && std::abs(o.PathStepID - t.PathStepID) <= 1;
    };
    auto isVoid = [](const LevelTile& o) { return o.Type == TileType::Void; };
    // East before west in two of the arrays, as the rules of placed tiles have always read them.
    const std::array<bool, 4> separatedFlags{separated(n), separated(s), separated(e), separated(w)};
    const std::array<bool, 4> voidFlags{isVoid(n), isVoid(s), isVoid(w), isVoid(e)};
    const std::array<bool, 4> connectedFlags{connected(n), connected(s), connected(e), connected(w)};
    // A start cell refuses only No and another cell refuses only Yes, so a descriptor with neither
    // value passes both. The ending flag is a plain bool and has to match exactly.
    if (isStart ? d.startingTile == Ternary::No : d.startingTile == Ternary::Yes) return 0;
    if (isEnd != ending) return 0;
    if (t.Type == TileType::Main && (d.mainPath == Ternary::No || d.edgeTile == Ternary::Yes)) return 0;
    if (t.Type == TileType::Side && (d.mainPath == Ternary::Yes || d.edgeTile == Ternary::No)) return 0;
    // Such a tile never passes this check, so it reaches a cell only by a way that skips it, such
    // as ReservedTile in FillTile.
    if (d.uniqueBoxTile) return 0;
    if (!d.allowRegularSelection && !ignoreRegularSelection) return 0;
    if (t.IsHub ? d.boxTile == Ternary::No : d.boxTile == Ternary::Yes) return 0;
    // The three rule sets narrow the same `allowed` array one after another, and the check gives
    // up as soon as no rotation is left.
    for (int side = 0; side < 4; ++side)
        if (!ApplyRule(allowed, d.GetInnerWallRule(side), side, separatedFlags)) return 0;
    for (int side = 0; side < 4; ++side)
        if (!ApplyRule(allowed, d.GetOuterWallRule(side), side, voidFlags)) return 0;
    for (int side = 0; side < 4; ++side)
        if (!ApplyRule(allowed, d.GetDoorwayRule(side), side, connectedFlags)) return 0;
    // A straight tile refuses a cell with children, since a side room or hub cell opens off it.
    // With entries 0 and 1 closed and 2 and 3 open, rotations 0 and 1 are struck out and 2 and 3
    // remain candidates; the reverse case keeps 0 and 1, and any other mix, such as a bend, is
    // refused.
    if (d.straightPathway) {
        if (!t.ChildTiles.empty()) return 0;
        auto closed = [&](int i) { return separatedFlags[i] || voidFlags[i]; };
        auto open = [&](int i) { return !separatedFlags[i] && !voidFlags[i]; };
        if (closed(0) && closed(1) && open(2) && open(3))
            allowed[0] = allowed[1] = false;
        else if (open(0) && open(1) && closed(2) && closed(3))
            allowed[2] = allowed[3] = false;
        else
            return 0;
    }
    // Only the unturned rotation may stay. If a rule has already struck out rotation 0, the count
    // comes to 0 and the tile does not fit.
    if (!d.allowRotation) allowed[1] = allowed[2] = allowed[3] = false;
    int count = 0;
    // If only rotations 1 and 3 are allowed, `orientations` begins with 1, 3 and the result is 2.
    for (int k = 0; k < 4; ++k)
        if (allowed[k]) {
            if (orientations) (*orientations)[static_cast<size_t>(count)] = k;
            ++count;
        }
    return count;
}

// Passes no array because only the count matters; the special tile pickers use this to find cells
// before anything is built.
bool PathFiller::CanTileFitInto(RoomGenerator& gen, const ATileDescriptor& tile, int x, int y,
                                bool ignoreStartEnd) {
    return CheckTileAgainstPosition(gen, tile, x, y, nullptr, ignoreStartEnd) > 0;
}

// Chooses in two draws: the generator's tile pool picks among the fitting tiles, then `rnd` picks
// one of that tile's rotations. A tile that fits in four rotations therefore gets no extra weight
// here, unlike in PickTileFrom. Nothing is built, and no fit gives nullopt.
std::optional<ObjectOrientation> PathFiller::PickTileFor(RoomGenerator& gen, FastRandom& rnd, int x, int y,
                                                         bool ignoreStartEnd, const TileFilter* filter) {
    if (gen.Map(x, y).Type == TileType::Void) return std::nullopt;
    struct Candidate {
        engine::Ref<GenTileDescriptor> tile;
        std::array<int, 4> rotations;
        int count;
    };
    std::vector<Candidate> candidates;
    // A filter that names a tag may also reach tiles kept out of regular selection, so both the
    // test below and the one inside the check are lifted for it.
    const bool specific = filter && !filter->SpecificTag.empty();
    for (const auto& tile : gen.Kit()->AllGenericTiles()) {
        if (!tile->allowRegularSelection && !specific) continue;
        Candidate candidate{tile, {}, 0};
        candidate.count =
            CheckTileAgainstPosition(gen, *tile, x, y, &candidate.rotations, ignoreStartEnd, specific);
        if (candidate.count == 0) continue;
        if (filter && !filter->Fits(*tile, true)) continue;
        candidates.push_back(candidate);
    }
    if (candidates.empty()) return std::nullopt;
    // A lone candidate is taken without asking the pool. With several, the first stays chosen
    // unless the pool's pick matches an entry.
    const Candidate* chosen = &candidates[0];
    if (candidates.size() > 1) {
        std::vector<engine::Ref<GenTileDescriptor>> tiles;
        for (const auto& candidate : candidates)
            tiles.push_back(candidate.tile);
        const auto picked = gen.TilePool().PickFrom(tiles);
        for (const auto& candidate : candidates)
            if (candidate.tile == picked) chosen = &candidate;
    }
    // The count is at least 1 here, as tiles with no fitting rotation were dropped above, and only
    // that many entries of `rotations` are filled.
    const int rotation = chosen->rotations[static_cast<size_t>(rnd.Next(chosen->count))];
    return ObjectOrientation(engine::Ref<ATileDescriptor>(chosen->tile), rotation);
}

// Makes one entry for each tile and rotation that fit and draws once from them all, so a template
// that fits in four rotations has four entries against one for a template that fits in a single
// rotation. Templates without a descriptor are passed over.
std::optional<ObjectOrientation> PathFiller::PickTileFrom(
    RoomGenerator& gen, FastRandom& rnd, int x, int y,
    const std::vector<std::shared_ptr<engine::Template>>& tiles) {
    std::vector<ObjectOrientation> pairs;
    for (const auto& tile : tiles) {
        auto descriptor = KitDescriptor::DescriptorOf(tile);
        if (!descriptor) continue;
        std::array<int, 4> rotations{};
        const int count = CheckTileAgainstPosition(gen, *descriptor, x, y, &rotations);
        for (int i = 0; i < count; ++i)
            pairs.emplace_back(tile, rotations[static_cast<size_t>(i)], descriptor);
    }
    if (pairs.empty()) return std::nullopt;
    return rnd.Pick(pairs);
}

// Returns true only when this call built the tile. A filled cell, or a void one without a
// reservation or mark, gives false; a cell for which no tile is found gives false when a filter is
// passed and throws when none is.
bool PathFiller::FillTile(RoomGenerator& gen, FastRandom& rnd, int x, int y, bool pathBasedStartEnd,
                          TileFilter* filter) {
    LevelTile& tile = gen.Map(x, y);
    if (tile.TileFilled) return false;
    const KitDescriptor& kit = *gen.Kit();
    std::optional<ObjectOrientation> choice;
    // The order is a precedence: a reservation beats a booth mark, which beats a vending machine
    // mark. None of these three consults the filter, so a caller with a filter has to check the
    // built tile itself. A mark whose kit list is empty falls through to the later branches.
    if (tile.ReservedTile)
        choice = tile.ReservedTile;
    else if (gen.ShopTiles.contains(tile.TID) && !kit.shopTiles.empty())
        choice = PickTileFrom(gen, rnd, x, y, kit.shopTiles);
    else if (gen.VendingMachineTiles.contains(tile.TID) && !kit.vendingMachineTiles.empty())
        choice = PickTileFrom(gen, rnd, x, y, kit.vendingMachineTiles);
    else if (tile.Type == TileType::Void)
        return false;
    else
        choice = PickTileFor(gen, *gen.Randomizer, x, y, !pathBasedStartEnd, filter);
    if (!choice || !choice->Object) {
        // A filtered request may simply try another cell, whereas an unfiltered call is the last
        // chance to fill this one, so there a hole is an error.
        if (filter) return false;
        const std::string message =
            fmt::format("No suitable tile found for spot [{}, {}] of type {}", x, y, TypeName(tile.Type));
        Util::Panic(message);
        throw engine::Error(message);
    }

    const float size = kit.tileSize;
    // The hold lasts from before Instantiate until the reset below, by which time the cell and its
    // tile are linked and Center, InPoint and OutPoint are set. Keep those assignments ahead of
    // the reset.
    std::optional<TileWakingHold> waking(std::in_place);
    auto node = engine::Instantiate(*choice->Object, gen.RoomRoot);
    // The cell at half the map's width and height sits at the root's origin. With a width of 21
    // and a tile size of 10, x = 12 gives (12 - 10) * 10 = 20.
    node->SetLocalPosition({size * static_cast<float>(x - gen.MapWidth / 2), 0,
                            size * static_cast<float>(y - gen.MapHeight / 2)});
    auto placed = node->GetComponent<GenTileDescriptor>();
    if (!placed) throw engine::Error("The tile " + choice->Object->contentPath + " has no GenTileDescriptor");
    gen.FinishTilePropsGeneration(*placed);
    node->name = fmt::format("Tile_{}_{}_{}_[{}]_{}", x, y, TypeName(tile.Type), tile.PathStepID,
                             choice->Object->root->name);
    tile.TileFilled = true;
    // glm::quat takes w first, so this is the identity rotation.
    if (placed->groundRenderer) placed->groundRenderer->SetWorldRotation(glm::quat(1, 0, 0, 0));

    // Cell and tile refer to each other from here on; the tile is given the address of the map's
    // own cell, so the map's storage must stay where it is.
    tile.TileObject = placed;
    placed->RuntimeTile = &tile;
    tile.Center = node->WorldPosition();
    tile.InPoint = TowardSide(tile.Center, tile.InflowDirection, size);
    tile.OutPoint = TowardSide(tile.Center, tile.OutflowDirection, size);
    waking.reset();
    if (tile.InflowDirection >= 0)
        node->name +=
            fmt::format("_IN_{}", SGUtil::DirectionNames[static_cast<size_t>(tile.InflowDirection)]);

    // For a reserved tile the turning flags come from the reservation's descriptor, if it is a
    // GenTileDescriptor, and not from the built instance.
    const GenTileDescriptor* decider = placed.Get();
    if (tile.ReservedTile)
        if (auto reserved = tile.ReservedTile->TileDescriptor.As<GenTileDescriptor>())
            decider = reserved.Get();
    // Turning towards the entry wins over the picked rotation. With neither flag set `turn` stays
    // empty, and the rotation held in `choice` has no effect.
    std::optional<float> turn;
    // The direction of travel into the tile: entered from the west it faces east.
    if (decider->rotateTowardsEntry && tile.InflowDirection >= 0)
        turn = SGUtil::DirectionSpins[static_cast<size_t>(tile.InflowDirection)];
    else if (decider->allowRotation)
        turn = SGUtil::DirectionSpins[static_cast<size_t>(choice->Rotation)];
    if (turn && *turn != 0) {
        // Only the two content roots are turned, about the vertical axis and on top of their own
        // rotation. The tile's node keeps its orientation, so its position and the points computed
        // above are unaffected.
        const glm::quat spin = glm::angleAxis(glm::radians(*turn), glm::vec3(0, 1, 0));
        for (const auto& root : {placed->staticContent, placed->dynamicContent})
            if (root) root->SetLocalRotation(spin * root->LocalRotation());
        // What is meant to be seen face on goes round with the tile but is not turned with it.
        std::set<engine::Node*> facing;
        // Undoes the turn for the marked nodes only: after a 90 degree spin such a node has moved
        // round with its root but is turned back by 90 degrees. The set keeps a node with several
        // markers, or one found under both roots, from being turned back twice.
        for (const auto& root : {placed->staticContent, placed->dynamicContent})
            if (root)
                for (const auto& marker : root->GetComponentsInChildren<CameraFacing>(true))
                    if (marker && facing.insert(&marker->Owner()).second)
                        marker->Owner().SetWorldRotation(glm::inverse(spin) *
                                                         marker->Owner().WorldRotation());
    }

    // In path mode the cell decides whether this is the start; otherwise the built tile's own flag
    // does. The end is decided the same way below.
    const bool isStart = pathBasedStartEnd ? tile.Type == TileType::Main && tile.PathStepID == 0
                                           : placed->startingTile == Ternary::Yes;
    if (isStart) {
        gen.StartTile = &tile;
        // On stage 0 from world 1 onwards only the injection vendor is touched. Elsewhere, except
        // on the end boss stage, the power-up vendor shows only while PowerupVendors is above 0.
        if (gen.StageID() == 0 && gen.WorldID() >= 1) {
            if (placed->injectionVendor) placed->injectionVendor->SetActive(false);
        } else if (placed->powerupVendor && !gen.IsEndBossStage()) {
            placed->powerupVendor->SetActive(gen.PowerupVendors > 0);
        }
    }
    const bool isEnd = pathBasedStartEnd ? tile.Type == TileType::Main && tile.PathStepID == gen.MaxPathStep()
                                         : placed->endingTile;
    if (isEnd) {
        gen.EndTile = &tile;
        if (placed->exchangeVendor) placed->exchangeVendor->SetActive(false);
        // TODO(TextMesh): inGameStageNumber shows the run's stage number plus 1.
    }
    // Tiles at steps below SafeTiles stay out of the enemy queues: with SafeTiles at 2, steps 0
    // and 1 are skipped. The visible queue takes only those queued tiles that are entered heading
    // north.
    if (pathBasedStartEnd && tile.PathStepID >= gen.SafeTiles &&
        (!gen.IsEndBossStage() || !placed->endingTile) && !placed->safeTile) {
        gen.EnemyFillQueue.push_back(&tile);
        if (tile.InflowDirection == SGUtil::NORTH) gen.VisibleEnemyFillQueue.push_back(&tile);
    }
    auto append = [](auto& list, const auto& more) { list.insert(list.end(), more.begin(), more.end()); };
    append(gen.Chests, placed->chests);
    append(gen.MedCabinets, placed->medCabinets);
    append(gen.PowerUpChests, placed->powerUpChests);
    append(gen.WeaponChests, placed->weaponChests);
    append(gen.AmmoChests, placed->ammoChests);
    if (filter) filter->GeneratedTile = &tile;
    return true;
}

// Requests are served before the general sweep because a cell can be built only once and the sweep
// leaves none free.
void PathFiller::Perform(RoomGenerator& gen) {
    FastRandom& rnd = *gen.Randomizer;
    // The shuffle draws from the stage's randomizer only when there are requests, so adding the
    // first request also changes the draws made after it.
    if (!gen.TileRequests.empty()) {
        std::vector<LevelTile*> candidates;
        for (int x = 1; x <= gen.MapWidth - 2; ++x)
            for (int y = 1; y <= gen.MapHeight - 2; ++y)
                if (gen.Map(x, y).Type != TileType::Void) candidates.push_back(&gen.Map(x, y));
        Util::Shuffle(candidates, rnd);
        // The tiles that the stage gave to a booth or a vending machine are built as those: a
        // request landing there would get the booth's tile, or nothing where the booth is not the
        // tile it asks for.
        auto fixed = [&gen](const LevelTile& tile) {
            // A reservation comes before the marks in FillTile, so a reserved cell is not built as
            // a booth even if it is marked.
            return !tile.ReservedTile &&
                   (gen.ShopTiles.contains(tile.TID) || gen.VendingMachineTiles.contains(tile.TID));
        };
        // Looks at the built tile again because a reservation overrides the filter; one that does
        // not fit is not granted, though the caller still counts the attempt as served. Erasing
        // makes `at` invalid, so callers must leave their loop straight after this. A filled cell
        // left in the list is turned down later by TileFilled.
        auto grant = [&](std::vector<LevelTile*>& granted, std::vector<LevelTile*>::iterator at,
                         const TileFilter& filter) {
            LevelTile* tile = *at;
            auto generic = tile->GenTileObject();
            if (!generic || !filter.Fits(*generic, false)) return;
            granted.push_back(tile);
            if (filter.NoOverlaps) candidates.erase(at);
        };
        // A callback may ask for more tiles: those are served in this pass too.
        for (size_t r = 0; r < gen.TileRequests.size(); ++r) {
            // This is a copy because the callback may append to TileRequests, which can move its
            // elements and leave a reference dangling. For the same reason the loop goes by index
            // and reads the size anew.
            const TileRequest request = gen.TileRequests[r];
            std::vector<LevelTile*> granted;
            // A request without a filter, or with a quantity of 0, builds nothing, yet its
            // callback still runs with an empty list.
            for (int32_t q = 0; q < request.Quantity && request.Filter; ++q) {
                TileFilter& filter = *request.Filter;
                bool served = false;
                for (auto at = candidates.begin(); at != candidates.end(); ++at) {
                    LevelTile* candidate = *at;
                    if (fixed(*candidate) || !filter.Fits(gen, *candidate) ||
                        !FillTile(gen, rnd, candidate->TileX(), candidate->TileY(), true, &filter))
                        continue;
                    grant(granted, at, filter);
                    served = true;
                    break;
                }
                // Only where every tile it may stand on went to a booth or a vending machine does
                // the requested tile take one of their places, and the stage goes without that one.
                for (auto at = candidates.begin(); !served && at != candidates.end(); ++at) {
                    LevelTile* candidate = *at;
                    // A filled cell has to be passed over here, before its marks are erased, or a
                    // finished booth would lose its entry.
                    if (candidate->TileFilled || !fixed(*candidate) || !filter.Fits(gen, *candidate))
                        continue;
                    // The marks must go before FillTile runs, since it looks at them ahead of the
                    // filter and would build the booth. If the requested tile does not fit, they
                    // are put back and the final sweep can still build the booth.
                    const bool shop = gen.ShopTiles.erase(candidate->TID) > 0;
                    const bool vending = gen.VendingMachineTiles.erase(candidate->TID) > 0;
                    if (!FillTile(gen, rnd, candidate->TileX(), candidate->TileY(), true, &filter)) {
                        if (shop) gen.ShopTiles.insert(candidate->TID);
                        if (vending) gen.VendingMachineTiles.insert(candidate->TID);
                        continue;
                    }
                    engine::LogInfo("A requested tile{} takes the place of a {} at step {}",
                                    filter.SpecificTag.empty() ? "" : " '" + filter.SpecificTag + "'",
                                    shop ? "booth" : "vending machine", candidate->PathStepID);
                    grant(granted, at, filter);
                    break;
                }
            }
            // `granted` may hold fewer tiles than the requested quantity, down to none, so
            // callbacks must allow for that.
            if (request.Callback) request.Callback(gen, granted);
        }
    }
    // Without a filter, an inner cell in use that nothing fits ends the generation with an
    // exception. Void cells and those built for requests return false at once.
    for (int x = 1; x <= gen.MapWidth - 2; ++x)
        for (int y = 1; y <= gen.MapHeight - 2; ++y)
            FillTile(gen, rnd, x, y, true);
}

}  // namespace game

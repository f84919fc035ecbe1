/*
 * Lays a random stretch of the main path from the cursor. Parse fixes the length and the limits,
 * Lay walks tile by tile and claims free ones, and Execute fills the claimed tiles. The list
 * generatedTiles links the two steps, so the map step must have run on the same command object
 * before the tile step.
 */
#include "levelgen/fillers.h"
#include "levelgen/room_generator.h"
#include "levelgen/script/script_commands.h"
#include "levelgen/script/script_state.h"
#include "levelgen/sg_util.h"

#include <fmt/format.h>

namespace game {

using Definition = ScriptedGenerator::CommandParameterDefinition;

const ScriptedGenerator::Definitions SGC_Path::OrderedParams{
    Definition("", "Length", true, true, false),
    Definition("", "Length max", false, true, false),
};

const ScriptedGenerator::Definitions SGC_Path::NamedParams{
    Definition("width", "Width constraint in tiles", false, true, false),
    Definition("allowBackwards", "Allow path to turn back (default:0)", false, true, false),
    Definition("finishUpward", "Ensure the last tile will move up (default:1)", false, true, false),
    Definition("stopOnLast", "Leave the position at the last tile (default:1)", false, true, false),
};

// Every draw comes from the stage's own random, in this order: the length, then the graph values.
void SGC_Path::Parse(ScriptedGenerator&, TokenQueue&) {
    auto ordered = ConsumedOrderedArgs(OrderedParams, true);
    auto named = ConsumeNamedArgs(NamedParams, false);
    // One number is the exact length and uses no random draw. Two numbers are a range: "4 6" calls
    // Range(4, 7).
    length = ordered.size() == 1
                 ? ordered[0]->IntValue()
                 : RGen().Randomizer->Range(ordered[0]->IntValue(), ordered[1]->IntValue() + 1);
    // The fallback is a callable so that the stage graph is asked only when the parameter is
    // missing; asking it anyway would use up a draw. Zero and negative numbers mean false.
    auto flag = [&](const char* name, auto otherwise) {
        auto given = named.find(name);
        return given != named.end() ? given->second->IntValue() > 0 : otherwise();
    };
    auto givenWidth = named.find("width");
    width =
        givenWidth != named.end() ? givenWidth->second->IntValue() : RGen().GetStageGraphValue("stage_width");
    allowBackwards = flag("allowBackwards", [&] { return RGen().GetStageGraphValue("allow_backwards") > 0; });
    finishUpward = flag("finishUpward", [] { return true; });
    stopOnLast = flag("stopOnLast", [] { return true; });
}

void SGC_Path::Execute(bool mapEnabled, bool tilesEnabled, bool, bool) {
    if (mapEnabled) Lay();
    if (tilesEnabled)
        for (LevelTile* tile : generatedTiles)
            PathFiller::FillTile(RGen(), State().Random, tile->TileX(), tile->TileY(), false);
}

// A walk at random from the cursor; it ends early, without a fault, when it is boxed in.
void SGC_Path::Lay() {
    auto& state = State();
    auto& rgen = RGen();
    generatedTiles.clear();
    int x0 = state.Position.X;
    for (int i = 0; i < length; ++i) {
        int x = state.Position.X;
        int y = state.Position.Y;
        LevelTile& tile = rgen.Map(x, y);
        // A start tile that is already occupied is kept as it is but still counts towards the
        // length: a length of 3 from such a tile adds two new ones.
        if (i > 0 || tile.Type == TileType::Void) {
            ClaimMainPathTile(state, tile, state.Position);
            generatedTiles.push_back(&tile);
        }
        // Without stopOnLast the walk makes one more move, leaving the cursor on a free tile that
        // is not claimed.
        if (i == length - 1 && stopOnLast) return;
        // The table index runs over the 24 orders of four directions (4! = 24). One draw settles
        // the whole step, however many directions are refused.
        const auto& order = SGUtil::Shuffles4[static_cast<size_t>(rgen.Randomizer->Next(0, 24))];
        bool moved = false;
        for (int direction : order) {
            int toX = x + SGUtil::DirectionX[direction];
            int toY = y + SGUtil::DirectionY[direction];
            if (Rejects(i, x, y, toX, toY, x0)) continue;
            state.Position = ByteCoord(toX, toY);
            moved = true;
            break;
        }
        if (!moved) return;
    }
}

bool SGC_Path::Rejects(int i, int, int y, int toX, int toY, int x0) const {
    if (!allowBackwards && toY < y) return true;
    if (width >= 0) {
        // The limit is centred on the column where the walk began, not on the current one. With x0
        // 60 and width 4, columns 58 to 62 pass; a negative width means no limit.
        int low = x0 - width / 2;
        if (toX < low || toX > low + width) return true;
    }
    // Applies to the last two rounds, so both the move onto the last tile and the extra move after
    // it must raise y. With a length of 5 these are rounds 3 and 4.
    if (i >= length - 2 && finishUpward && toY <= y) return true;
    // The bounds test must stand before the map is read below. Leaving the map is an error and not
    // just a refused direction.
    if (!RGen().OnMap(toX, toY))
        throw engine::IndexError(fmt::format("The path walked off the map at [{}, {}]", toX, toY));
    return RGen().Map(toX, toY).Type != TileType::Void;
}

}  // namespace game

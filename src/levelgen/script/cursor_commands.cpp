/*
 * Moves the script's cursor and marks where paths, hubs and side rooms begin. Parse turns words
 * into offsets, targets or directions, and Execute changes the shared state that the placing
 * commands read. The commands that move the cursor ignore the flags, because tiles and spawns find
 * their place through the same position as the map does. Resume, hub, side and rotate act on tiles
 * already in the map, so they run only when the map is enabled and must follow the command that
 * placed the tile.
 */
#include "levelgen/room_generator.h"
#include "levelgen/script/script_commands.h"
#include "levelgen/script/script_state.h"
#include "levelgen/sg_util.h"

#include <fmt/format.h>

#include <charconv>

namespace game {
namespace {

/// The inner box of the map that the cursor may stand in: a border of five tiles stays free.
constexpr int kBorder = 5;

/// A signed byte, -128 to 127, with an optional sign.
int8_t ReadSignedByte(std::string_view text) {
    // from_chars accepts a minus but no plus, so the plus is cut off first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text; without that test "5x" would pass as 5.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < -128 ||
        value > 127)
        throw engine::FormatError("'" + std::string(text) + "' is not a number from -128 to 127");
    return static_cast<int8_t>(value);
}

// The lower edge is included and the upper one is not: with a width of 100, x may run from 5 to
// 94.
bool InsideBox(int x, int y, int width, int height) {
    return x >= kBorder && x < width - kBorder && y >= kBorder && y < height - kBorder;
}

void RequireNoArguments(TokenQueue& tokens, const SGLine& line, const std::string& message) {
    if (tokens.HasNext()) throw ScriptedGeneratorParsingError(line, message);
}

bool ReadStartStop(TokenQueue& tokens, const SGLine& line) {
    const std::string& word = tokens.DequeueExpected("'start' or 'stop'").Value();
    if (word == "start") return true;
    if (word == "stop") return false;
    throw ScriptedGeneratorParsingError(line, "Expected 'start' or 'stop'");
}

}  // namespace

// Adds a tile to the main path and the enemy queues. The step is taken from LastPlacedTile before
// that pointer moves on: after a tile with step 4 this one gets 5, and the very first gets 0.
void ClaimMainPathTile(ScriptedGeneratorState& state, LevelTile& tile, ByteCoord at) {
    tile.Type = TileType::Main;
    tile.Coord = at;
    tile.PathStepID = state.LastPlacedTile ? state.LastPlacedTile->PathStepID + 1 : 0;
    state.LastPlacedTile = &tile;
    if (state.Zombies) {
        state.RGen().EnemyFillQueue.push_back(&tile);
        if (tile.InflowDirection == SGUtil::NORTH) state.RGen().VisibleEnemyFillQueue.push_back(&tile);
    }
}

int DirectionWord(const std::string& word, const SGLine& line) {
    // The position of the word in the list is the direction number that indexes Walls, DirectionX
    // and DirectionY, so the order must agree with SGUtil.
    for (int direction = 0; direction < 4; ++direction)
        if (word == std::array<const char*, 4>{"up", "down", "left", "right"}[direction]) return direction;
    throw ScriptedGeneratorParsingError(line, "Unknown direction '" + word + "'");
}

void SGC_Move::ParseSteps(TokenQueue& tokens, int unitX, int unitY) {
    // Without a number the cursor moves one step. A unit of (0, 1) with "3" gives a delta of (0,
    // 3), and a negative number turns the direction round.
    int steps = 1;
    if (tokens.HasNext()) {
        try {
            steps = ReadSignedByte(tokens.Dequeue().Value());
        } catch (const engine::FormatError&) {
            Fail("Invalid coordinate numbers", std::current_exception());
        }
    }
    delta = ByteCoord(unitX * steps, unitY * steps);
}

// The unkeyed move: two offsets, each written with its sign.
void SGC_Move::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    // The catch is wide on purpose of one message: a missing offset, a missing sign and a bad
    // number all end in the same parse error, with the cause attached.
    try {
        int offsets[2];
        for (int& offset : offsets) {
            std::string value = tokens.DequeueExpected("").Value();
            if (value.empty() || (value[0] != '+' && value[0] != '-'))
                throw engine::FormatError("Coordinates are relative, must start with + or -");
            offset = ReadSignedByte(value);
        }
        delta = ByteCoord(offsets[0], offsets[1]);
    } catch (const std::exception&) {
        Fail("Invalid coordinate numbers", std::current_exception());
    }
}

void SGC_Move::Execute(bool, bool, bool, bool) {
    auto& state = State();
    // The sum is kept in int so that it cannot wrap before the test: 120 + 100 is tested as 220.
    // Position changes only once the test has passed.
    int x = state.Position.X + delta.X;
    int y = state.Position.Y + delta.Y;
    if (!InsideBox(x, y, RGen().MapWidth, RGen().MapHeight))
        FailAtRuntime(fmt::format("Relative coorinates drove the position out of bounds: {}, {}", x, y));
    state.Position = ByteCoord(x, y);
}

// Tested against the fixed map size: the stage's own size is set only after the script parses.
void SGC_Set::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    int coordinates[2];
    const char* descriptions[2] = {"X coordinate", "Y coordinate"};
    try {
        for (int i = 0; i < 2; ++i)
            coordinates[i] = ReadSignedByte(tokens.DequeueExpected(descriptions[i]).Value());
    } catch (const std::exception&) {
        Fail("Invalid coordinate numbers", std::current_exception());
    }
    if (!InsideBox(coordinates[0], coordinates[1], RoomGenerator::MapSize, RoomGenerator::MapSize))
        Fail("Coordinates out of bounds");
    target = ByteCoord(coordinates[0], coordinates[1]);
}

void SGC_Set::Execute(bool, bool, bool, bool) {
    State().Position = target;
}

void SGC_Origin::Execute(bool, bool, bool, bool) {
    State().ResetToOrigin();
}

void SGC_Push::Execute(bool, bool, bool, bool) {
    State().PushPosition();
}

void SGC_Pop::Execute(bool, bool, bool, bool) {
    // The test comes first, so PopPosition is not called when there is nothing to pop.
    if (!State().CanPop()) FailAtRuntime("Stack underflow");
    State().PopPosition();
}

void SGC_Resume::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    RequireNoArguments(tokens, Line(), "This command shouldn't have any arguments");
}

// Makes the tile under the cursor the last placed one, so numbering goes on from it: after
// resuming at step 4 the next main tile gets 5.
void SGC_Resume::Execute(bool mapEnabled, bool, bool, bool) {
    if (!mapEnabled) return;
    auto& state = State();
    LevelTile& tile = state.CurrentTile();
    if (tile.Type == TileType::Void)
        FailAtRuntime("Can't resume from an empty tile: " + state.Position.ToString());
    state.LastPlacedTile = &tile;
}

void SGC_Region::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    start = ReadStartStop(tokens, Line());
}

void SGC_Hub::Execute(bool mapEnabled, bool, bool, bool) {
    if (!mapEnabled) return;
    auto& state = State();
    // The old origin is dropped first, so "stop" needs nothing more and a second "start" replaces
    // the hub. The new origin must already be placed, because tiles put later copy its step.
    state.HubOrigin = nullptr;
    if (!start) return;
    LevelTile& tile = state.CurrentTile();
    if (tile.Type == TileType::Void)
        FailAtRuntime("Can't start a hub from an empty tile: " + state.Position.ToString());
    state.HubOrigin = &tile;
}

void SGC_Side::Execute(bool mapEnabled, bool, bool, bool) {
    if (!mapEnabled) return;
    auto& state = State();
    // Kept apart from HubOrigin, so a side room can be opened and closed while a hub stays open.
    state.SideOrigin = nullptr;
    if (!start) return;
    LevelTile& tile = state.CurrentTile();
    if (tile.Type == TileType::Void)
        FailAtRuntime("Can't start a side room from an empty tile: " + state.Position.ToString());
    state.SideOrigin = &tile;
}

void SGC_Rotate::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    rotation = DirectionWord(tokens.DequeueExpected("rotation").Value(), Line());
}

void SGC_Rotate::Execute(bool mapEnabled, bool, bool, bool) {
    if (!mapEnabled) return;
    LevelTile& tile = State().CurrentTile();
    // "put $ANY" reserves no tile, so it gives rotate nothing to turn. A put by tag or class sets
    // the rotation to SOUTH, so rotate has to come after it.
    if (!tile.ReservedTile)
        FailAtRuntime("Tile must first be manually placed in order to be manually rotated");
    tile.ReservedTile->Rotation = rotation;
}

void SGC_Nop::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    RequireNoArguments(tokens, Line(), "NOP should have no arguments");
}

void SGC_Print::Parse(ScriptedGenerator&, TokenQueue& tokens) {
    if (!tokens.HasNext()) Fail("No message to print!");
    message = tokens.Dequeue().Value();
    // The words are joined with one space each, whatever stood between them in the script.
    while (tokens.HasNext())
        message += " " + tokens.Dequeue().Value();
}

}  // namespace game

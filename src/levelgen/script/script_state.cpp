/*
 * Runs the parsed commands for one pass and holds what they share meanwhile. Execute makes a fresh
 * state, draws one option for each selection group, then runs in script order the commands whose
 * conditions hold. The draws come before any command and from the same seed, so each pass picks
 * the same options.
 */
#include "levelgen/script/script_state.h"

#include "levelgen/room_generator.h"
#include "levelgen/script/scripted_generator.h"

namespace game {

// The session's seed, not the stage's: every stage of a run and every pass draw the same sequence.
ScriptedGeneratorState::ScriptedGeneratorState(ScriptedGenerator& generator)
    : Random(generator.RGen()->SessionSeed()), generator(&generator), rgen(generator.RGen()) {
    ResetToOrigin();
}

void ScriptedGeneratorState::ResetToOrigin() {
    Position = ByteCoord(rgen->MapWidth / 2, rgen->MapHeight / 2);
}

void ScriptedGeneratorState::PopPosition() {
    Position = Stack.back();
    Stack.pop_back();
}

LevelTile& ScriptedGeneratorState::CurrentTile() const {
    return rgen->GetTile(Position);
}

void ScriptedGenerator::Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled,
                                bool resourcesEnabled) {
    state = std::make_unique<ScriptedGeneratorState>(*this);
    chosenOptions.clear();
    constexpr int32_t kOptionDraw = 1000;
    // A group with a single option uses up no random number. With 3 options a draw of 457 gives
    // 457 % 3 + 1 = 2.
    for (int32_t options : selectionGroups)
        chosenOptions.push_back(options > 1 ? state->Random.Range(0, kOptionDraw) % options + 1 : 1);
    for (const auto& command : commands) {
        if (!LineRuns(command->Line())) continue;
        try {
            command->Execute(mapEnabled, tilesEnabled, spawningEnabled, resourcesEnabled);
        } catch (ScriptedGeneratorRuntimeError& error) {
            // Changed by reference, so the rethrown error carries the script's name.
            error.SetScriptName(name);
            throw;
        } catch (const std::exception& error) {
            // Other exceptions know nothing of the script; the wrapper adds the line and keeps the
            // original as the inner error.
            ScriptedGeneratorRuntimeError wrapped(command->Line(),
                                                  std::string("Error during execution: ") + error.what(),
                                                  std::current_exception());
            wrapped.SetScriptName(name);
            throw wrapped;
        }
    }
    state.reset();
}

// All conditions present must hold; a line without any runs in every pass.
bool ScriptedGenerator::LineRuns(const SGLine& line) const {
    // The two flags have opposite senses, so equal values mean a mismatch: a first-play line on a
    // rerun is skipped.
    if (line.FirstPlay() && *line.FirstPlay() == rgen->IsRerun()) return false;
    if (line.DifficultyLevel() && *line.DifficultyLevel() != rgen->DifficultyID()) return false;
    if (line.SelectionOption() &&
        *line.SelectionOption() != chosenOptions[static_cast<size_t>(line.SelectionGroup)])
        return false;
    return true;
}

}  // namespace game

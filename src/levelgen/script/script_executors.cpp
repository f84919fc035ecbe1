/*
 * Runs a stage's script for one pass, with the pass flags fixed as template arguments, so that one
 * body serves all four tasks.
 */
#include "levelgen/script/script_executors.h"

#include "levelgen/room_generator.h"
#include "levelgen/script/scripted_generator.h"

namespace game {

template <typename Band, bool Map, bool Tiles, bool Spawning, bool Resources>
void ScriptExecutor<Band, Map, Tiles, Spawning, Resources>::Perform(RoomGenerator& gen) {
    if (!gen.Script()) throw engine::NullReferenceError("The stage has no generator script");
    gen.Script()->Execute(Map, Tiles, Spawning, Resources);
}

// Perform is defined in this source file, so each flag set that the header derives from has to be
// instantiated here to link.
template class ScriptExecutor<IPathGenerator, true, false, false, false>;
template class ScriptExecutor<IPathGenerator, false, false, false, true>;
template class ScriptExecutor<ITileFiller, false, true, false, false>;
template class ScriptExecutor<IMonsterSpawner, false, false, true, false>;

}  // namespace game

#pragma once
#include <cstdint>

namespace game {

/// The boss spawning of a stage. So far only the health boost that regular bosses gain, which the
/// world report and the world data tables show.
class BossSpawnerTask {
public:
    /// 30 for each stage beyond the fifth and 40 for each progression index above 0.
    static int32_t GetBossHealthBoostFor(int32_t stage, int32_t world);
};

}  // namespace game

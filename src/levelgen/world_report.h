#pragma once
#include <string>
#include <vector>

namespace game {

class WorldDescriptor;

/// A developer's tool for balancing a world: without generating a stage, it reads the world's
/// graphs and logs, stage after stage, the rewards and enemies that a run can expect so far
/// (currency, powerups, chests and drops, enemies of each kind, bosses, their health, the
/// experience and the run level it buys). The game never runs it.
class WorldReport {
public:
    /// Logs the report: the world's line, then one entry a stage.
    static void GenerateReport(const WorldDescriptor& world);
    /// The entries that `GenerateReport` logs.
    static std::vector<std::string> Entries(const WorldDescriptor& world);
};

}  // namespace game

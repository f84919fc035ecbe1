#pragma once
#include "engine/scene/routine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace game {

class GameManager;

/// The tutorials that a stage script names in its list "tutorials". The view knows the routines:
/// it hands the finder over at start-up, and a name it does not know gives none.
class StageTutorials {
public:
    using Finder =
        std::function<std::optional<engine::Routine>(GameManager& manager, const std::string& name)>;
    static void SetFinder(Finder finder);
    /// Starts, side by side on the manager, each tutorial the stage script names, in its order; a
    /// name without a routine is reported and the others start.
    static void Start(GameManager& manager, const nlohmann::ordered_json& script);
};

}  // namespace game

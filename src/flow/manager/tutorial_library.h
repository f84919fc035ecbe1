#pragma once
#include "engine/scene/routine.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class GameManager;

/// The in-run tutorials that a stage script lists under "tutorials", found by name. The routines
/// point at the HUD and the world, so they belong to the view, which installs its library here;
/// without one no name finds a routine.
class TutorialLibrary {
public:
    using Finder = std::function<std::optional<engine::Routine>(GameManager&, const std::string&)>;
    static void Install(Finder finder);
    /// The routine of that name bound to the manager, in its first step; none for an unknown name.
    static std::optional<engine::Routine> Find(GameManager& manager, const std::string& name);
};

/// Starts, side by side, the tutorials that the manager's stage script lists under "tutorials", in
/// list order; they run on the manager and end with its scene. Called once the vitals are up.
void StartStageTutorials(GameManager& manager);

}  // namespace game

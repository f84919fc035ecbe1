#include "flow/manager/stage_tutorials.h"
#include "frontend/tutorials/home_base_tutorial.h"

namespace game {

namespace {

// The tutorials a stage script may name.
std::optional<engine::Routine> FindTutorial(GameManager& manager, const std::string& name) {
    if (name == "home-base") return HomeBaseTutorial(manager);
    return std::nullopt;
}

[[maybe_unused]] const bool installed = [] {
    StageTutorials::SetFinder(FindTutorial);
    return true;
}();

}  // namespace

}  // namespace game

#include "frontend/onboarding/home_base_tutorial.h"

namespace game {

engine::Routine HomeBaseTutorial(GameManager&) {
    co_return;
}

}  // namespace game

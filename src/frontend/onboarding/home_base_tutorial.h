#pragma once
#include "engine/scene/routine.h"

namespace game {

class GameManager;

/// The home base's guide through its first plots, shops and crops, started by the base's stage
/// script under the name "home-base".
engine::Routine HomeBaseTutorial(GameManager& GMgr);

}  // namespace game

#pragma once
#include "engine/scene/routine.h"

namespace game {

/// Runs the store's in-app review to its end and logs how each step went. Both rating prompts
/// run it when the player agrees to rate; the store never says whether the player did.
engine::Routine StoreReview();

}  // namespace game

#pragma once
#include "app/options.h"

namespace app {

/// Runs the game with these options until the player quits; returns the exit status.
int Run(const Options& options);

}  // namespace app

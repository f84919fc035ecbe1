#pragma once

namespace game {

/// Joins the core's data to the engine at start-up: the game's collision layers into the
/// application's layer table, layer names and text keys for the content reader, and the
/// languages into the localization manager.
void InstallCoreHooks();

}  // namespace game

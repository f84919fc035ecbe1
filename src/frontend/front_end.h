#pragma once

namespace game {

/// The template of every scene's dialog host and tooltips.
inline constexpr const char* FrontEndInterface = "ui/frontend/scene_ui";

/// Joins the front end to the game's start-up once per program: the loader's message, question
/// and consent screens become dialogs of the scene's dialog host, and rewarded advertisements show
/// the house advertisement.
void InstallFrontEnd();

}  // namespace game

#pragma once

namespace game {

/// Paces the game's frames by the stored "settings.gfx.halfRate": at the screen's refresh rate,
/// shown on every refresh, or at half of it (whole-number division: 59 Hz gives 29) and shown on
/// every second one. The loader, the playing scenes and the frame-rate switch call it; the
/// frame-rate meter measures against the target it sets.
void ApplyFramePacing();

/// The frames a second the game aims at now.
int TargetFrameRate();

}  // namespace game

#pragma once

namespace game {

/// Constants shared across the game.
namespace GameConstants {
inline constexpr int DukatGranularity = 1;
inline constexpr int GemGranularity = 1;
inline constexpr int DailyAdGemReward = 10;
inline constexpr int MinimumIntroEndDukats = 220;
inline constexpr int MinimumIntroEndGems = 0;
inline constexpr const char* StartingPowerup = "frag-grenade";
inline constexpr const char* LoaderSceneName = "Loader";
inline constexpr const char* FrontEndSceneName = "FrontendRealistic";
inline constexpr const char* HomeBaseScene = "HomebaseScene";
inline constexpr const char* GameplaySceneName = "GameplayScene";
inline constexpr const char* TestBootstrapScene = "TestBootstrap";
/// The first progression world, the introduction and the home base (content/data/worlds.json).
inline constexpr const char* DefaultWorldTag = "realistic-warped";
inline constexpr const char* IntroWorldTag = "realistic_intro";
inline constexpr const char* HomeBaseWorldTag = "home_base";
inline constexpr int SeasonNodePurchasePriceGems = 100;
}  // namespace GameConstants

}  // namespace game

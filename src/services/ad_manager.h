#pragma once
#include "engine/base/date_time.h"
#include "engine/scene/routine.h"

#include <functional>
#include <string>

namespace game {

/// How a rewarded advertisement ended.
enum class AdShowResult { Completed = 0, UserInterrrupted = 1, FailedToShow = 2 };

/// The one entry of the game's advertisements. A rewarded advertisement is shown only when the
/// account's advertisement rule calls for one; otherwise its reward is given at once. While one
/// is on, the game is held: the picture's camera is off, and during gameplay the speed is 0. The
/// desktop has no banner, no interstitial and no tracking pre-prompt.
class AdManager {
public:
    using RewardedAdCallback = std::function<void(AdShowResult)>;
    /// Whether the player's advertisement rule calls for rewarded advertisements; given by the
    /// account (true while there is no account).
    using RuleSource = bool (*)();
    /// What the game flow lends an advertisement: holding the game and its camera while it is
    /// on, and letting them go again.
    struct GameHold {
        std::function<void()> hold;
        std::function<void()> release;
    };

    static AdManager& Instance();
    static void SetRuleSource(RuleSource source);
    /// Forgets the interstitial record and any advertisement on screen (tests).
    static void Reset();

    /// Shows a rewarded advertisement of the placement and answers its result, once; after a
    /// failure the fallback back end is tried once when there is one.
    void ShowRewardedAd(RewardedAdCallback callback, const std::string& placement);
    /// Records the level and asks for an interstitial; the callback hears whether one was shown.
    void ShowInterstitalFromGameplay(int level, std::function<void(bool)> callback,
                                     const std::string& placement);
    void DestroyBannerAd() {}
    void HideBannerAd() {}
    /// Finishes the back end's set-up; nothing to wait for on the desktop.
    engine::Routine PostInitRoutine();
    bool LoadingTrackingPrePrompt() const { return false; }
    bool ShowingTrackingPrePrompt() const { return false; }
    bool IsShowingRewarded() const { return showing > 0; }

    GameHold gameHold;
    int LastInterstitialLevel = -1;
    engine::DateTime InterstitialRequested;

private:
    int showing = 0;
};

}  // namespace game

#pragma once
#include "services/once_callback.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The outside services that the game talks to, each a small interface with the desktop back end
// and a scripted one for tests. Nothing leaves the machine, and no purchase, upload or payout is
// ever reported as done on the desktop. Every callback fires exactly once.

enum class AdResult { Completed, UserInterrrupted, Failed, NotShown };

/// Rewarded advertisements: a revive, a chest or a reward doubled after watching.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement, OnceCallback<AdResult> done) = 0;
};

/// The desktop's rewarded advertisement: the game's own card with a tip or a world's picture, a
/// five-second countdown and a close button. The interface shows the card through the presenter
/// and answers `Completed` when the countdown ran out, `UserInterrrupted` when closed early.
class HouseRewardedAds : public IRewardedAds {
public:
    static constexpr float CountdownSeconds = 5;
    using Presenter = std::function<void(const std::string& placement, OnceCallback<AdResult> done)>;

    bool IsReady(const std::string&) const override { return static_cast<bool>(presenter); }
    /// Without a presenter nothing can be shown, and the answer is `NotShown` at once.
    void Show(const std::string& placement, OnceCallback<AdResult> done) override;
    Presenter presenter;
};

/// Interstitials and the banner: on the desktop never shown.
class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual void Show(OnceCallback<AdResult> done) { done(AdResult::NotShown); }
    virtual float BannerHeight() const { return 0; }
};

enum class PurchaseResult { Purchased, Failed, Cancelled };

/// The store of real-money products. The desktop store is ready but has no prices, and a purchase
/// shows a message and fails; packs paid in gems and timed products are the game's own.
class IStore {
public:
    virtual ~IStore() = default;
    virtual bool IsInitialized() const = 0;
    virtual std::optional<std::string> LocalizedPrice(const std::string& productId) const = 0;
    virtual void BuyProduct(const std::string& productId, OnceCallback<PurchaseResult> done) = 0;
    virtual bool IsSubscribed(const std::string& productId) const = 0;
};

class DesktopStore : public IStore {
public:
    bool IsInitialized() const override { return true; }
    std::optional<std::string> LocalizedPrice(const std::string&) const override { return std::nullopt; }
    void BuyProduct(const std::string& productId, OnceCallback<PurchaseResult> done) override;
    bool IsSubscribed(const std::string&) const override { return false; }
    /// Shows the player a line; the interface sets it.
    std::function<void(const std::string&)> showMessage;
};

enum class GameServicesStatus { NotStarted, Operational, Failed };

/// Leaderboards and sign-in: not on the desktop.
class IGameServices {
public:
    virtual ~IGameServices() = default;
    virtual GameServicesStatus Status() const { return GameServicesStatus::Failed; }
    virtual void SubmitScore(const std::string& board, long long score, OnceCallback<bool> done) {
        done(false);
    }
    virtual void LoadBestScore(const std::string& board, OnceCallback<std::optional<long long>> done) {
        done(std::nullopt);
    }
    /// Where a value stands among all players on a world's leaderboard (the times of successful
    /// runs, or the stages of deaths), as a fraction of 1; -1 when the services are not there.
    virtual void GetPercentageFor(const std::string& worldTag, int difficulty, bool successfulRuns,
                                  double value, OnceCallback<double> done) {
        done(-1);
    }
};

/// The satoshi reward server. None is configured on the desktop: its start-up request is not
/// sent and the reward stays off.
class IRewardServer {
public:
    virtual ~IRewardServer() = default;
    virtual bool IsConfigured() const { return false; }
    /// The claim dialog's words when there is no server.
    static constexpr const char* UnavailableLine = "Satoshi rewards are not available in this version.";
};

/// What one step of the store's in-app review answered: the error code's name when it failed,
/// else the text form of what the store handed back.
struct ReviewAnswer {
    std::string error;
    std::string text;
    bool Failed() const { return !error.empty(); }
};

/// Push messages, local notifications, attribution, store reviews and opening a page: accepted,
/// and answered as unavailable.
class IPlatformExtras {
public:
    virtual ~IPlatformExtras() = default;
    virtual bool ScheduleNotification(const std::string& id, const std::string& text, double secondsFromNow);
    /// The store's in-app review, in two steps: the request, then the launch with what the request
    /// handed back. The store never says whether the player rated. Without a store the request
    /// is granted at once and the launch shows nothing.
    virtual void RequestReviewFlow(OnceCallback<ReviewAnswer> done);
    virtual void LaunchReviewFlow(const std::string& info, OnceCallback<ReviewAnswer> done);
    virtual bool OpenPage(const std::string& address);
    virtual bool RegisterForPush();
};

/// The services in use; the desktop ones unless a test puts in its own.
struct OutsideServices {
    std::shared_ptr<IRewardedAds> rewarded = std::make_shared<HouseRewardedAds>();
    /// Tried once after the main rewarded advertisements failed to show; none on the desktop.
    std::shared_ptr<IRewardedAds> rewardedFallback;
    std::shared_ptr<IInterstitialAds> interstitials = std::make_shared<IInterstitialAds>();
    std::shared_ptr<IStore> store = std::make_shared<DesktopStore>();
    std::shared_ptr<IGameServices> gameServices = std::make_shared<IGameServices>();
    std::shared_ptr<IRewardServer> rewardServer = std::make_shared<IRewardServer>();
    std::shared_ptr<IPlatformExtras> extras = std::make_shared<IPlatformExtras>();

    static OutsideServices& Current();
    static void Reset();
};

/// Rewarded advertisements that answer from a script, for tests: each `Show` takes the next
/// result, or `Failed` when the script is empty.
class ScriptedRewardedAds : public IRewardedAds {
public:
    bool IsReady(const std::string&) const override { return !results.empty(); }
    void Show(const std::string& placement, OnceCallback<AdResult> done) override;
    std::deque<AdResult> results;
    std::vector<std::string> shown;
};

/// A store that answers purchases from a script, for tests.
class ScriptedStore : public IStore {
public:
    bool IsInitialized() const override { return initialized; }
    std::optional<std::string> LocalizedPrice(const std::string&) const override { return "$0.99"; }
    void BuyProduct(const std::string& productId, OnceCallback<PurchaseResult> done) override;
    bool IsSubscribed(const std::string& productId) const override;
    std::deque<PurchaseResult> results;
    std::vector<std::string> subscriptions;
    bool initialized = true;
};

}  // namespace game

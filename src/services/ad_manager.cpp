/*
 * Runs rewarded and interstitial advertisements through the back ends held by OutsideServices. A
 * rewarded request first passes the rule source, then holds the game, tries the main back end and
 * perhaps the fallback, and ends in one shared answer that releases the game before calling the
 * caller. The rule source lives outside the manager object, so a reset leaves it installed.
 */
#include "services/ad_manager.h"

#include "core/game_statics.h"
#include "core/util_time.h"
#include "engine/base/log.h"
#include "services/outside_services.h"

#include <memory>

namespace game {
namespace {

AdManager::RuleSource ruleSource = nullptr;

AdShowResult ShowResultOf(AdResult result) {
    switch (result) {
        case AdResult::Completed:
            return AdShowResult::Completed;
        case AdResult::UserInterrrupted:
            return AdShowResult::UserInterrrupted;
        case AdResult::Failed:
        case AdResult::NotShown:
            return AdShowResult::FailedToShow;
    }
    // Reached only by a value outside the enumerators, which counts as a failure.
    return AdShowResult::FailedToShow;
}

[[maybe_unused]] const bool kReset = GameStatics::Add(GameStatics::Layer::Services, &AdManager::Reset);

}  // namespace

AdManager& AdManager::Instance() {
    static AdManager manager;
    return manager;
}

void AdManager::SetRuleSource(RuleSource source) {
    ruleSource = source;
}

void AdManager::Reset() {
    // The hold functions are set aside first, because assigning a fresh manager would wipe them
    // along with the record and the count.
    auto hold = std::move(Instance().gameHold);
    Instance() = AdManager();
    Instance().gameHold = std::move(hold);
}

void AdManager::ShowRewardedAd(RewardedAdCallback callback, const std::string& placement) {
    // With no rule source the advertisement goes ahead. When the rule says no, the reward is
    // answered at once and the game is never held.
    if (ruleSource && !ruleSource()) {
        if (callback) callback(AdShowResult::Completed);
        return;
    }
    ++showing;
    if (gameHold.hold) gameHold.hold();
    // The answer lets the game go before the caller hears it, so the caller may hold it anew.
    auto finish = std::make_shared<RewardedAdCallback>(std::move(callback));
    auto answer = [this, finish](AdShowResult result) {
        // A reset may have zeroed the count while an advertisement was still on, so a late answer
        // must not take it below 0.
        if (showing > 0) --showing;
        if (gameHold.release) gameHold.release();
        if (*finish) (*finish)(result);
    };
    auto& services = OutsideServices::Current();
    auto fallback = services.rewardedFallback;
    OnceCallback<AdResult> first(
        [answer, fallback, placement](AdResult result) {
            // Only a failure moves on to the fallback: Failed and NotShown do, while
            // UserInterrrupted is a final answer. The game stays held through the second try,
            // since the answer has not run yet.
            if (ShowResultOf(result) != AdShowResult::FailedToShow || !fallback) {
                answer(ShowResultOf(result));
                return;
            }
            engine::LogInfo("[ADS] The main advertisements failed for '{}'; trying the fallback", placement);
            fallback->Show(placement,
                           OnceCallback<AdResult>([answer](AdResult second) { answer(ShowResultOf(second)); },
                                                  AdResult::Failed));
        },
        AdResult::Failed);
    if (!services.rewarded) {
        // Going through the same callback gives the fallback its turn even without a main back
        // end.
        first(AdResult::NotShown);
        return;
    }
    services.rewarded->Show(placement, std::move(first));
}

void AdManager::ShowInterstitalFromGameplay(int level, std::function<void(bool)> callback,
                                            const std::string&) {
    // Recorded before the back end is looked up, so a request that shows nothing still counts.
    LastInterstitialLevel = level;
    InterstitialRequested = Util::LocalTime();
    auto& services = OutsideServices::Current();
    OnceCallback<AdResult> done(
        [callback](AdResult result) {
            if (callback) callback(result == AdResult::Completed);
        },
        AdResult::NotShown);
    if (!services.interstitials) {
        done(AdResult::NotShown);
        return;
    }
    services.interstitials->Show(std::move(done));
}

engine::Routine AdManager::PostInitRoutine() {
    co_return;
}

}  // namespace game

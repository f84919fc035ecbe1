/*
 * Answers for services this machine lacks, and scripted answers for tests. A caller reaches a
 * service through OutsideServices::Current() and hands it a OnceCallback. Except where
 * HouseRewardedAds passes it on to its presenter, the callback is answered before the call
 * returns, so a caller must be ready for it to run inside the call.
 */
#include "services/outside_services.h"

#include "engine/base/log.h"

#include <algorithm>

namespace game {

void HouseRewardedAds::Show(const std::string& placement, OnceCallback<AdResult> done) {
    if (!presenter) {
        done(AdResult::NotShown);
        return;
    }
    // The presenter may answer later; if the last copy is dropped unanswered, its fallback fires.
    presenter(placement, std::move(done));
}

void DesktopStore::BuyProduct(const std::string& productId, OnceCallback<PurchaseResult> done) {
    engine::LogInfo("[IAP] Purchases are not available on this platform ({})", productId);
    if (showMessage) showMessage("Purchases are not available in this version.");
    done(PurchaseResult::Failed);
}

bool IPlatformExtras::ScheduleNotification(const std::string& id, const std::string&, double) {
    engine::LogInfo("[NOTIFY] Notifications are unavailable here; '{}' not scheduled", id);
    return false;
}

void IPlatformExtras::RequestReviewFlow(OnceCallback<ReviewAnswer> done) {
    // The empty error leaves Failed() false, so this counts as success.
    done({"", "no store here"});
}

void IPlatformExtras::LaunchReviewFlow(const std::string&, OnceCallback<ReviewAnswer> done) {
    done({"", "nothing shown"});
}

bool IPlatformExtras::OpenPage(const std::string& address) {
    engine::LogInfo("[LINK] Opening pages is unavailable here: {}", address);
    return false;
}

bool IPlatformExtras::RegisterForPush() {
    engine::LogInfo("[PUSH] Push messages are unavailable here");
    return false;
}

OutsideServices& OutsideServices::Current() {
    static OutsideServices services;
    return services;
}

void OutsideServices::Reset() {
    // Assigned in place, so references from Current() stay valid, while service pointers copied
    // earlier keep the old services alive.
    Current() = OutsideServices();
}

void ScriptedRewardedAds::Show(const std::string& placement, OnceCallback<AdResult> done) {
    shown.push_back(placement);
    if (results.empty()) {
        done(AdResult::Failed);
        return;
    }
    // Taken off the script before the callback runs, so a Show made inside it gets the next
    // result.
    auto result = results.front();
    results.pop_front();
    done(result);
}

void ScriptedStore::BuyProduct(const std::string&, OnceCallback<PurchaseResult> done) {
    if (results.empty()) {
        done(PurchaseResult::Failed);
        return;
    }
    auto result = results.front();
    results.pop_front();
    done(result);
}

bool ScriptedStore::IsSubscribed(const std::string& productId) const {
    return std::find(subscriptions.begin(), subscriptions.end(), productId) != subscriptions.end();
}

}  // namespace game

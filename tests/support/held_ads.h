#pragma once
#include "services/ad_manager.h"
#include "services/outside_services.h"

#include <memory>

#include <string>
#include <vector>

namespace game {

/// Rewarded advertisements that wait for the test to answer them, keeping the placements shown.
class HeldAds : public IRewardedAds {
public:
    bool IsReady(const std::string&) const override { return true; }
    void Show(const std::string& placement, OnceCallback<AdResult> done) override {
        shown.push_back(placement);
        held = std::move(done);
        pending = true;
    }
    /// Answers the advertisement that is showing, if one is.
    void Answer(AdResult result) {
        if (!pending) return;
        pending = false;
        auto done = std::move(held);
        done(result);
    }
    std::vector<std::string> shown;
    bool pending = false;

private:
    OnceCallback<AdResult> held;
};

/// Puts held advertisements in the outside services' place, with a fresh advertisement manager.
inline std::shared_ptr<HeldAds> InstallHeldAds() {
    OutsideServices::Reset();
    AdManager::Reset();
    auto ads = std::make_shared<HeldAds>();
    OutsideServices::Current().rewarded = ads;
    return ads;
}

/// Takes the held advertisements away again, with the advertisement manager's state.
inline void RemoveHeldAds() {
    OutsideServices::Reset();
    AdManager::Reset();
}

}  // namespace game

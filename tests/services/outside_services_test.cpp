/*
 * Checks how the game's links to advertisements, purchases, scores, remote configuration and
 * platform features behave on the desktop, where most of them answer that they are unavailable.
 * Requests take a OnceCallback holding a function and a fallback answer, and the tests collect
 * what that function hears to show that it hears one answer per request. Remote configuration is
 * read from local defaults unless a remote value is set, and the shared game state is reset around
 * that test. The platform services are run on the account fixture because attribution starts only
 * once an account exists.
 */
#include "services/outside_services.h"
#include "core/game_statics.h"
#include "services/remote_config.h"

#include "engine/base/errors.h"

#include <gtest/gtest.h>

namespace {

using game::AdResult;
using game::OnceCallback;

// Copies share one answer: the copy delivers Completed, so the later call through the original is
// ignored. The second callback is never called, so leaving its scope delivers the fallback,
// Failed. The vector is declared outside both scopes because that delivery happens during
// destruction.
TEST(OutsideServices, ACallbackFiresExactlyOnceEvenWhenDropped) {
    std::vector<AdResult> answers;
    {
        OnceCallback<AdResult> done([&](AdResult result) { answers.push_back(result); }, AdResult::Failed);
        auto copy = done;
        copy(AdResult::Completed);
        done(AdResult::UserInterrrupted);
    }
    {
        OnceCallback<AdResult> dropped([&](AdResult result) { answers.push_back(result); }, AdResult::Failed);
    }
    EXPECT_EQ(answers, (std::vector<AdResult>{AdResult::Completed, AdResult::Failed}));
}

TEST(OutsideServices, TheHouseAdvertisementAnswersThroughItsCard) {
    game::HouseRewardedAds ads;
    std::vector<AdResult> answers;
    auto record = [&](AdResult result) { answers.push_back(result); };
    // No presenter is set yet, so this request is answered NotShown at once.
    ads.Show("revive", OnceCallback<AdResult>(record, AdResult::Failed));
    OnceCallback<AdResult> pending;
    // The presenter keeps the callback instead of answering. Moving it into a variable that
    // outlives the call keeps the fallback from firing early.
    ads.presenter = [&](const std::string&, OnceCallback<AdResult> done) { pending = std::move(done); };
    EXPECT_TRUE(ads.IsReady("revive"));
    ads.Show("revive", OnceCallback<AdResult>(record, AdResult::Failed));
    EXPECT_EQ(answers, std::vector<AdResult>{AdResult::NotShown});
    pending(AdResult::UserInterrrupted);
    // A second answer to the same request must not reach the recorder.
    pending(AdResult::Completed);
    EXPECT_EQ(answers, (std::vector<AdResult>{AdResult::NotShown, AdResult::UserInterrrupted}));
}

TEST(OutsideServices, NothingIsEverBoughtOnTheDesktop) {
    game::DesktopStore store;
    std::string message;
    store.showMessage = [&](const std::string& line) { message = line; };
    // Starts empty, so a store that never answered would fail the check just as a wrong answer
    // would.
    std::optional<game::PurchaseResult> answer;
    store.BuyProduct("dukat_pack1", OnceCallback<game::PurchaseResult>([&](auto result) { answer = result; },
                                                                       game::PurchaseResult::Failed));
    EXPECT_EQ(answer, game::PurchaseResult::Failed);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(store.IsInitialized());
    EXPECT_FALSE(store.LocalizedPrice("dukat_pack1"));

    game::IGameServices services;
    EXPECT_EQ(services.Status(), game::GameServicesStatus::Failed);
    // An empty optional does not equal false, so this tells a refused score from one that got no
    // answer at all.
    std::optional<bool> submitted;
    services.SubmitScore("best", 10, OnceCallback<bool>([&](bool ok) { submitted = ok; }, false));
    EXPECT_EQ(submitted, false);
    EXPECT_FALSE(game::IRewardServer().IsConfigured());
    EXPECT_EQ(game::IInterstitialAds().BannerHeight(), 0);
}

TEST(OutsideServices, ScriptedAdvertisementsFollowTheirScript) {
    game::ScriptedRewardedAds ads;
    // One scripted result for two requests: the first hears Completed, the second finds the script
    // used up and hears Failed.
    ads.results = {AdResult::Completed};
    std::vector<AdResult> answers;
    for (int i = 0; i < 2; ++i)
        ads.Show("chest", OnceCallback<AdResult>([&](AdResult result) { answers.push_back(result); },
                                                 AdResult::Failed));
    EXPECT_EQ(answers, (std::vector<AdResult>{AdResult::Completed, AdResult::Failed}));
}

TEST(OutsideServices, RemoteConfigurationAnswersWithLocalDefaults) {
    game::GameStatics::ResetAll();
    EXPECT_EQ(game::RemoteConfig::GetString("startingWeapon"), "shotgun");
    game::RemoteConfig::RemoteValues()["startingWeapon"] = std::string("uzi");
    EXPECT_EQ(game::RemoteConfig::GetString("startingWeapon"), "uzi");
    // Passing true skips the remote value, so the default shows through although "uzi" is still
    // set.
    EXPECT_EQ(game::RemoteConfig::GetString("startingWeapon", true), "shotgun");
    try {
        game::RemoteConfig::GetInt("noSuchKey");
        FAIL();
    } catch (const engine::KeyError& error) {
        EXPECT_STREQ(error.what(), "Nonexistent RemoteConfig key: noSuchKey");
    }
    game::GameStatics::ResetAll();
}

}  // namespace

#include "../account/account_fixture.h"
#include "services/platform_services.h"

namespace {

class PlatformServices : public test::AccountTest {};

TEST_F(PlatformServices, AcceptTheCallsAndSayTheyAreUnavailable) {
    auto& attribution = game::AttributionAnalyticsManager::Instance();
    attribution.Init(game::Account::IsAccountInitialized());
    EXPECT_FALSE(attribution.IsStarted()) << "waits for the account";
    // Asking for the account creates it, so the same Init call that was held back above now goes
    // through.
    game::Account::MyAccount();
    attribution.Init(game::Account::IsAccountInitialized());
    EXPECT_TRUE(attribution.IsStarted());
    EXPECT_FALSE(attribution.IsAvailable());

    auto& push = game::PushMessageClient::Instance();
    push.Initialize();
    EXPECT_TRUE(push.IsInitialized());
    EXPECT_FALSE(push.IsRegistered());

    auto& notifications = game::NotificationManager::Instance();
    notifications.TriggerAuthorization();
    EXPECT_TRUE(notifications.IsAuthorizationAsked());
    EXPECT_FALSE(notifications.IsAuthorized());
    EXPECT_FALSE(notifications.Schedule("energy", "Your energy is full", 60));
    auto& extras = *game::OutsideServices::Current().extras;
    EXPECT_FALSE(extras.OpenPage("https://example.org"));

    // Releasing the account also ends the started state, as seen on the instance asked for
    // afterwards.
    game::Account::Release();
    EXPECT_FALSE(game::AttributionAnalyticsManager::Instance().IsStarted());
}

}  // namespace

// The stage's fortune wheel from its template: six prizes, the first spin free and the second for
// an advertisement. A prize is given once; an advertisement refused or closed early, a second tap
// while the dialog goes, or a run that ends under it gives nothing, and the booth locks when the
// wheel is left.
#include "frontend/dialogs/wheel_of_fortune_dialog.h"

#include "account/wallet.h"
#include "core/currency.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "frontend/end_game/fortune_wheel.h"
#include "presentation/hud_fixture.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "support/held_ads.h"
#include "ui/dialogs/dialog_manager.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <set>

namespace game {
namespace {

const std::set<std::string> kCommon = {"HealPerk", "CommonPerk",       "CommonPerk2",
                                       "PowerUp",  "PowerUp2",         "Dukats",
                                       "Dukats2",  "CommonConsumable", "CommonConsumable2"};
const std::set<std::string> kPremium = {"Gems",           "RarePerk", "CoolPowerUp",
                                        "RareConsumable", "Dukats3",  "Card"};

class WheelOfFortuneTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ads = InstallHeldAds();
        engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
        Run();
        booth = app->ActiveScene().CreateNode("booth")->AddComponent<WorldService>();
        Step();
    }
    void TearDown() override {
        engine::Time::SetScale(1);
        engine::AudioListener::SetVolume(1);
        RemoveHeldAds();
        HudTest::TearDown();
    }
    engine::Ref<WheelOfFortuneDialog> Open() {
        auto dialog = DialogManager::ShowDialog(
                          *engine::Content::LoadTemplate("ui/frontend/wheel_of_fortune"), "", "", false,
                          std::any(GameWorldServiceDialog::WorldServiceRequest(
                              engine::Ref<PlayerController>(), session, booth)),
                          {}, {})
                          .As<WheelOfFortuneDialog>();
        Step(30);
        return dialog;
    }
    /// Spins and waits until the prize has flown to the middle and can be claimed.
    void SpinToClaim(WheelOfFortuneDialog& dialog) {
        dialog.OnClickSpinForMore();
        for (int i = 0; i < 60 * 10 && !dialog.ClaimButton->GetNode()->ActiveSelf(); ++i)
            Step();
        ASSERT_TRUE(dialog.ClaimButton->GetNode()->ActiveSelf());
        ASSERT_FALSE(dialog.SelectedKey.empty());
    }
    int32_t Dukats() const { return (*session->Account->Wallet)[Currency::Dukat()]; }
    int32_t Gems() const { return (*session->Account->Wallet)[Currency::Gem()]; }
    static bool Usable(const engine::Ref<engine::Button>& button) {
        return button->GetNode()->ActiveSelf() && button->interactable;
    }
    std::shared_ptr<HeldAds> ads;
    engine::Ref<WorldService> booth;
};

TEST_F(WheelOfFortuneTest, TheWheelHoldsFiveCommonPrizesAndOnePremiumOnSixPieces) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->StatusText->text, "Spin the wheel \n only winners here!");
    EXPECT_TRUE(Usable(dialog->SpinButton));
    EXPECT_FALSE(dialog->CloseButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(dialog->ClaimButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(dialog->AdIcon->ActiveSelf());
    ASSERT_EQ(dialog->SelectedKeys.size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(kCommon.contains(dialog->SelectedKeys[i])) << dialog->SelectedKeys[i];
    EXPECT_TRUE(kPremium.contains(dialog->SelectedKeys[5])) << dialog->SelectedKeys[5];
    std::set<std::string> distinct(dialog->SelectedKeys.begin(), dialog->SelectedKeys.end());
    EXPECT_EQ(distinct.size(), 6u);
    for (const auto& key : dialog->SelectedKeys)
        EXPECT_TRUE(dialog->WheelItems.contains(key)) << key;
    EXPECT_EQ(dialog->wheel->Pieces().size(), 6u);
    EXPECT_FALSE(dialog->wheel->IsEndGame);
}

TEST_F(WheelOfFortuneTest, ASpinTurnsThePiecesUnderAPointerThatStaysWhereItIs) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    const auto pointer = dialog->GetNode()->FindDeep("pointer");
    ASSERT_TRUE(pointer);
    const auto piece = dialog->wheel->Pieces().front()->GetNode();
    const auto same = [](const glm::quat& a, const glm::quat& b) {
        return std::abs(glm::dot(a, b)) > 0.9999f;
    };
    const glm::quat dialogBefore = dialog->GetNode()->WorldRotation();
    const glm::quat pointerBefore = pointer->WorldRotation();
    const glm::quat pieceBefore = piece->WorldRotation();
    SpinToClaim(*dialog);
    // Every landing leaves the pieces half a piece off a whole turn, so they have always moved.
    EXPECT_FALSE(same(piece->WorldRotation(), pieceBefore));
    EXPECT_TRUE(same(pointer->WorldRotation(), pointerBefore));
    EXPECT_TRUE(same(dialog->GetNode()->WorldRotation(), dialogBefore));
}

TEST_F(WheelOfFortuneTest, TheFreePrizeIsGivenOnceAndTheWheelIsFilledAgainForAnAdvertisement) {
    auto dialog = Open();
    SpinToClaim(*dialog);
    EXPECT_TRUE(ads->shown.empty());
    // The landed piece is whichever the wheel chose; the test claims a known prize from it.
    dialog->WheelItems["Dukats3"] = 500;
    dialog->SelectedKey = "Dukats3";
    EXPECT_FALSE(dialog->GetDetails().first.empty());
    dialog->OnClickInformation();
    const int32_t before = Dukats();
    AnalyticsManager::SetFolder({});
    AnalyticsManager::SetConsent(true);
    AnalyticsManager::Clear();
    dialog->OnClickClaim();
    dialog->OnClickClaim();  // a second tap on the same prize
    EXPECT_EQ(Dukats(), before + 500);
    // The wallet reports the dukats once, as the wheel's.
    int reported = 0;
    for (const auto& report : AnalyticsManager::RecentReports())
        if (report["event"] == "wallet_cashflow" && report["source"] == "wheel_of_fortune") ++reported;
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(dialog->IsFree);
    EXPECT_TRUE(dialog->AdIcon->ActiveSelf());
    EXPECT_TRUE(Usable(dialog->SpinButton));
    EXPECT_TRUE(Usable(dialog->CloseButton));
    EXPECT_FALSE(dialog->ClaimButton->GetNode()->ActiveSelf());
    EXPECT_EQ(dialog->SelectedKeys.size(), 6u);
    EXPECT_FALSE(booth->IsLocked());

    // The paid spin: a second prize, and the booth locks as the dialog goes.
    dialog->OnClickSpinForMore();
    ASSERT_EQ(ads->shown, std::vector<std::string>{"convertcoins"});
    dialog->OnClickSpinForMore();  // a second tap while the advertisement runs asks for none
    EXPECT_EQ(ads->shown.size(), 1u);
    ads->Answer(AdResult::Completed);
    for (int i = 0; i < 60 * 10 && !dialog->ClaimButton->GetNode()->ActiveSelf(); ++i)
        Step();
    dialog->WheelItems["Gems"] = 30;
    dialog->SelectedKey = "Gems";
    const int32_t gems = Gems();
    dialog->OnClickClaim();
    dialog->OnClickClaim();  // a second tap while the dialog slides away
    EXPECT_EQ(Gems(), gems + 30);
    EXPECT_TRUE(booth->IsLocked());
    Step(30);
    EXPECT_FALSE(dialog && dialog->IsShowingOrShown());
}

TEST_F(WheelOfFortuneTest, AnAdvertisementThatDoesNotRunToItsEndSpinsNothingAndLeavesBothButtonsUsable) {
    auto dialog = Open();
    SpinToClaim(*dialog);
    dialog->OnClickClaim();
    ASSERT_FALSE(dialog->IsFree);
    const int32_t dukats = Dukats(), gems = Gems();
    // Closed early, then not there at all: each time the paid spin can be tried again.
    for (AdResult refused : {AdResult::UserInterrrupted, AdResult::Failed}) {
        dialog->OnClickSpinForMore();
        EXPECT_FALSE(dialog->CloseButton->GetNode()->ActiveSelf());
        ads->Answer(refused);
        Step(30);
        EXPECT_FALSE(dialog->wheel->IsSpinning());
        EXPECT_TRUE(Usable(dialog->SpinButton));
        EXPECT_TRUE(Usable(dialog->CloseButton));
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1);
        dialog->OnClickClaim();
        EXPECT_EQ(Dukats(), dukats);
        EXPECT_EQ(Gems(), gems);
        EXPECT_FALSE(booth->IsLocked());
    }
    EXPECT_EQ(ads->shown.size(), 2u);
    // Leaving the wheel locks the booth for the stage.
    dialog->OnClose();
    EXPECT_TRUE(booth->IsLocked());
    Step(30);
    EXPECT_FALSE(dialog && dialog->IsShowingOrShown());
}

TEST_F(WheelOfFortuneTest, APieceWithAKeyTheWheelNoLongerHoldsGivesNothingAndTheDialogGoesOn) {
    auto dialog = Open();
    SpinToClaim(*dialog);
    dialog->SelectedKey = "CommonPerk2";
    dialog->WheelItems.erase("CommonPerk2");
    EXPECT_EQ(dialog->GetDetails(), (std::pair<std::string, std::string>{}));
    const int32_t dukats = Dukats(), gems = Gems();
    const auto perks = session->ActivePerks;
    dialog->OnClickClaim();
    EXPECT_EQ(Dukats(), dukats);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(session->ActivePerks, perks);
    EXPECT_FALSE(dialog->IsFree);
    EXPECT_TRUE(Usable(dialog->SpinButton));
    EXPECT_TRUE(dialog->IsShowingOrShown());
}

TEST_F(WheelOfFortuneTest, ARunThatEndsUnderTheAdvertisementIsGivenNothingAndTheGameGoesOn) {
    auto dialog = Open();
    SpinToClaim(*dialog);
    dialog->OnClickClaim();
    const auto ended = session;
    const int32_t dukats = (*ended->Account->Wallet)[Currency::Dukat()];
    dialog->OnClickSpinForMore();
    Run();  // another run replaces it
    ads->Answer(AdResult::Completed);
    EXPECT_FALSE(dialog && dialog->wheel->IsSpinning());
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1);
    Step(30);
    EXPECT_FALSE(dialog && dialog->IsShowingOrShown());
    EXPECT_EQ((*ended->Account->Wallet)[Currency::Dukat()], dukats);
    EXPECT_FALSE(booth->IsLocked());
}

}  // namespace
}  // namespace game

// Resuming a run saved at a checkpoint: a heal or a bonus perk for 10 gems, full ammunition for
// an advertisement while some is missing, or the run as it stands.
#include "account/account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/content/content.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_weapon.h"
#include "frontend/dialogs/service_dialogs.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "frontend/front_end_fixture.h"
#include "services/outside_services.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Opens the checkpoint dialog on a prepared run and checks three places: the run's ammunition, the
// account's wallet and the answer given to the opener. Each test first sets up the rifle, and the
// wallet or the advertisements where it needs them, and then calls Open. A paid or earned service
// closes the dialog with Yes, while a failed one leaves it open and the answer at None.
class CheckpointDialogTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The outside services are shared by the whole process. They are reset here and again in
        // TearDown, so that one test's scripted advertisements do not reach the next.
        OutsideServices::Reset();
        run = std::make_shared<PlaySession>("realistic-warped", DifficultyScaling::Normal(), 100, false, 7,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
    }
    void TearDown() override {
        OutsideServices::Reset();
        FrontEndTest::TearDown();
    }
    /// A rifle with a full magazine and a reserve that is `missing` rounds short.
    void CarryRifle(int missing) {
        SessionWeapon rifle;
        rifle.WeaponTag = "rifle";
        rifle.MagazineSize = rifle.MagAmmoCount = 30;
        rifle.MaxAmmoCount = 150;
        // 30 rounds in the magazine and 120 in reserve make the maximum of 150. CarryRifle(40)
        // leaves 80 in reserve, 110 in total, and so a refill to offer.
        rifle.TotalAmmoCount = 120 - missing;
        run->UpdatePickedWeapon(rifle);
    }
    // The std::any holds the shared pointer itself, and std::any gives a value back only under its
    // exact type, so the type passed here must stay the one the dialog expects. The callback
    // writes into the fixture, which therefore has to outlive the dialog.
    engine::Ref<CheckpointDialog> Open() {
        auto dialog =
            DialogManager::ShowDialog(
                *engine::Content::LoadTemplate("ui/frontend/checkpoint"), "", "", false, std::any(run), {},
                [this](DialogResult result, const DialogValue&, const DialogValue&) { answer = result; })
                .As<CheckpointDialog>();
        Frames(30);
        return dialog;
    }
    std::shared_ptr<PlaySession> run;
    DialogResult answer = DialogResult::None;
};

TEST_F(CheckpointDialogTest, FullAmmunitionShowsItsBadgeAndOffersNoRefill) {
    CarryRifle(0);
    ASSERT_TRUE(run->HasFullAmmo());
    auto dialog = Open();
    EXPECT_FALSE(dialog->btnAmmoRefill->interactable);
    EXPECT_TRUE(dialog->objFullAmmo->ActiveSelf());
    EXPECT_FALSE(dialog->objGetAmmo->ActiveSelf());
}

TEST_F(CheckpointDialogTest, AWatchedAdvertisementRefillsTheAmmunitionAndResumes) {
    auto ads = std::make_shared<ScriptedRewardedAds>();
    // The results are used in order: the first tap meets a failed advertisement, the second a
    // completed one.
    ads->results = {AdResult::Failed, AdResult::Completed};
    OutsideServices::Current().rewarded = ads;
    CarryRifle(40);
    auto dialog = Open();
    ASSERT_TRUE(dialog->btnAmmoRefill->interactable);
    EXPECT_TRUE(dialog->objGetAmmo->ActiveSelf());
    Tap(dialog->btnAmmoRefill->GetNode());
    EXPECT_FALSE(run->HasFullAmmo()) << "no advertisement, no ammunition";
    EXPECT_TRUE(dialog->IsShowingOrShown());
    Tap(dialog->btnAmmoRefill->GetNode());
    EXPECT_TRUE(run->HasFullAmmo());
    EXPECT_EQ(answer, DialogResult::Yes);
    // Both taps asked for the same placement, so a failure does not use up the offer.
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"checkpoint_ammo_refill", "checkpoint_ammo_refill"}));
}

TEST_F(CheckpointDialogTest, AHealForExactlyTenGemsLeavesNoneAndResumes) {
    Wallet& wallet = *Account::MyAccount().Wallet;
    // Removing exactly what the wallet holds brings it to zero whatever a new account starts with.
    // Adding the price then tests the boundary: a balance equal to the price must be enough.
    wallet.RemoveAmount(Currency::Gem(), wallet[Currency::Gem()]);
    wallet.AddAmount(Currency::Gem(), CheckpointDialog::GemPrice);
    CarryRifle(0);
    auto dialog = Open();
    dialog->Heal();
    EXPECT_EQ(wallet[Currency::Gem()], 0);
    EXPECT_EQ(answer, DialogResult::Yes);
}

TEST_F(CheckpointDialogTest, ShortGemsOpenTheNotEnoughDialogAndTheCheckpointStays) {
    Wallet& wallet = *Account::MyAccount().Wallet;
    wallet.RemoveAmount(Currency::Gem(), wallet[Currency::Gem()]);
    // One gem below the price is the highest balance that must still be refused.
    wallet.AddAmount(Currency::Gem(), CheckpointDialog::GemPrice - 1);
    CarryRifle(0);
    auto dialog = Open();
    dialog->BonusPerk();
    Frames(30);
    // The cast gives an empty reference if some other dialog is on top, which the assertion
    // catches.
    auto shortOf = TopDialog().As<NotEnoughSatsDialog>();
    ASSERT_TRUE(shortOf);
    EXPECT_EQ(shortOf->messageText->text, "Not enough gems!");
    EXPECT_EQ(wallet[Currency::Gem()], CheckpointDialog::GemPrice - 1);
    EXPECT_TRUE(dialog->IsShowingOrShown());
    EXPECT_EQ(answer, DialogResult::None);
}

}  // namespace
}  // namespace game

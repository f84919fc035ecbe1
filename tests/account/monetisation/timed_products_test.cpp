/*
 * Checks products that are granted as gifts and work for a limited time: they switch ads off and
 * raise the dukats an account earns. A gift is first tried with CheckWith, which reports a status,
 * and then applied with ClaimTo, which changes the account. The bonus is read back directly and
 * also through the wallet, whose AddAmount applies it to what is added. The stored JSON is
 * replaced by hand to see how damaged records are read.
 */
#include "account/monetisation/timed_products.h"
#include "account/account_fixture.h"
#include "core/data/gift_item.h"

namespace {

using game::GiftItem;
using Status = GiftItem::ClaimStatus;

class TimedProductGifts : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        account = &game::Account::MyAccount();
    }
    // Reads the wallet through the account at the time of the call, so a value taken before a
    // change has to be kept in a local variable.
    int Held(const game::Currency& currency) { return (*account->Wallet)[currency]; }
    game::UserAccount* account = nullptr;
};

TEST_F(TimedProductGifts, ADryRunChangesNothing) {
    // The whole account is compared as JSON, so a side effect in any stored part would show, for
    // the known pack as well as for the unknown one.
    auto before = account->ToJson();
    EXPECT_EQ(GiftItem(GiftItem::Type::TimedProduct, "dukat_pack1", 1).CheckWith(*account), Status::OK);
    EXPECT_EQ(account->ToJson(), before);
    EXPECT_EQ(GiftItem(GiftItem::Type::TimedProduct, "no-such-pack", 1).CheckWith(*account), Status::Error);
    EXPECT_EQ(account->ToJson(), before);
}

TEST_F(TimedProductGifts, TheStarterPackSwitchesAdsOffAndBoostsDukatsForItsDuration) {
    GiftItem pack(GiftItem::Type::TimedProduct, "dukat_pack1", 1);
    EXPECT_TRUE(pack.Verify());
    int gems = Held(game::Currency::Gem());
    ASSERT_EQ(pack.ClaimTo(*account), Status::OK);
    // The product's own id is what gets stored as the blocker, in both lists for this pack.
    EXPECT_EQ(account->UserAdRule["interstitialBlockers"], game::Json::array({"dukat_pack1"}));
    EXPECT_EQ(account->UserAdRule["rewardedBlockers"], game::Json::array({"dukat_pack1"}));
    EXPECT_EQ(Held(game::Currency::Gem()), gems + 100);
    EXPECT_DOUBLE_EQ(account->DukatsPercentageBonus(), 0.25);
    int dukats = Held(game::Currency::Dukat());
    // The bonus is added on top of the amount: 100 with 0.25 gives 125. The 100 gems of the pack
    // arrive without it.
    account->Wallet->AddAmount(game::Currency::Dukat(), 100, "test");
    EXPECT_EQ(Held(game::Currency::Dukat()), dukats + 125);
    {
        // The guard lives for this block, around the claim that is expected to log. The refused
        // claim and the dry run after it give the same status.
        test::ExpectLoggedError owned("already owned");
        EXPECT_EQ(pack.ClaimTo(*account), Status::AlreadyOwned);
    }
    EXPECT_EQ(pack.CheckWith(*account), Status::AlreadyOwned);

    Advance(engine::TimeSpan::FromHours(73));
    EXPECT_DOUBLE_EQ(account->DukatsPercentageBonus(), 0);
    // Another product only switches interstitials off.
    ASSERT_EQ(GiftItem(GiftItem::Type::TimedProduct, "weekend_boost", 1).ClaimTo(*account), Status::OK);
    // Blockers outlast the bonus. After 73 hours the first pack's id is still in both lists, so
    // the second product brings interstitials to 2 and leaves rewarded at 1.
    EXPECT_EQ(account->UserAdRule["rewardedBlockers"].size(), 1u);
    EXPECT_EQ(account->UserAdRule["interstitialBlockers"].size(), 2u);
}

TEST_F(TimedProductGifts, AWalletAsksItsOwnAccountForTheBonus) {
    auto other = game::Account::BuildFreshAccount();
    // The product is activated on an account that is not the current one. Its wallet turns 100
    // into 150, while the current account's wallet adds a plain 100; a wallet that asked
    // Account::MyAccount() would get both wrong.
    ASSERT_TRUE(game::TimedProducts::ActivateProduct(*other, "weekend_boost", true));
    int dukats = (*other->Wallet)[game::Currency::Dukat()];
    other->Wallet->AddAmount(game::Currency::Dukat(), 100, "test");
    EXPECT_EQ((*other->Wallet)[game::Currency::Dukat()], dukats + 150);
    int held = Held(game::Currency::Dukat());
    account->Wallet->AddAmount(game::Currency::Dukat(), 100, "test");
    EXPECT_EQ(Held(game::Currency::Dukat()), held + 100);
}

TEST_F(TimedProductGifts, StoredProductsOfTheWrongKindAreIgnored) {
    const game::Json records[] = {
        game::Json::array(),
        {{"activatedProducts", 5}},
        {{"activatedProducts", {7, {{"id", 3}}, {{"id", "weekend_boost"}, {"activationDate", "soon"}}}}}};
    for (const auto& record : records) {
        account->TimedProductManager = record;
        EXPECT_DOUBLE_EQ(account->DukatsPercentageBonus(), 0) << record;
        // A lookup may return nothing or an entry that is not active, and both are accepted. The
        // null test has to come first because the result is dereferenced after it.
        EXPECT_FALSE(game::TimedProducts::GetActiveProduct(*account, "weekend_boost") &&
                     game::TimedProducts::IsProductActive(
                         *game::TimedProducts::GetActiveProduct(*account, "weekend_boost")));
    }
    // The last damaged record is still in place here. Activation has to succeed on top of it, and
    // a bonus of 0.5 shows that the unreadable entry with the same id adds nothing.
    EXPECT_TRUE(game::TimedProducts::ActivateProduct(*account, "weekend_boost", true));
    EXPECT_DOUBLE_EQ(account->DukatsPercentageBonus(), 0.5);
}

}  // namespace

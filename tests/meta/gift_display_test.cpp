/*
 * Checks what the gift screens are told to show: GetDataForGift turns an account and a gift into
 * picture, name, quantities and background, and GetTitleAndDescription fills two strings for a
 * gift. The account matters because the amount already held is part of the result.
 */
#include "meta/gift_display.h"
#include "../account/account_fixture.h"
#include "core/data/gift_item.h"

namespace {

using game::GiftClaimerButton;
using game::GiftItem;

class GiftDisplay : public test::AccountTest {};

TEST_F(GiftDisplay, EveryKindOfGiftHasAPictureAndAName) {
    auto& account = game::Account::MyAccount();
    // The loop casts plain numbers to the enum, starting below zero, so the fallback for an
    // unlisted kind must have a picture and a name too. A kind numbered above 17 needs a higher
    // bound here.
    for (int kind = -1; kind <= 17; ++kind) {
        GiftItem gift(static_cast<GiftItem::Type>(kind), "shotgun", 3);
        auto shown = GiftClaimerButton::GetDataForGift(account, gift, true);
        EXPECT_FALSE(shown.image.empty()) << kind;
        EXPECT_FALSE(shown.name.empty()) << kind;
        EXPECT_EQ(shown.quantity, 3) << kind;
    }
}

TEST_F(GiftDisplay, QuantitiesShowWhatIsHeldBefore) {
    auto& account = game::Account::MyAccount();
    account.Wallet->UpdateAmount(game::Currency::Gem(), 40, false);
    auto gems = GiftClaimerButton::GetDataForGift(account, GiftItem(GiftItem::Type::Gems, "", 5), true);
    // The 40 gems held before are reported alone; the 5 in the gift are not added in.
    EXPECT_EQ(gems.previousQuantity, 40);
    EXPECT_TRUE(gems.background.empty()) << "gems are not important enough for a background";
    // The same gift gets a background once the last argument is false, so that flag, not the kind
    // alone, decides.
    EXPECT_FALSE(GiftClaimerButton::GetDataForGift(account, GiftItem(GiftItem::Type::Gems, "", 5), false)
                     .background.empty());
    auto chest =
        GiftClaimerButton::GetDataForGift(account, GiftItem(GiftItem::Type::MetaChest, "Rare", 1), true);
    EXPECT_EQ(chest.name, "Gold chest");
    // The picture is the icon the interface draws for the gift, not a name of a sprite sheet.
    EXPECT_EQ(chest.image, game::GiftIcon(GiftItem(GiftItem::Type::MetaChest, "Rare", 1)));
    EXPECT_EQ(GiftClaimerButton::GetDataForGift(account, GiftItem(GiftItem::Type::Currency, "dukat", 9), true)
                  .image,
              "two-coins");
    EXPECT_EQ(chest.rarity, 1);

    std::string title, description;
    GiftClaimerButton::GetTitleAndDescription(GiftItem(GiftItem::Type::Currency, "dukat", 250), title,
                                              description);
    EXPECT_EQ(title, game::Currency::Dukat().Name + " (x250)");
    // The strings still hold the currency's text, so this call must clear them, not merely leave
    // them untouched.
    GiftClaimerButton::GetTitleAndDescription(GiftItem(GiftItem::Type::SeasonPass, "", 1), title,
                                              description);
    EXPECT_TRUE(title.empty() && description.empty());
}

}  // namespace

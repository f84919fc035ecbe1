// A reward card shows its gift's picture and quantity, and on a tap what the gift is.
#include "ui/items/reward_item_view.h"

#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Builds a gift with just the fields the card's tests need; the tag may stay empty for kinds that
// are told apart by type alone.
GiftItem Gift(GiftItem::Type type, int quantity, std::string tag = "") {
    GiftItem gift;
    gift.GiftType = type;
    gift.Quantity = quantity;
    gift.TagData = std::move(tag);
    return gift;
}

TEST(RewardItemView, GemsAndCurrenciesShowTheBareNumberThingsAnXAndASingleOneNothing) {
    // A quantity of 1 gives an empty text whatever the type, which is why gems appear twice: 50
    // shows as "50", but a single gem shows nothing.
    const struct {
        GiftItem::Type type;
        int quantity;
        const char* shown;
    } cases[] = {{GiftItem::Type::Gems, 50, "50"}, {GiftItem::Type::Currency, 1000, "1000"},
                 {GiftItem::Type::Item, 3, "x3"},  {GiftItem::Type::Medals, 2, "x2"},
                 {GiftItem::Type::Item, 1, ""},    {GiftItem::Type::Gems, 1, ""}};
    for (const auto& entry : cases)
        EXPECT_EQ(RewardItemView::CountText(Gift(entry.type, entry.quantity), entry.quantity), entry.shown)
            << static_cast<int>(entry.type) << " x " << entry.quantity;
}

class RewardItemViewTest : public test::UiAccountTest {
protected:
    void SetUp() override {
        UiAccountTest::SetUp();
        // A tap on a card opens a tooltip, so the tooltips must be in the scene before a test
        // calls OnClick.
        Make("ui/tooltips");
    }
};

TEST_F(RewardItemViewTest, ACardOfGemsShowsItsPictureAndCountAndKnowsWhatItIs) {
    auto view = Make("ui/items/reward_item")->GetComponent<RewardItemView>();
    ASSERT_TRUE(view);
    view->SetMyItem(Gift(GiftItem::Type::Gems, 40));
    EXPECT_TRUE(view->itemImage->GetNode()->ActiveSelf());
    EXPECT_FALSE(view->itemImage->icon.empty());
    EXPECT_EQ(view->quantity, 40);
    EXPECT_EQ(view->countDisplay->text, "40");
    EXPECT_TRUE(view->countDisplay->GetNode()->ActiveSelf());
    EXPECT_FALSE(view->cardBackground->GetNode()->ActiveSelf()) << "gems are no rare thing";
    EXPECT_FALSE(view->title.empty());
    EXPECT_NO_THROW(view->OnClick());

    // The same card is given a second gift, so the label left on by the 40 gems has to be switched
    // off again. A card that only ever switched it on would keep showing it.
    view->SetMyItem(Gift(GiftItem::Type::Gems, 1));
    EXPECT_FALSE(view->countDisplay->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace game

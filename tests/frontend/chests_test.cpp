#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/csv_table.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/util_time.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "frontend/chests/chest_chances.h"
#include "frontend/chests/chest_claim_dialog.h"
#include "frontend/chests/chest_open_panel.h"
#include "frontend/chests/chest_shop.h"
#include "frontend/chests/loot_card.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/glow.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ChestScreens : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        MainPanel::ResetStatics();
        base = Instantiate("ui/frontend/home_base");
        Seconds(1);
    }
    template <typename T>
    engine::Ref<T> Find() const {
        return base->GetComponentInChildren<T>(true);
    }
    int Gems() const { return (*Account::MyAccount().Wallet)[Currency::Gem()]; }
    int Counter(const std::string& path) const {
        const StatCounter* counter = Account::MyAccount().Counters().GetCounter(path);
        return counter ? counter->IntValue() : 0;
    }
    engine::Ref<GenericDialog> Show(const std::string& path, DialogValue custom) {
        return DialogManager::ShowDialog(*engine::Content::LoadTemplate(path), "", "", true,
                                         std::move(custom), {}, {});
    }
    engine::Ref<engine::Node> base;
};

// Only the card armed last turns over when the lid opens, and a card that is gone leaves no
// handler behind for a later opening to run.
TEST_F(ChestScreens, ALootCardTakesItsRevealAlongWhenItGoes) {
    auto first = Instantiate("ui/chests/loot_card")->GetComponent<LootItemCard>();
    auto second = Instantiate("ui/chests/loot_card")->GetComponent<LootItemCard>();
    first->SetAnimationData();
    second->SetAnimationData();
    EXPECT_EQ(ChestDefaultStateBehavior::OnExit().HandlerCount(), 1u);
    ChestDefaultStateBehavior::OnExit().Raise();
    EXPECT_TRUE(second->Revealed());
    EXPECT_FALSE(first->Revealed());

    first->SetAnimationData();
    engine::Destroy(first->GetNode());
    Frames();
    EXPECT_EQ(ChestDefaultStateBehavior::OnExit().HandlerCount(), 0u);
    EXPECT_NO_THROW(ChestDefaultStateBehavior::OnExit().Raise());
}

// A card counts what it brings: cards and items as "3x", money as its bare amount, and the
// doubling counts either up to twice as much.
TEST_F(ChestScreens, ALootCardShowsHowMuchItBringsAndDoublesIt) {
    const struct {
        GiftItem gift;
        const char *shown, *doubled;
    } cases[] = {{GiftItem(GiftItem::Type::Currency, "dukat", 186), "186", "372"},
                 {GiftItem(GiftItem::Type::EquipmentCard, "shotgun", 3), "3x", "6x"}};
    for (const auto& c : cases) {
        auto card = Instantiate("ui/chests/loot_card")->GetComponent<LootItemCard>();
        card->SetData(c.gift, "", "", "None", "title", c.gift.Quantity, -1, 1, c.gift.Quantity, 0, false, 0,
                      false);
        card->ShowRecap(0);
        EXPECT_EQ(card->Count->text, c.shown) << c.gift.TagData;
        EXPECT_TRUE(card->Count->GetNode()->ActiveInHierarchy()) << c.gift.TagData;
        card->ShowDoubleFX(0);
        Seconds(1.5);
        EXPECT_EQ(card->Count->text, c.doubled) << c.gift.TagData;
    }
}

// The weekly chest goes once: a second tap before the button greys out gives nothing, and the
// chest carries the player's progress for its roll.
TEST_F(ChestScreens, TheWeeklyChestIsGivenOnceAndKnowsThePlayersProgress) {
    UserAccount& account = Account::MyAccount();
    account.FreeChests.GoldChestLastClaimTime = Util::LocalTime().AddDays(-8);
    auto gold = Find<FreeGoldChestButton>();
    ASSERT_TRUE(gold);
    gold->OnClaim();
    gold->OnClaim();
    ASSERT_EQ(account.ChestInbox.size(), 1u);
    const MetaChest chest = MetaChest::FromJson(account.ChestInbox.front());
    EXPECT_EQ(chest.Type, MetaChest::ChestType::Rare);
    EXPECT_TRUE(chest.Defered);
    EXPECT_TRUE(chest.Progression.has_value());
}

// The daily chest pays only for an advertisement watched to its end, and the game's own volume,
// muted or not, comes back afterwards.
TEST_F(ChestScreens, TheDailyChestWantsAWholeAdvertisementAndKeepsTheVolume) {
    auto ads = std::make_shared<ScriptedRewardedAds>();
    ads->results = {AdResult::UserInterrrupted, AdResult::Completed};
    OutsideServices::Current().rewarded = ads;
    UserAccount& account = Account::MyAccount();
    account.FreeChests.SilverChestLastClaimTime = Util::LocalTime().AddDays(-2);
    engine::AudioListener::SetVolume(0.25f);
    auto silver = Find<FreeSilverChestButton>();
    ASSERT_TRUE(silver);
    silver->OnClaim();
    Seconds(1);
    EXPECT_TRUE(account.ChestInbox.empty());
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.25f);
    if (auto top = TopDialog()) top->CloseForced();
    Seconds(0.5);
    silver->OnClaim();
    Seconds(1);
    ASSERT_EQ(account.ChestInbox.size(), 1u);
    EXPECT_TRUE(MetaChest::FromJson(account.ChestInbox.front()).Progression.has_value());
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.25f);
    EXPECT_FALSE(account.FreeChests.CanClaimSilver());
    // Counting down to the next one, the chest stands greyed and still.
    ASSERT_TRUE(silver->WiggleAnimation && !silver->ItemsToDisable.empty());
    EXPECT_FALSE(silver->WiggleAnimation->Enabled());
    EXPECT_EQ(silver->ItemsToDisable[0]->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

// A chest with nothing in it still leaves the inbox once it is opened, and the recap follows.
TEST_F(ChestScreens, AnEmptyChestLeavesTheInboxWhenItIsOpened) {
    UserAccount& account = Account::MyAccount();
    MetaChest empty;
    empty.Type = MetaChest::ChestType::Epic;
    account.ChestInbox.push_back(empty.ToJson());
    auto panel = TabSwitcher::GetPanel<ChestOpenPanel>();
    ASSERT_TRUE(panel);
    panel->ChestsToOpen = {empty};
    ASSERT_TRUE(TabSwitcher::Switch<ChestOpenPanel>());
    Seconds(2);
    panel->OnClickChestArea();
    Seconds(1);
    EXPECT_TRUE(account.ChestInbox.empty());
    EXPECT_TRUE(panel->ShowsRecap());
}

// A request of the front end's queue opens the chest screen at the main panel's next activation,
// on the chests of the inbox.
TEST_F(ChestScreens, TheQueuesChestRequestOpensTheInboxOnTheChestScreen) {
    UserAccount& account = Account::MyAccount();
    for (auto type : {MetaChest::ChestType::Common, MetaChest::ChestType::Epic}) {
        MetaChest chest;
        chest.Type = type;
        chest.Defered = true;
        account.ChestInbox.push_back(chest.ToJson());
    }
    auto main = TabSwitcher::GetPanel<MainPanel>();
    ASSERT_TRUE(TabSwitcher::Instance()->TransitionToPanel(4));
    Seconds(1);
    main->GoToChestsWhenActivated(false);
    ASSERT_TRUE(TabSwitcher::Switch<MainPanel>());
    Seconds(2);
    auto chests = TabSwitcher::GetPanel<ChestOpenPanel>();
    EXPECT_EQ(TabSwitcher::Instance()->Switcher()->ActivePanel(), chests);
    ASSERT_EQ(chests->Queue().size(), 2u);
    EXPECT_EQ(chests->Queue()[1].Type, MetaChest::ChestType::Epic);
    EXPECT_FALSE(chests->Queue()[0].Items.empty()) << "a deferred chest is filled when it is taken";
}

// An entry that still shows a key for a chest opened meanwhile neither opens nor charges: it
// shows its price again.
TEST_F(ChestScreens, AStaleKeyOpensNothingAndChargesNothing) {
    UserAccount& account = Account::MyAccount();
    account.Wallet->AddAmount(Currency::Gem(), 1000);
    MetaChest waiting;
    waiting.Type = MetaChest::ChestType::Rare;
    waiting.Defered = true;
    account.ChestInbox.push_back(waiting.ToJson());
    ASSERT_TRUE(TabSwitcher::Instance()->TransitionToPanel(4));
    Seconds(1);
    engine::Ref<ChestShopView> rare;
    for (const auto& view : Find<ChestShopList>()->ItemControllers())
        if (auto entry = view.As<ChestShopView>(); entry && entry->ChestType() == MetaChest::ChestType::Rare)
            rare = entry;
    ASSERT_TRUE(rare && rare->HasKey());
    ASSERT_TRUE(rare->wiggle);
    EXPECT_TRUE(rare->wiggle->Enabled()) << "a chest that a key opens draws the eye";
    account.ChestInbox = Json::array();
    const int gems = Gems();
    rare->OnClick();
    Seconds(1);
    EXPECT_FALSE(rare->HasKey());
    EXPECT_FALSE(rare->wiggle->Enabled());
    EXPECT_EQ(Gems(), gems);
    EXPECT_TRUE(account.ChestInbox.empty());
    EXPECT_NE(TabSwitcher::Instance()->Switcher()->ActivePanel(), TabSwitcher::GetPanel<ChestOpenPanel>());
}

// A drop table says what a chest holds at a row; a missing column reads as 0, and a row past the
// table reads its last.
TEST_F(ChestScreens, DropChancesReadTheirColumnsAndAMissingOneIsZero) {
    const CSVTable rarities("rarities", "Flat progression,n_common_min,n_common_max\n0,3,5\n1,4,1500\n");
    const CSVTable others("others",
                          "Flat progression,consumables_drop_min,consumables_drop_max,consumables_%_drop\n"
                          "0,1,2,50%\n");
    const struct {
        std::string text, expected;
    } cases[] = {{ChestDropInfoController::CountRange(rarities, "common", 0), "3 - 5"},
                 {ChestDropInfoController::CountRange(rarities, "common", 9), "4 - 1.5K"},
                 {ChestDropInfoController::CountRange(rarities, "rare", 0), "0 - 0"},
                 {ChestDropInfoController::ChanceAndRange(others, "consumables", 0), "(50 %) 1 - 2"},
                 {ChestDropInfoController::ChanceAndRange(others, "soft_currency", 0), "(0 %) 0 - 0"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

// The claim dialog counts the waiting chests and leads to the shop's chests; with none waiting
// it closes at once, and during the onboarding it cannot be closed but points at the claim.
TEST_F(ChestScreens, TheClaimDialogCountsTheKeysAndLeadsToTheShopsChests) {
    Show("ui/chests/chest_claim", {});
    Seconds(1);
    EXPECT_FALSE(DialogManager::AnyVisible()) << "no chest waits";
    EXPECT_EQ(Counter("chest_popup_nb"), 0);

    UserAccount& account = Account::MyAccount();
    MetaChest chest;
    chest.Type = MetaChest::ChestType::Rare;
    account.ChestInbox.push_back(chest.ToJson());
    auto one = Show("ui/chests/chest_claim", {}).As<ChestClaimDialog>();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->chestLabel->text, "1");
    EXPECT_EQ(one->chestLabel->GetNode()->Child(0)->GetComponent<engine::UiText>()->text, "KEY TO USE");
    EXPECT_TRUE(one->closeBtnObj->ActiveSelf());
    EXPECT_FALSE(one->pointerObj->ActiveSelf());
    Seconds(0.5);
    one->OnClose();
    Seconds(1);

    account.ChestInbox.push_back(chest.ToJson());
    auto two = Show("ui/chests/chest_claim", std::int32_t(1)).As<ChestClaimDialog>();
    ASSERT_TRUE(two);
    EXPECT_EQ(two->chestLabel->text, "2");
    EXPECT_EQ(two->chestLabel->GetNode()->Child(0)->GetComponent<engine::UiText>()->text, "KEYs TO USE");
    EXPECT_FALSE(two->closeBtnObj->ActiveSelf());
    EXPECT_TRUE(two->pointerObj->ActiveSelf());
    EXPECT_EQ(Counter("chest_popup_nb"), 2);
    Seconds(0.5);
    two->OnClaim();
    Seconds(1);
    EXPECT_EQ(Counter("chest_popup_validated_nb"), 1);
    EXPECT_EQ(TabSwitcher::Instance()->ActivePanelIndex(), 4);
    EXPECT_EQ(account.ChestInbox.size(), 2u) << "the claim opens nothing by itself";
}

// A world's drop dialog reads the drop tables at the progress it is given, not the player's.
TEST_F(ChestScreens, AWorldsDropDialogShowsTheChancesAtItsOwnProgress) {
    auto dialog = Show("ui/chests/world_chest_drops", std::int32_t(3)).As<WorldChestDropInfoDialog>();
    ASSERT_TRUE(dialog);
    const CSVTable& gold = DataManager::GetTable("chest-drops-gold");
    EXPECT_EQ(dialog->goldChestDropInfo->commonDropLabel->text,
              ChestDropInfoController::CountRange(gold, "common", 3));
    EXPECT_EQ(
        dialog->obsidianChestDropInfo->legendaryDropLabel->text,
        ChestDropInfoController::CountRange(DataManager::GetTable("chest-drops-obsidian"), "legendary", 3));
}

}  // namespace
}  // namespace game

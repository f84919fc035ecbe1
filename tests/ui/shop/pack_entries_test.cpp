// The shop's entries on their own: what they show when the data lacks a reward or a price, the
// subscription button's states as the store comes and goes, and the gem button of a run's shop.
#include "ui/shop/pack_entries.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "engine/content/content.h"
#include "engine/gui/text.h"
#include "engine/gui/widgets.h"
#include "frontend/dialogs/store_dialogs.h"
#include "frontend/front_end_fixture.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/amount_views.h"
#include "ui/shop/skin_entries.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Puts single shop entries under the "safe" node of a bare screen canvas, hands them products or a
// scripted store, and reads back label texts, node states and the dialog stack. The store reaches
// the views through OutsideServices::Current(), so a test installs its own before the view asks
// for it. Products come from the shared DataManager list or straight through SetMyItem. Both the
// store and that list outlive a test's views: TearDown resets the services, and the test that adds
// products takes them out again itself.
class PackEntriesTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        canvas = engine::MakeScreenCanvas(app->ActiveScene(), "screen");
    }
    // A test's own store must not answer the tests after it.
    void TearDown() override {
        // The base fixture is torn down first, while the test's store is still installed; the
        // services are reset only after that.
        FrontEndTest::TearDown();
        OutsideServices::Reset();
    }
    engine::Ref<engine::Node> Make(const std::string& path) {
        auto node = Instantiate(path);
        node->SetParent(canvas->Find("safe"), false);
        return node;
    }
    engine::Ref<engine::UiText> Label(const std::string& name) {
        // The label starts with the text "old", so a later expectation of "" holds only if the
        // view really cleared it. A label the view never touched would fail.
        return engine::MakeLabel(canvas->Find("safe"), name, "old", 20);
    }
    engine::Ref<engine::Node> canvas;
};

TEST_F(PackEntriesTest, ATimedPackShowsEachAmountItGivesAndLeavesTheOthersEmpty) {
    auto view = canvas->Find("safe")->AddComponent<StarterPackView>();
    view->dukatAmount = Label("dukats");
    view->gemAmount = Label("gems");
    view->goldKeysAmount = Label("gold");
    view->silverKeysAmount = Label("silver");
    view->itemsAmount = Label("items");
    // The gem gift is written with a plus sign, "+ 50", and the two "Rare|pack" chests as a bare
    // "2" in the gold keys label.
    view->SetAmountLabels(
        {GiftItem(GiftItem::Type::Currency, "gem", 50), GiftItem(GiftItem::Type::MetaChest, "Rare|pack", 2)});
    EXPECT_EQ(view->gemAmount->text, "+ 50");
    EXPECT_EQ(view->goldKeysAmount->text, "2");
    for (const auto& empty : {view->dukatAmount, view->silverKeysAmount, view->itemsAmount})
        EXPECT_EQ(empty->text, "") << "a kind the pack does not give";
}

TEST_F(PackEntriesTest, ASkinWithoutAPriceInGemsOrDukatsShowsNoPriceAndSellsNothing) {
    auto skin = std::make_shared<CharacterSkin>();
    skin->TargetCharacter = "survivor";
    skin->SkinTag = "survivor-gold";
    // Two ways to have no usable price: a product priced only in energy, and one without any price
    // at all.
    const struct {
        const char* key;
        int amount;
    } prices[] = {{"energy", 5}, {"", 0}};
    for (const auto& [key, amount] : prices) {
        auto product = std::make_shared<GameProduct>();
        product->id = skin->SkinTag;
        // The empty key adds no entry, so the second case is a product with an empty price list,
        // not one with a price of 0.
        if (*key) product->inGamePrices.push_back({key, amount});
        auto& products = DataManager::Instance().Products().ProductList;
        // This is the shared list, so the product goes in at the front, where begin() finds it
        // again for removal at the end of the pass. The checks in between are EXPECTs, which do
        // not leave the test when they fail, so the removal is still reached.
        products.insert(products.begin(), product);
        auto entry = Make("ui/shop/skin_entry")->GetComponent<ShopSkinController>();
        entry->SetMyItem(skin);
        EXPECT_EQ(entry->price->GetNode()->GetComponent<engine::UiText>()->text, "") << key;
        const int energy = Account::MyAccount().Wallet->GetAmountOf(Currency::Energy()).Amount();
        entry->OnClick();
        // A dialog gets two frames to appear, so an empty stack means that none was asked for and
        // not that it was read too early.
        Frames(2);
        EXPECT_TRUE(DialogManager::Instance().Stack().empty())
            << key << ": no question for a price it cannot take";
        EXPECT_EQ(Account::MyAccount().Wallet->GetAmountOf(Currency::Energy()).Amount(), energy);
        EXPECT_FALSE(Account::MyAccount().SkinInventory->HasSkin("survivor", "survivor-gold"));
        products.erase(products.begin());
    }
}

TEST_F(PackEntriesTest, TheSubscriptionButtonGetsItsOwnStatesBackOnceTheStoreIsUp) {
    auto store = std::make_shared<ScriptedStore>();
    // The store object exists but reports that it has not come up, which is a different case from
    // having no store.
    store->initialized = false;
    OutsideServices::Current().store = store;
    auto root = canvas->Find("safe")->AddChild("subscription");
    auto state = [&](const char* name, bool active) {
        auto node = root->AddChild(name);
        node->SetActive(active);
        return node;
    };
    // Only "active" starts switched on. This is the arrangement that has to return later, after
    // the button has covered it with a state of its own.
    auto active = state("active", true), unactive = state("unactive", false);
    auto uninitialized = state("uninitialized", false), unavailable = state("unavailable", false);
    // The root is off while the button is added and given its four nodes, and goes on only when
    // all are set, so that nothing run on activation meets an empty field.
    root->SetActive(false);
    auto button = root->AddComponent<SubscriptionButton>();
    button->activeState = active;
    button->unactiveState = unactive;
    button->uninitializedState = uninitialized;
    button->unavailableState = unavailable;
    root->SetActive(true);
    Seconds(5);
    EXPECT_TRUE(unavailable->ActiveSelf()) << "the store answered that it is not there";
    EXPECT_FALSE(active->ActiveSelf());

    // The same store object changes its answer and nobody calls the button, so it has to notice
    // the change by itself within the simulated seconds.
    store->initialized = true;
    Seconds(5);
    EXPECT_FALSE(unavailable->ActiveSelf());
    EXPECT_FALSE(uninitialized->ActiveSelf());
    EXPECT_TRUE(active->ActiveSelf()) << "the scene's own choice is back";
    // Restoring means going back to what the scene had, not switching every ordinary state on:
    // "unactive" was off before and stays off.
    EXPECT_FALSE(unactive->ActiveSelf());
}

TEST_F(PackEntriesTest, AProductShowsItsStorePriceOrItsPriceInGemsOrDukatsAndNoOtherPrice) {
    OutsideServices::Current().store = std::make_shared<ScriptedStore>();
    auto view = canvas->Find("safe")->AddComponent<GameProductListView>();
    view->labelPrice = Make("ui/money/price")->GetComponent<PriceView>();
    ASSERT_TRUE(view->labelPrice);
    // One view and one label serve all the cases, so the reference is taken once and read after
    // each product.
    const auto& label = *view->labelPrice->Owner().GetComponent<engine::UiText>();
    // The order matters. The first row has both prices and the store's "$0.99" wins over 30 gems.
    // The energy row follows "250" on the same label, so "" is reached only if the view erases the
    // earlier price.
    const struct {
        const char* iapId;
        const char* key;
        int amount;
        const char* shows;
    } cases[] = {{"product2", "gem", 30, "$0.99"},
                 {"", "gem", 30, "30"},
                 {"", "dukat", 250, "250"},
                 {"", "energy", 5, ""},
                 {"", "", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.iapId) + c.key);
        auto product = std::make_shared<GameProduct>();
        product->iapId = c.iapId;
        if (*c.key) product->inGamePrices.push_back({c.key, c.amount});
        view->SetMyItem(product);
        EXPECT_EQ(label.text, c.shows);
    }
}

TEST_F(PackEntriesTest, TheGemButtonOfARunOpensTheGemPacksOnlyWhileTheStoreIsUp) {
    auto button = canvas->Find("safe")->AddComponent<InGameBuyGemsButton>();
    button->buyGemsDialog = engine::Content::LoadTemplate("ui/dialogs/buy_gems");
    // A count instead of a flag, so a callback that came twice for one closing would show as 2.
    int closed = 0;
    auto listening = button->BuyGemCallBack.AddListener([&] { ++closed; });
    auto& stack = DialogManager::Instance().Stack();

    // No store at all, then one that has not come up: word that it is down, and no packs.
    for (const bool storeThere : {false, true}) {
        // The first pass installs a null store, the second one that is not initialized. Both must
        // lead to the same message.
        auto store = storeThere ? std::make_shared<ScriptedStore>() : nullptr;
        if (store) store->initialized = false;
        OutsideServices::Current().store = store;
        button->OnClick();
        Frames(2);
        ASSERT_EQ(stack.size(), 1u) << storeThere;
        EXPECT_FALSE(stack.back()->Owner().GetComponent<BuyGemDialog>());
        EXPECT_EQ(stack.back()->titleText->text, "Store unavailable");
        // The message is closed and given a second to go before the next pass, so that a stack of
        // one there is the new dialog and not this one left over.
        stack.back()->Close(true);
        Seconds(1);
        EXPECT_EQ(closed, 0) << "no packs were shown";
    }

    // A new scripted store with its defaults counts as up, so the same click now opens the packs.
    OutsideServices::Current().store = std::make_shared<ScriptedStore>();
    button->OnClick();
    Frames(2);
    ASSERT_EQ(stack.size(), 1u);
    auto packs = stack.back()->Owner().GetComponent<BuyGemDialog>();
    ASSERT_TRUE(packs);
    // The expected number comes from the data, so adding a gem pack there needs no change here.
    EXPECT_EQ(packs->gemPacks->Count(), static_cast<int>(DataManager::Instance().GemPacks().gemPacks.size()));
    packs->OnClose();
    Seconds(1);
    EXPECT_TRUE(stack.empty());
    // The count was still 0 after both messages, so this 1 comes from closing the packs alone.
    EXPECT_EQ(closed, 1) << "the shop hears once that the packs were looked at";
}

}  // namespace
}  // namespace game

// Using a belt item in a run: the item's actions and effects reach Martin, the unit leaves the
// belt, the use is counted, and an item that cannot be used is not spent.
#include "player_fixture.h"

#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "actors/actions/actor_action.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "effects/actor_effect.h"
#include "flow/session/play_session.h"
#include "player/props/actor_prop.h"
#include "support/log_guard.h"

#include <optional>

namespace game::player_test {
namespace {

class BeltItem : public PlayerTest {
protected:
    /// Martin, hurt down to `health`, with two units of the shipped item in his belt.
    PlayerController& Ready(const std::string& id, int32_t health = 30) {
        auto& martin = SpawnPlayer("pistol");
        martin.Health = health;
        item = DataManager::Instance().Items().GetItem(id, false);
        EXPECT_TRUE(item) << id;
        if (item) {
            Belt().AddItem(*item, 2);
            Belt().EquipItem(*item, true, 2);
        }
        return martin;
    }
    ItemInventory& Belt() { return *GameManager::Session()->Account->ItemInventory; }
    int32_t Uses() const {
        PlaySession* run = GameManager::Session();
        const StatCounter* counter = run->Account->Counters().GetCounter(run->CounterItemUse + item->id);
        return counter ? counter->IntValue() : 0;
    }
    /// Uses the item; the effects it handed back, or nothing when the use was refused.
    std::optional<GameItem::AppliedEffects> Use(PlayerController& martin) {
        std::optional<GameItem::AppliedEffects> handed;
        item->Activate(&martin, [&](const GameItem::AppliedEffects& effects) { handed = effects; });
        Step();  // the character takes its new stats at its next frame
        return handed;
    }

    ItemIndex::Item item;
};

TEST_F(BeltItem, FoodAndTheMedkitHealOverTimeOrAtOnce) {
    struct Case {
        const char* id;
        int32_t healthAfter, queued;
    };
    for (const Case& c : {Case{"bandage", 30, 20}, Case{"canned-beans", 30, 40}, Case{"medkit", 90, 0}}) {
        SCOPED_TRACE(c.id);
        auto& martin = Ready(c.id);
        martin.HealingQueue = 0;
        const auto handed = Use(martin);
        ASSERT_TRUE(handed) << "the use went through";
        EXPECT_TRUE(handed->empty()) << "healing is an action, not a lasting effect";
        EXPECT_EQ(martin.Health, c.healthAfter);
        EXPECT_EQ(martin.HealingQueue, c.queued);
        EXPECT_EQ(Belt().EquipedItemAmount(*item), 1) << "one unit left the belt";
        EXPECT_EQ(Uses(), 1);
        martin.HealingQueue = 0;
    }
}

TEST_F(BeltItem, AHealAtFullHealthIsRefusedAndSpendsNothing) {
    auto& martin = Ready("medkit", 100);
    int raised = 0;
    auto subscription = item->OnUse.Subscribe([&](const GameItem&, bool, const auto&) { ++raised; });
    EXPECT_FALSE(Use(martin)) << "no callback for a refused use";
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Belt().EquipedItemAmount(*item), 2);
    EXPECT_EQ(Uses(), 0);

    // An item that lets its action be passed over still does the rest of its work.
    GameItem drink = *item;
    drink.actionPriority = false;
    drink.itemEffects = {"data/effects/haste"};
    item = std::make_shared<GameItem>(drink);
    const float speed = martin.CurrentStats->speed;
    const auto handed = Use(martin);
    ASSERT_TRUE(handed);
    ASSERT_EQ(handed->size(), 1u);
    EXPECT_FLOAT_EQ(martin.CurrentStats->speed, speed * 1.3f);
}

TEST_F(BeltItem, DrinksSpeedMartinUpForAWhileAndHandTheirEffectsOn) {
    auto& martin = Ready("energy-drink");
    const float speed = martin.CurrentStats->speed;
    const auto handed = Use(martin);
    ASSERT_TRUE(handed);
    ASSERT_EQ(handed->size(), 1u);
    EXPECT_EQ(handed->front()->Tag, "haste");
    EXPECT_TRUE(handed->front()->IsUserVisible) << "the belt's strip of effects in use shows it";
    EXPECT_FLOAT_EQ(martin.CurrentStats->speed, speed * 1.3f);
    Run(12.5f);
    EXPECT_FLOAT_EQ(martin.CurrentStats->speed, speed) << "the haste wore off";

    auto& shot = Ready("adrenaline");
    const float fireRate = shot.CurrentStats->attackSpeedMultiplier;
    const int32_t claws = shot.CurrentStats->directResistances.GetResistance(DamageType::Claw).Percent;
    const auto both = Use(shot);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), 2u);
    EXPECT_FLOAT_EQ(shot.CurrentStats->attackSpeedMultiplier, fireRate * 1.4f);
    EXPECT_EQ(shot.CurrentStats->directResistances.GetResistance(DamageType::Claw).Percent, claws + 30)
        << "a zombie's claws hurt less";
}

TEST_F(BeltItem, ThrownItemsBurstAmongTheZombiesAndTheMolotovSetsThemAlight) {
    for (const char* id : {"frag-grenade", "molotov"}) {
        SCOPED_TRACE(id);
        auto& martin = Ready(id, 100);
        auto& zombie = SpawnZombie({0, 0, 4}, 500);
        martin.CurrentTarget = &zombie;
        ASSERT_TRUE(Use(martin));
        ASSERT_TRUE(martin.CurrentAction) << "the throw is under way";
        EXPECT_FALSE(Use(martin)) << "one throw at a time";
        Run(1);
        EXPECT_LT(zombie.Health, 500) << "the burst reached the zombie";
        EXPECT_EQ(zombie.IsOnFire(), std::string(id) == "molotov") << "shrapnel tears, flames burn";
        EXPECT_EQ(Belt().EquipedItemAmount(*item), 1);
        martin.CurrentTarget = nullptr;
        engine::Destroy(zombie.GetNode());
        Step();
    }
}

// Every item the belt can hold, used in turn by a hurt Martin with a crowd ahead: each is taken
// (a heal finds him hurt, a throw finds a target, a turret or mine finds room) and leaves the belt,
// and nothing logs an error (the guard fails the test on one).
TEST_F(BeltItem, EveryShippedItemIsUsedInAFight) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    std::vector<TestZombie*> crowd;
    for (float x : {-2.0f, 0.0f, 2.0f})
        crowd.push_back(&SpawnZombie({x, 0, 6}, 100000));
    Step();
    const auto items = DataManager::Instance().Items().AllItems(false);
    ASSERT_GE(items.size(), 12u);
    for (const auto& each : items) {
        SCOPED_TRACE(each->id);
        item = each;
        martin.Health = 30;
        martin.CurrentTarget = crowd[1];
        Belt().AddItem(*item, 1);
        Belt().EquipItem(*item, true, 1);
        ASSERT_TRUE(Use(martin));
        EXPECT_EQ(Belt().EquipedItemAmount(*item), 0);
        Run(1.5f);
        // The next item finds Martin's hands free and room in front of him.
        martin.CurrentTarget = nullptr;
        // (A placed prop files itself under its tile.)
        for (std::size_t i = 0; i < app->ActiveScene().RootCount(); ++i)
            if (auto root = app->ActiveScene().Root(i))
                for (const auto& prop : root->GetComponentsInChildren<ActorProp>(true))
                    engine::Destroy(engine::Ref<engine::Object>(&prop->Owner()));
        Step(2);
    }
}

TEST_F(BeltItem, AnItemNamingNoActionIsRefusedAndSaysSo) {
    auto& martin = Ready("medkit");
    GameItem broken = *item;
    broken.itemActions = {"data/actions/no-such-action"};
    item = std::make_shared<GameItem>(broken);
    test::ExpectLoggedError error("which is no action");
    EXPECT_FALSE(Use(martin));
    EXPECT_EQ(error.Count(), 1);
    EXPECT_EQ(martin.Health, 30);
}

}  // namespace
}  // namespace game::player_test

// Worn equipment in a run: every slot but the main weapon puts its effects on Martin at the
// item's level when the stage reads his stats, and an item's stat list shows those effects.
#include "player_fixture.h"

#include "account/inventories/equipment_inventory.h"
#include "account/inventories/talents.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/session/play_session.h"

#include <string>
#include <vector>

namespace game::player_test {
namespace {

class WornEquipment : public PlayerTest {
protected:
    /// Owns and wears the item at that level; Martin reads his stats as a stage start does.
    PlayerController& Wear(const std::vector<std::pair<std::string, int>>& worn) {
        auto& martin = SpawnPlayer("pistol");
        auto& inventory = *GameManager::Session()->Account->EquipmentInventory;
        for (const auto& [tag, level] : worn) {
            const auto item = DataManager::Instance().Equipment().Get(tag);
            EXPECT_TRUE(item) << tag;
            if (!item) continue;
            inventory.AddEquipment(*item, false, level);
            EXPECT_TRUE(inventory.EquipItem(*item, false));
        }
        martin.ReadStats(false, true);
        return martin;
    }
};

TEST_F(WornEquipment, EachSlotButTheWeaponWorksAtItsItemsLevel) {
    auto& bare = SpawnPlayer("pistol");
    bare.ReadStats(false, true);
    const float speed = bare.CurrentStats->speed;
    const int32_t health = bare.MaxHealth();
    const int32_t claws = bare.CurrentStats->directResistances.GetResistance(DamageType::Claw).Percent;

    // Sneakers at level 2: 8% faster, scaled by 1 + 0.05 x 2. Riot armour: 20% off every hit
    // as it is, and 20 more health scaled by its level 0.
    auto& martin = Wear({{"sneakers", 2}, {"riot-armor", 0}});
    EXPECT_FLOAT_EQ(martin.CurrentStats->speed, speed * (0.08f * 1.1f + 1));
    EXPECT_EQ(martin.MaxHealth(), health + 20);
    EXPECT_EQ(martin.CurrentStats->directResistances.GetResistance(DamageType::Claw).Percent, claws + 20);
    EXPECT_EQ(martin.CurrentStats->groundResistances.GetResistance(DamageType::Acid).Percent, 20);

    // Reading again (every stage start) does not pile the effects up.
    martin.ReadStats(false, true);
    EXPECT_EQ(martin.MaxHealth(), health + 20);
}

TEST_F(WornEquipment, TheAccountsRaisedTalentsGoOnMartinAndUnraisedOnesDoNot) {
    auto& martin = SpawnPlayer("pistol");
    martin.ReadStats(false, true);
    const int32_t health = martin.MaxHealth();
    const float damage = martin.CurrentStats->damageMultiplier;

    auto& talents = *GameManager::Session()->Account->Talents;
    ASSERT_TRUE(talents["talent-health"] && talents["talent-damage"]);
    talents["talent-health"]->Upgrade();
    talents["talent-damage"]->DEV_Reset();
    martin.ReadStats(false, true);
    EXPECT_EQ(martin.MaxHealth(), health + 10) << "the run's perks, read next, leave the talents on";
    EXPECT_FLOAT_EQ(martin.CurrentStats->damageMultiplier, damage);

    // Every stage start reads them again without piling them up.
    martin.ReadStats(true, true);
    EXPECT_EQ(martin.MaxHealth(), health + 10);
}

TEST_F(WornEquipment, AnItemsStatListShowsItsEffectsAtItsLevelAndTheNext) {
    SpawnPlayer("pistol");
    const auto boots = DataManager::Instance().Equipment().Get("combat-boots");
    ASSERT_TRUE(boots);
    const auto rows = boots->GatherTraits(3);
    ASSERT_EQ(rows.size(), 2u) << "speed and damage";
    EXPECT_EQ(rows[0]->TooltipTitle(), "Movement speed");
    const auto armour = DataManager::Instance().Equipment().Get("riot-armor");
    ASSERT_TRUE(armour);
    const auto armourRows = armour->GatherTraits(0);
    ASSERT_FALSE(armourRows.empty());
    EXPECT_EQ(armourRows[0]->TooltipTitle(), "Damage reduction");
}

TEST_F(WornEquipment, EveryPieceThatChangesHowMartinFightsTellsWhatItDoes) {
    SpawnPlayer("pistol");
    struct Case {
        const char* item;
        int level;
        const char* label;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"smoke-cloak", 0, "Smoke dash", "New ability",
         "Your ability becomes the Smoke dash for the whole run"},
        {"quake-boots", 0, "2s", "Stun on ability hit", "Every zombie your ability hits suffers Stun for 2s"},
        {"kinetic-vest", 0, "1.5m", "Knockback on impact",
         "Up to 3 zombies within 1.5m of where your shots land suffer Knockback"},
        {"grenadier-bandolier", 0, "25%", "Reload bonus", "25% of your reloads end with a Frag grenade"},
        {"marksman-goggles", 0, "2x", "Empowered shots",
         "The first 3 shots of every magazine deal 2x damage"},
        {"pulse-aura", 0, "14-20<color=#00ff00ff>+1</color>", "Spark pulse",
         "Every 2s while a zombie is in sight, 8 sparks fly out from you for 14-20 Electricity damage each"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const auto item = DataManager::Instance().Equipment().Get(c.item);
        ASSERT_TRUE(item);
        const auto rows = item->GatherTraits(c.level);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->MainLabel(), c.label);
        EXPECT_EQ(rows[0]->TooltipTitle(), c.title);
        EXPECT_EQ(rows[0]->TooltipText(), c.text);
        EXPECT_FALSE(rows[0]->MainIcon().empty());
    }
}

TEST_F(WornEquipment, TheFireAuraSetsNearbyZombiesAlightWhileMartinFights) {
    auto& zombie = SpawnZombie({0, 0, 1.5f}, 100);
    auto& martin = Wear({{"fire-aura", 0}});
    martin.CurrentTarget = &zombie;
    Run(1.6f);
    EXPECT_TRUE(zombie.IsOnFire()) << "the pistol does not burn; the aura's burst does";
}

// The aura shows its reach on the ground round Martin's feet as it starts and again at every
// burst, and the ring fades out within a second of each.
TEST_F(WornEquipment, TheFireAuraFlashesItsReachRoundMartinsFeetAtEachBurst) {
    auto& zombie = SpawnZombie({0, 0, 1.5f}, 1000);
    auto& martin = Wear({{"fire-aura", 0}});
    martin.CurrentTarget = &zombie;
    ASSERT_TRUE(martin.groundMarker) << "the character's template links its ground ring";
    const auto ring = martin.groundMarker.Target().As<engine::Component>();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->Owner().ActiveSelf()) << "shown as the aura starts";
    EXPECT_FLOAT_EQ(ring->Owner().LocalScale().x, 2.5f / 5) << "a ring of scale 1 reaches 5 m";
    Run(1.1f);
    EXPECT_FALSE(ring->Owner().ActiveSelf()) << "faded out";
    Run(0.5f);
    ASSERT_TRUE(ring->Owner().ActiveSelf()) << "the burst at 1.5 s shows it again";
    Run(1.0f);
    EXPECT_FALSE(ring->Owner().ActiveSelf()) << "and it fades again: the marker counts down every time";
}

}  // namespace
}  // namespace game::player_test

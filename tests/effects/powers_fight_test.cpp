// Every perk, talent, powerup and piece of worn equipment the game ships, given to Martin in turn
// in a fight with a few walkers: each one fights through without an error, the weapon, drone and
// worn effects change what they should on the player's side, and each perk that changes a number
// of his changes the one that its card promises.
#include "player/player_fixture.h"
#include "support/log_guard.h"

#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/perks.h"
#include "effects/powerups/grenade_throw.h"
#include "effects/powerups/powerup.h"
#include "effects/spawning/spawn_effects.h"
#include "effects/stats/stat_effects.h"
#include "effects/stats/stats_effect.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_controller.h"
#include "engine/scene/application.h"
#include "flow/session/play_session.h"

#include <functional>

namespace game::player_test {
namespace {

class PowersFight : public PlayerTest {
protected:
    /// Three walkers that come for Martin from a few metres away, weak enough to die.
    void SpawnWalkers() {
        const auto walker = engine::Content::LoadTemplate("templates/actors/zombie_walker");
        for (const glm::vec3 offset :
             {glm::vec3(0, 0, 4), glm::vec3(2.5f, 0, 4.5f), glm::vec3(-2.5f, 0, 5)}) {
            app->HoldCreation();
            auto node = engine::Instantiate(*walker);
            node->SetWorldPosition(start + offset);
            auto zombie = node->GetComponent<ZombieController>();
            zombie->baseStats.maxHealth = 40;
            zombie->targetNoticeRange = 12;
            app->ReleaseCreation();
            walkers.emplace_back(zombie.Get());
        }
    }

    /// The walkers leave and Martin is whole again, with nothing on him, for the next power.
    void Reset(PlayerController& martin) {
        for (const auto& walker : walkers)
            if (walker) engine::Destroy(walker->GetNode());
        walkers.clear();
        if (held) held->Kill();
        held = nullptr;
        martin.ForceClearAllEffects();
        martin.Health = martin.MaxHealth();
        martin.TeleportTo(start);
        Step();
    }

    std::vector<engine::Ref<ZombieController>> walkers;
    std::shared_ptr<Powerup> held;
};

TEST_F(PowersFight, EveryShippedPerkTalentPowerupAndWornPieceFightsThroughWithoutAnError) {
    auto& martin = SpawnPlayer("pistol");
    martin.baseStats.maxHealth = 100000;
    martin.RecalculateStats(true);
    martin.Health = martin.MaxHealth();
    PerkIndex& perks = DataManager::Instance().Perks();
    int fought = 0;
    auto fight = [&](const std::string& name, const std::function<void()>& give) {
        SCOPED_TRACE(name);
        SpawnWalkers();
        give();
        Run(1.5f);
        // The fight really happened: Martin's shots found the walkers.
        bool hurt = false;
        for (const auto& walker : walkers)
            hurt = hurt || !walker || walker->Health < walker->MaxHealth();
        EXPECT_TRUE(hurt);
        ++fought;
        Reset(martin);
    };
    for (const auto* list : {&perks.perks, &perks.upgrades})
        for (const auto& perk : *list) {
            if (perk->actorEffect.empty()) continue;
            fight(perk->uniqueTag, [&] { EXPECT_TRUE(perk->Apply(manager.Get(), nullptr, true, 3)); });
        }
    for (const auto& shipped : PowerupIndex::Instance().powerups)
        fight(shipped->UniqueTag(), [&] {
            auto powerup = shipped->Copy();
            powerup->PickedUpBy(manager.Get(), nullptr, &martin);
            EXPECT_TRUE(powerup->Activate() || shipped->activateOnPickup);
            held = powerup;
        });
    for (const auto slot : {EquipmentSlotType::Head, EquipmentSlotType::Chest, EquipmentSlotType::Feet,
                            EquipmentSlotType::Aura})
        for (const auto& item : DataManager::Instance().Equipment().GetItemsFor(slot))
            if (auto worn = std::dynamic_pointer_cast<PassiveEquipment>(item))
                fight(worn->uniqueTag, [&] { EXPECT_TRUE(worn->Equip(&martin, 3, true)); });
    EXPECT_GT(fought, 50);
}

// The worn pieces whose effect acts by itself in a fight, each on a Martin who holds his fire
// unless the piece needs his shots: the pulse aura's sparks hurt the walkers, the kinetic vest's
// impacts throw them along the ground, and the bandolier throws a grenade when a reload ends.
TEST_F(PowersFight, WornPiecesActInAFightAsTheySay) {
    // The shotgun, whose magazine has to be reloaded.
    auto& martin = SpawnPlayer("shotgun");
    martin.baseStats.maxHealth = 100000;
    martin.RecalculateStats(true);
    const auto holding = [&](const std::string& tag) {
        for (const auto& walker : walkers)
            if (walker)
                for (const auto& effect : walker->ActiveEffects())
                    if (effect && effect->Tag == tag) return true;
        return false;
    };
    const struct {
        const char* piece;
        bool shoots;
        std::function<bool()> done;
    } cases[] = {
        {"pulse-aura", false,
         [&] {
             for (const auto& walker : walkers)
                 if (!walker || walker->Health < walker->MaxHealth()) return true;
             return false;
         }},
        {"kinetic-vest", true, [&] { return holding("status-landslide"); }},
        {"grenadier-bandolier", true,
         [&] { return dynamic_cast<GrenadeThrow*>(martin.CurrentAction.get()) != nullptr; }},
    };
    for (const auto& [piece, shoots, done] : cases) {
        SCOPED_TRACE(piece);
        auto worn =
            std::dynamic_pointer_cast<PassiveEquipment>(DataManager::Instance().Equipment().Get(piece));
        ASSERT_TRUE(worn);
        martin.autoShoot = shoots;
        SpawnWalkers();
        worn->Equip(&martin, 1, true);
        // The bandolier's grenade comes with one reload in four; here with every one.
        for (const auto& effect : martin.ActiveEffects())
            if (auto reload = std::dynamic_pointer_cast<ActionOnReloadEffect>(effect))
                reload->actionActivationChance = 1;
        bool happened = false;
        for (int i = 0; i < 8 * 60 && !happened; ++i) {
            Step();
            happened = done();
        }
        EXPECT_TRUE(happened);
        Reset(martin);
    }
}

TEST_F(PowersFight, EachPerkOfTheCharacterChangesWhatItsCardPromises) {
    auto& martin = SpawnPlayer("pistol");
    martin.baseStats.maxHealth = 100000;
    martin.RecalculateStats(true);
    PlaySession* run = GameManager::Session();
    ASSERT_TRUE(run);
    // A zombie at arm's length that neither moves nor dies, for Martin to shoot and to be bitten by.
    auto& biter = SpawnZombie({0, 0, 1.5f}, 1000000);
    biter.Freeze();
    Step();
    auto bite = [&](int32_t points) {
        return martin.Damage(martin.TargetingCenter, {0, 0, -1}, &biter, &martin, Team::Bad, points, false,
                             DamageType::Claw, DamageSource::Melee, DamageOrigin::Melee, "bite", 0);
    };
    // The share of 400 bites that land on Martin at this share of his health.
    auto landed = [&](float health) {
        int hits = 0;
        for (int i = 0; i < 400; ++i) {
            martin.Health = static_cast<int32_t>(static_cast<float>(martin.MaxHealth()) * health);
            const int32_t before = martin.Health;
            bite(10);
            if (martin.Health < before) ++hits;
        }
        martin.Health = martin.MaxHealth();
        return static_cast<float>(hits) / 400;
    };
    // The share of 100 spits of 10 from the zombie that hurt Martin rather than fly back.
    auto spitsTaken = [&] {
        DamageBlock spit;
        spit.GetDamage(DamageType::Piercing) = DamageStat(DamageType::Piercing, 10, 10);
        ProjectileDescriptor ball;
        ball.bulletID = ProjectileType::Bullet;
        const int32_t before = martin.Health;
        for (int volley = 0; volley < 5; ++volley) {
            for (int i = 0; i < 20; ++i) {
                const glm::vec3 from =
                    biter.TargetingCenter + glm::vec3(0.02f * static_cast<float>(i - 10), 0, 0);
                EXPECT_TRUE(simulator->Fire(&biter, DamageOrigin::NativeProjectile, "spit", ball, spit, false,
                                            from, glm::normalize(martin.TargetingCenter - from) * 12.0f,
                                            glm::vec3(0), 0, false, false, false, 1, nullptr, &martin,
                                            nullptr, 0, nullptr));
            }
            Run(0.4f);
        }
        return static_cast<float>(before - martin.Health) / 1000;
    };
    // How much the figure grows from full health to half health.
    auto growthAtHalfHealth = [&](const std::function<float()>& read) {
        const float full = read();
        martin.Health = martin.MaxHealth() / 2;
        const float half = read();
        martin.Health = martin.MaxHealth();
        return half / full;
    };
    struct Case {
        const char* perk;
        std::function<float()> figure;
        float without, with, tolerance;
    };
    const Case cases[] = {
        {"sidestep_3", [&] { return landed(1); }, 1, 0.76f, 0.06f},
        // Agility dodges by the share of health missing: three quarters of 60% at a quarter left.
        {"slippery_2", [&] { return landed(0.25f); }, 1, 0.55f, 0.07f},
        {"thorns_3",
         [&] {
             const int32_t before = biter.Health;
             bite(20);
             return static_cast<float>(before - biter.Health);
         },
         0, 15, 0.5f},
        {"deflector_2", spitsTaken, 1, 0.7f, 0.1f},
        // Fury and rage grow with the share of health missing: by half of their 100% at half health.
        {"fury_2", [&] { return growthAtHalfHealth([&] { return martin.AttackSpeedScale(); }); }, 1, 1.5f,
         0.01f},
        {"rage_2", [&] { return growthAtHalfHealth([&] { return martin.DamageScale(); }); }, 1, 1.5f, 0.01f},
        // Shots per second that the pistol puts into the zombie while Martin stands still: 60%
        // more, less what the 60 steps a second round off each boosted shot's wait.
        {"hunker_down_3",
         [&] {
             const int before = biter.hits;
             Run(5);
             return static_cast<float>(biter.hits - before) / 5;
         },
         3, 4.3f, 0.35f},
        {"quick_study_2", [&] { return static_cast<float>(run->AwardXP(10, false)); }, 10, 14, 0},
        {"growth_spurt_3",
         [&] {
             martin.Health = 1000;
             run->XP = run->NextLevelXP() - 1;
             run->AwardXP(1, false);
             const float healed = static_cast<float>(martin.Health - 1000);
             martin.Health = martin.MaxHealth();
             return healed;
         },
         0, 30, 0},
        {"haggler_2", [&] { return martin.CurrentStats->softPriceMultiplier; }, 1, 0.7f, 0.001f},
        {"overcharge_2",
         [&] {
             auto grenade = PowerupIndex::Instance().GetPowerup("frag-grenade");
             auto found = manager->PowerupPool->SpawnPowerup(martin.GroundPosition(), grenade, 3);
             EXPECT_TRUE(found && martin.HandlePickup(*found));
             const float uses =
                 martin.CurrentPowerup ? static_cast<float>(martin.CurrentPowerup->UsesRemaining()) : 0;
             martin.KillPowerup();
             return uses;
         },
         3, 5, 0},
        // The storm lasts longer by the powerups' boost.
        {"amplifier_2",
         [&] {
             auto storm = PowerupIndex::Instance().GetPowerup("storm")->Copy();
             storm->PickedUpBy(manager.Get(), nullptr, &martin);
             EXPECT_TRUE(storm->Activate());
             const float lasts = storm->EffectDuration();
             storm->Kill();
             return lasts;
         },
         10, 15, 0.001f},
        {"deadeye_3", [&] { return static_cast<float>(martin.Weapon()->CurrentStats().criticalHitDamage); },
         150, 225, 0},
        {"heavy_rounds_2", [&] { return martin.Weapon()->CurrentStats().pushForce; }, 0, 3, 0.001f},
    };
    ASSERT_TRUE(manager->PowerupPool);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perk);
        ASSERT_TRUE(DataManager::Instance().Perks().GetPerk(c.perk));
        run->ActivePerks.clear();
        martin.ReadPerks(nullptr);
        Step();
        EXPECT_NEAR(c.figure(), c.without, c.tolerance) << "without the perk";
        // As a pick of the perk leaves him: that level alone among his perks.
        run->ActivePerks = {c.perk};
        martin.ReadPerks(nullptr);
        Step();
        EXPECT_NEAR(c.figure(), c.with, c.tolerance) << "with the perk";
    }
    run->ActivePerks.clear();
    martin.ReadPerks(nullptr);
}

TEST_F(PowersFight, AWeaponPerkSpeedsUpOnlyTheWeaponsItNames) {
    auto& martin = SpawnPlayer("pistol");
    const float base = martin.Weapon()->CurrentStats().fireRate;
    auto faster = std::make_shared<WeaponStatsEffect>();
    faster->recoilTime = {ValueModifierFloat::Mode::Multiply, 0.5f};
    martin.ApplyEffect(faster, 0, true, nullptr, glm::vec3(0), 2);
    Step();
    EXPECT_FLOAT_EQ(martin.Weapon()->CurrentStats().fireRate, base * 4);
    martin.ForceClearAllEffects();
    struct Case {
        int32_t classes;
        bool applies;
    };
    const int32_t pistol = static_cast<int32_t>(WeaponClass::Pistol);
    const int32_t shotgun = static_cast<int32_t>(WeaponClass::Shotgun);
    for (const Case c : {Case{pistol | shotgun, true}, Case{shotgun, false}}) {
        faster->filterByClass = true;
        faster->weaponClass = c.classes;
        EXPECT_EQ(faster->IsApplicableTo(martin.Weapon().Get()), c.applies);
    }
    faster->filterByClass = false;
    faster->minWeaponLevel = 5;
    EXPECT_FALSE(faster->IsApplicableTo(martin.Weapon().Get()));
    EXPECT_FALSE(faster->IsApplicableTo(nullptr));
}

TEST_F(PowersFight, ADroneComesUpBesideThePlayerAndAGoneDroneEndsQuietly) {
    auto& martin = SpawnPlayer("pistol");
    auto& zombie = SpawnZombie({0, 0, 8});
    auto drone = std::make_shared<DroneEffect>();
    drone->mortarDroneTemplate = engine::Content::LoadTemplate("templates/props/gun-drone");
    // Put on any actor, the drone still comes up beside the player.
    auto running = std::static_pointer_cast<DroneEffect>(zombie.ApplyEffect(drone));
    Step();
    ASSERT_TRUE(running->Drone());
    EXPECT_LT(glm::distance(running->Drone()->WorldPosition(), martin.GroundPosition()), 3.0f);
    const auto body = running->Drone();
    running->StopEffect();
    Step();
    EXPECT_FALSE(body);
    auto again = std::static_pointer_cast<DroneEffect>(zombie.ApplyEffect(drone));
    Step();
    engine::Destroy(again->Drone());  // shot down, or gone with its stage
    Step();
    EXPECT_NO_THROW(again->StopEffect());
}

}  // namespace
}  // namespace game::player_test

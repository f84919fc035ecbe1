// Every character's ability used in a fight: each does what only it does, the two-cusp back dash
// keeps its count straight, a decoy dies once, and late blasts of an ended ability do nothing.
#include "player/player_fixture.h"

#include "actors/abilities/cone_attacks.h"
#include "actors/abilities/dashes.h"
#include "actors/abilities/spawn_abilities.h"
#include "actors/abilities/taunt_dummy_actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "effects/hits/hit_effects.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/post_volume.h"
#include "flow/level/hazards/shootable_prop.h"
#include "player/props/actor_prop.h"
#include "player/props/gun_turret_prop.h"

#include <functional>

namespace game::player_test {
namespace {

/// A character with its ability, facing +z with zombies in front, behind and at its side.
class AbilityFight : public PlayerTest {
protected:
    // The switch comes before the spawn because SpawnPlayer is told only the weapon; which
    // character appears depends on the manager.
    PlayerController& Character(const std::string& tag) {
        manager->SwitchPlayerCharacter(tag, false);
        auto& player = SpawnPlayer("pistol");
        // With automatic fire off, the hits a test counts come from the ability and not from the
        // pistol.
        player.autoShoot = false;
        player.abilityDirection = {0, 0, 1};
        // glm takes w first, so this is the identity rotation, which faces +z.
        player.SetRotation(glm::quat(1, 0, 0, 0));
        Step();
        return player;
    }

    /// The character's own ability, started as the stick's lift starts it.
    std::shared_ptr<ActorAction> Use(PlayerController& player,
                                     std::shared_ptr<ActorAction> ability = nullptr) {
        // Set again for each use, so that the direction does not depend on what an earlier use or
        // dash left behind.
        player.abilityDirection = {0, 0, 1};
        // Without an ability of its own to run, the call uses the character's. Tests pass a Copy()
        // when they need other settings, and assert the result because a refused action comes back
        // empty.
        return player.PerformAction(ability ? ability : player.Ability(), true, true, false, true, 1);
    }

public:
    using PlayerTest::Count;
};

// What a check looks at after the ability has run. The members are references, so a check has to
// run before the zombies are destroyed; from is where the player stood before the use.
struct Outcome {
    TestZombie& front;
    TestZombie& back;
    TestZombie& side;
    PlayerController& player;
    glm::vec3 from;
};

TEST_F(AbilityFight, EachCharactersAbilityDoesWhatOnlyItDoesInAFight) {
    const struct {
        const char* character;
        // The fixture arrives as a plain AbilityFight&, through which a test body cannot reach
        // protected members. That is why Count is made public above.
        std::function<void(AbilityFight&, const Outcome&)> check;
    } cases[] = {
        {"player_martin",
         [](AbilityFight&, const Outcome& o) {
             EXPECT_GT(o.player.Owner().WorldPosition().z - o.from.z, 1.5f);
         }},
        {"rook",
         [](AbilityFight&, const Outcome& o) {
             EXPECT_GT(o.player.Owner().WorldPosition().z - o.from.z, 1.5f);
             EXPECT_GT(o.front.hits, 0) << "the charge cuts what it passes";
         }},
        {"blade",
         [](AbilityFight&, const Outcome& o) {
             EXPECT_GE(o.front.hits, 2) << "cut in passing, then by the slash where she lands";
         }},
        {"medic",
         [](AbilityFight& fight, const Outcome& o) {
             EXPECT_EQ(fight.Count<TauntDummyActor>(), 0) << "the decoy is gone after its burst";
             EXPECT_GT(o.back.hits + o.side.hits + o.front.hits, 0) << "its burst";
         }},
        {"ranger",
         [](AbilityFight&, const Outcome& o) {
             EXPECT_GE(o.back.hits, 2) << "the volley goes the way she faces, back: two boxes straight on";
             EXPECT_GT(o.player.Owner().WorldPosition().z, o.from.z + 0.5f) << "she slides on facing back";
         }},
        {"lisanga",
         [](AbilityFight&, const Outcome& o) {
             EXPECT_GT(o.front.hits, 0);
             EXPECT_EQ(o.back.hits, 0) << "nothing behind the cone";
         }},
        {"mason",
         [](AbilityFight&, const Outcome& o) {
             EXPECT_GE(o.front.hits, 2) << "each row twice";
             EXPECT_EQ(o.back.hits, 0);
         }},
        {"brute",
         [](AbilityFight&, const Outcome& o) {
             EXPECT_GT(o.front.hits, 0);
             EXPECT_GT(o.back.hits, 0);
             EXPECT_GT(o.side.hits, 0);
         }},
        {"survivor",
         [](AbilityFight& fight, const Outcome& o) {
             // The size and the entry are asserted first, since the next line goes through
             // propsList[0] and would fail on an empty list or a prop already gone.
             ASSERT_EQ(o.player.propsList.size(), 1u);
             ASSERT_TRUE(o.player.propsList[0]);
             EXPECT_TRUE(o.player.propsList[0]->Owner().GetComponent<ShootableProp>());
         }},
        {"tinker",
         [](AbilityFight&, const Outcome& o) {
             ASSERT_EQ(o.player.propsList.size(), 1u);
             ASSERT_TRUE(o.player.propsList[0]);
             EXPECT_TRUE(dynamic_cast<GunTurretProp*>(o.player.propsList[0].Get()));
         }},
    };
    // Each character gets a fresh player and three fresh zombies, so hit counts start from nothing
    // for every case.
    for (const auto& [character, check] : cases) {
        SCOPED_TRACE(character);
        auto& player = Character(character);
        ASSERT_EQ(player.uniqueTag, character);
        ASSERT_TRUE(player.Ability());
        // The one in front is the nearest, and so the character's target.
        auto& front = SpawnZombie({0, 0, 1.8f}, 1000);
        auto& back = SpawnZombie({0, 0, -2.0f}, 1000);
        auto& side = SpawnZombie({2.8f, 0, 0}, 1000);
        Step();
        const glm::vec3 from = player.Owner().WorldPosition();
        ASSERT_TRUE(Use(player));
        // Martin, rook and ranger are judged 0.6 s after the use, when their dash still shows in
        // where they stand. The others are judged after 5.6 s, when delayed blasts, repeated rows
        // and the decoy's burst have all had time to come.
        Run(0.6f);
        const Outcome early{front, back, side, player, from};
        if (std::string(character) == "player_martin" || std::string(character) == "rook" ||
            std::string(character) == "ranger")
            check(*this, early);
        Run(5);
        if (std::string(character) != "player_martin" && std::string(character) != "rook" &&
            std::string(character) != "ranger")
            check(*this, {front, back, side, player, from});
        EXPECT_FALSE(player.IsPerformingAbility);
        // The zombies have to go before the next character comes, or they could be its targets and
        // take its hits. One that has already lost its node is skipped, and the step gives the
        // removal a frame to take effect.
        for (auto* zombie : {&front, &back, &side})
            if (zombie->GetNode()) engine::Destroy(zombie->GetNode());
        Step();
    }
}

// stepAbility counts the cusps of the back dash: 1 after the hop, 0 again after the volley. An
// interruption between the two must not leave the 1 behind, or the next use would begin with the
// volley.
TEST_F(AbilityFight, ABackDashCutOffBetweenItsCuspsLeavesTheNextOneDashingFirst) {
    auto& ranger = Character("ranger");
    auto& behind = SpawnZombie({0, 0, -2.0f}, 1000);
    Step();
    auto first = Use(ranger);
    ASSERT_TRUE(first);
    Run(0.15f);  // past the hop, before the volley
    ASSERT_EQ(ranger.stepAbility, 1);
    first->Interrupt();
    // Waits out the cooldown, so that the second use is not turned down for coming too soon.
    Run(ranger.Ability()->cooldown);
    // The hop has moved her. Back at the start she has the zombie behind her at the distance it
    // was placed for.
    ranger.TeleportTo(start);
    ASSERT_TRUE(Use(ranger));
    Run(0.15f);
    // This also shows that the interrupted first use never fired its volley, since the count runs
    // from the start of the test.
    EXPECT_EQ(behind.hits, 0) << "the hop comes first";
    EXPECT_EQ(ranger.stepAbility, 1);
    Run(0.5f);
    EXPECT_GT(behind.hits, 0) << "then the volley";
    EXPECT_EQ(ranger.stepAbility, 0);
}

// What a character wears can change its ability: the smoke cloak makes blade's dash the hiding
// back dash, and the quake boots stun, for longer than a stun lasts by itself, each zombie that
// the ability's hits land on.
TEST_F(AbilityFight, WornPiecesChangeTheAbilityAndWhatItsHitsDo) {
    auto& blade = Character("blade");
    for (const char* piece : {"smoke-cloak", "quake-boots"}) {
        // The cast gives null both for a missing piece and for equipment that is not passive, so
        // the assert catches either before Equip is called.
        auto worn =
            std::dynamic_pointer_cast<PassiveEquipment>(DataManager::Instance().Equipment().Get(piece));
        ASSERT_TRUE(worn) << piece;
        worn->Equip(&blade, 1, true);
    }
    ASSERT_TRUE(blade.Ability());
    // The ability is read again only after the pieces are on, because the cloak puts another one
    // in place of the character's own.
    EXPECT_EQ(blade.Ability()->Tag, "smoke-dash");
    auto& back = SpawnZombie({0, 0, -2.0f}, 1000);
    Step();
    // Looks for the stun by its tag among the active effects and steps over empty entries in that
    // list.
    const auto stunned = [](const Actor& zombie) {
        for (const auto& effect : zombie.ActiveEffects())
            if (effect && effect->Tag == "status-stun") return true;
        return false;
    };
    ASSERT_TRUE(Use(blade));
    // Counted from the use, the checks fall at 0.15 s (hidden, on the zombies' team), 0.65 s
    // (volley landed, zombie stunned), 1.85 s (still stunned) and 3.85 s (both hiding and stun
    // over).
    Run(0.15f);
    EXPECT_TRUE(blade.InStealth());
    EXPECT_EQ(blade.GetTeam(), Team::Bad);
    Run(0.5f);
    EXPECT_GT(back.hits, 0) << "the volley";
    EXPECT_TRUE(stunned(back));
    Run(1.2f);
    EXPECT_TRUE(stunned(back)) << "the boots' stun outlasts a stun's own time";
    Run(2);
    EXPECT_FALSE(blade.InStealth());
    EXPECT_EQ(blade.GetTeam(), Team::Good);
    EXPECT_FALSE(stunned(back));
}

// The smoke dash greys the picture for as long as the character hides, not only for the hop.
TEST_F(AbilityFight, TheSmokeDashsLookLastsAsLongAsTheHiding) {
    // Builds the two volumes the smoke look works with: a parent that carries the normal picture
    // and a child that starts at weight 0. Only the parent is handed to the manager. While she
    // hides the child's weight is 1, and afterwards it is 0 again with the parent at 1.
    auto& scene = app->ActiveScene();
    auto look = scene.CreateNode("look");
    auto stage = look->AddComponent<engine::PostVolume>();
    auto over = scene.CreateNode("override");
    over->SetParent(look, false);
    auto hidden = over->AddComponent<engine::PostVolume>();
    hidden->weight = 0;
    manager->postProcessComponent = stage;
    auto& blade = Character("blade");
    auto cloak =
        std::dynamic_pointer_cast<PassiveEquipment>(DataManager::Instance().Equipment().Get("smoke-cloak"));
    ASSERT_TRUE(cloak);
    cloak->Equip(&blade, 1, true);
    ASSERT_TRUE(Use(blade));
    Run(1.5f);  // the hop is over, the hiding is not
    ASSERT_TRUE(blade.InStealth());
    EXPECT_FLOAT_EQ(hidden->weight, 1);
    EXPECT_LT(hidden->profile.saturation, 1);
    // This is 4 s after the use, past the end of the hiding, so the grey child volume must have
    // faded out completely.
    Run(2.5f);
    EXPECT_FALSE(blade.InStealth());
    EXPECT_FLOAT_EQ(hidden->weight, 0);
    EXPECT_FLOAT_EQ(stage->weight, 1);
}

// A back dash that hides takes the character over to the zombies' side, dark, for its time; a
// second hiding while hidden starts the time again, and then the character comes back as it was.
// A back dash that does not hide leaves it where it is.
TEST_F(AbilityFight, AHidingBackDashTakesTheCharacterOverToTheZombiesForItsTime) {
    auto& ranger = Character("ranger");
    SpawnZombie({0, 0, 4.0f}, 1000);
    Step();
    // Reads the colour of the first renderer found under the character. A colour of -1 marks a
    // character without renderers; the check below rules that out, so later comparisons are about
    // a real colour.
    const auto tint = [&] {
        const auto renderers = ranger.Owner().GetComponentsInChildren<engine::MeshRenderer>(false);
        return renderers.empty() ? glm::vec4(-1) : renderers.front()->MaterialInstance().GetColor("color");
    };
    ASSERT_NE(tint(), glm::vec4(-1)) << "the character has a body to tint";
    // The settings go on a copy, so the character's own ability stays a plain back dash for the
    // last part of this test. The static cast holds only because ranger's ability is a BackDash.
    auto hiding = std::static_pointer_cast<BackDash>(ranger.Ability()->Copy());
    hiding->Stealth = true;
    hiding->StealthDuration = 1;
    ASSERT_TRUE(Use(ranger, hiding));
    Run(0.15f);
    ASSERT_TRUE(ranger.InStealth());
    EXPECT_EQ(ranger.GetTeam(), Team::Bad);
    EXPECT_EQ(tint(), ranger.stealthMatTintColor);
    Run(0.5f);
    // The second hiding starts at 0.65 s and lasts 1 s, so it ends at about 1.65 s. The first
    // would have been over by 1.15 s at the latest. The checks at 1.45 s and 1.85 s lie on either
    // side of the new end.
    ranger.StealthMode(1, nullptr);
    Run(0.8f);
    EXPECT_EQ(ranger.GetTeam(), Team::Bad) << "the second hiding started the time again";
    Run(0.4f);
    EXPECT_FALSE(ranger.InStealth());
    EXPECT_EQ(ranger.GetTeam(), Team::Good);
    // The colour must return to plain white. If the second hiding had noted the dark tint as the
    // one to go back to, the character would stay dark.
    EXPECT_EQ(tint(), glm::vec4(1));

    Run(ranger.Ability()->cooldown);
    ASSERT_TRUE(Use(ranger));
    Run(0.15f);
    EXPECT_FALSE(ranger.InStealth());
    EXPECT_EQ(ranger.GetTeam(), Team::Good);
}

TEST_F(AbilityFight, ADecoyThatDiesOfOldAgeAndIsThenKilledBurstsOnce) {
    Character("player_martin");
    auto& near = SpawnZombie({0, 0, 3}, 1000);
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/abilities/taunt_dummy"),
                                    start + glm::vec3(0, 0.05f, 2), glm::quat(1, 0, 0, 0));
    auto decoy = node->GetComponent<TauntDummyActor>();
    ASSERT_TRUE(decoy);
    DamageBlock burst;
    burst.Fire() = DamageStat(DamageType::Fire, 10);
    // The reach is 3 and the time 0.1 s, so the decoy has died of age and burst well before the
    // first check at 0.3 s.
    decoy->ArmDummy(burst, 3, 0, 0.1f);
    Run(0.3f);
    // A dead decoy stays in the scene for a while. It has to be there still for the blow below to
    // reach it.
    ASSERT_TRUE(decoy);
    EXPECT_TRUE(decoy->HasDied());
    EXPECT_FALSE(decoy->IsValidTarget);
    EXPECT_EQ(near.hits, 1);
    // 1000 damage would kill a living decoy. On one that is already dead it must not start the
    // death, and with it the burst, a second time.
    decoy->Damage(decoy->TargetingCenter, {0, 0, 1}, nullptr, nullptr, Team::Bad, 1000, false,
                  DamageType::Claw, DamageSource::Melee, DamageOrigin::Melee, "test-claw", 0);
    Run(0.3f);
    EXPECT_EQ(near.hits, 1) << "no second burst";
    Run(1.5f);
    EXPECT_FALSE(decoy) << "removed after its burst";
}

TEST_F(AbilityFight, AnImpactThatLeavesADecoyArmsItAndTheZombiesAroundGoForIt) {
    auto& martin = Character("player_martin");
    auto& near = SpawnZombie({0, 0, 3}, 1000);
    auto impact = std::make_shared<TauntOnImpactEffect>();
    impact->tauntTargetTemplate = engine::Content::LoadTemplate("templates/abilities/taunt_dummy");
    impact->tauntEffect = engine::Content::Load<ActorEffect>("data/effects/status-taunted");
    impact->damage.Fire() = DamageStat(DamageType::Fire, 10);
    impact->damageRadius = 3;
    // With equal bounds the time is exactly 0.5 s, which lets the checks below sit close to either
    // side of it.
    impact->durationMin = impact->durationMax = 0.5f;
    // The impact is inflicted through what ApplyEffect returns, since that is the effect in force
    // on the character.
    auto running = std::static_pointer_cast<TauntOnImpactEffect>(martin.ApplyEffect(impact));
    running->InflictEffect(start + glm::vec3(0, 0.5f, 2));
    Step();
    ASSERT_EQ(Count<TauntDummyActor>(), 1);
    // This plain pointer is used again 0.7 s later, which counts on a decoy staying in place for a
    // moment after its burst.
    Actor* decoy = near.CurrentTarget.Get();
    ASSERT_TRUE(dynamic_cast<TauntDummyActor*>(decoy)) << "the zombie nearby goes for the decoy";
    // The impact is given at a height of 0.5, yet the decoy is set down close to the ground.
    EXPECT_NEAR(decoy->GroundPosition().y, 0.05f, 0.01f);
    Run(0.3f);
    EXPECT_EQ(near.hits, 0);
    Run(0.4f);
    EXPECT_TRUE(static_cast<TauntDummyActor*>(decoy)->HasDied())
        << "its time is the impact's, not the template's";
    EXPECT_EQ(near.hits, 1) << "and it bursts when it is up";
}

TEST_F(AbilityFight, ADecoyWithoutReachOrTimeHidesAtItsFirstUpdateWithoutABurst) {
    Character("player_martin");
    auto& near = SpawnZombie({0, 0, 2.5f}, 1000);
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/abilities/taunt_dummy"),
                                    start + glm::vec3(0, 0.05f, 2), glm::quat(1, 0, 0, 0));
    auto decoy = node->GetComponent<TauntDummyActor>();
    // Empty damage, no reach and a negative time: the decoy counts as expired from the start. It
    // dies, hides its body and stops being a target, but its node remains for the checks.
    decoy->ArmDummy({}, 0, 0, -1);
    Step(2);
    EXPECT_TRUE(decoy->HasDied());
    EXPECT_FALSE(decoy->bodyObj->ActiveSelf());
    EXPECT_FALSE(decoy->IsValidTarget);
    EXPECT_EQ(near.hits, 0);
}

TEST_F(AbilityFight, BlastsThatComeDueAfterTheirAbilityEndedDoNothing) {
    const struct {
        const char* character;
        // When to interrupt, in seconds from the use: late enough for the ability to be under way,
        // early enough for later blasts to be still to come.
        float cutAfter;
    } cases[] = {{"blade", 0.1f}, {"lisanga", 0.24f}, {"mason", 0.3f}};
    for (const auto& [character, cutAfter] : cases) {
        SCOPED_TRACE(character);
        auto& player = Character(character);
        auto copy = std::static_pointer_cast<PlayerAbility>(player.Ability()->Copy());
        copy->DefaultDuration = 3;  // the slash would come 2.3 s after the cusp
        // Lisanga and mason strike forward in rows, so their far zombie stands 4.4 ahead. Blade's
        // far zombie stands to the side, where only the slash could reach it.
        const bool cone = std::string(character) != "blade";
        // Beside the way the blade dash goes, out of reach of the dash but not of the slash.
        auto& far = SpawnZombie(cone ? glm::vec3(0, 0, 4.4f) : glm::vec3(-2.6f, 0, 0), 1000);
        auto& behind = SpawnZombie({0, 0, -2.4f}, 1000);
        auto& near = SpawnZombie({cone ? 0.0f : 3.0f, 0, cone ? 1.0f : 0.0f}, 1000);
        Step();
        auto running = Use(player, copy);
        ASSERT_TRUE(running);
        Run(cutAfter);
        running->Interrupt();
        // A near row may already have struck before the cut, so later hits are compared with this
        // count and not with 0.
        const int nearHits = near.hits;
        // Puts the character back among the zombies. After blade's dash a late slash could
        // otherwise miss them and the test would pass for the wrong reason.
        player.TeleportTo(start);
        // Longer than the 2.3 s the slash would take, so a blast that was not called off would
        // land within it.
        Run(3);
        EXPECT_EQ(far.hits, 0) << "the far rows never came";
        EXPECT_EQ(behind.hits, 0) << "nor the slash";
        if (cone) EXPECT_EQ(near.hits, nearHits) << "nor the repeats";
        for (auto* zombie : {&far, &behind, &near})
            engine::Destroy(zombie->GetNode());
        Step();
    }
}

TEST_F(AbilityFight, AKickChangesItsDamageByTheAbilityStatsRecord) {
    Kick kick;
    kick.damage.Claw() = DamageStat(DamageType::Claw, 10, 20);
    using Mode = Kick::DamageMode;
    // Makes a damage block from (type, min, max) entries; types that are not listed keep what a
    // new block holds.
    auto block = [](std::initializer_list<std::tuple<DamageType, int32_t, int32_t>> entries) {
        DamageBlock made;
        for (const auto& [type, min, max] : entries)
            made.GetDamage(type) = DamageStat(type, min, max);
        return made;
    };
    // The kick deals 10 to 20 claw damage. PercentageChange by 50 makes that 15 to 30.
    // ConversionPercent takes half of the claws, 5 to 10, into a pool and gives all of it to fire,
    // leaving 5 to 10 of each.
    const struct {
        Mode mode;
        DamageBlock stat;
        int32_t clawMin, clawMax, fireMin, fireMax;
    } cases[] = {
        {Mode::DontTouch, block({{DamageType::Claw, 5, 5}}), 10, 20, 0, 0},
        {Mode::Add, block({{DamageType::Claw, 2, 3}}), 12, 23, 0, 0},
        {Mode::Replace, block({{DamageType::Claw, 7, 8}}), 7, 8, 0, 0},
        {Mode::PercentageChange, block({{DamageType::Claw, 50, 50}}), 15, 30, 0, 0},
        {Mode::ConversionPercent, block({{DamageType::Claw, -50, -50}, {DamageType::Fire, 100, 100}}), 5, 10,
         5, 10},
        // Taken from the pools but left with the claws: the fire gets its share all the same.
        {Mode::AdditivePercent, block({{DamageType::Claw, -50, -50}, {DamageType::Fire, 100, 100}}), 10, 20,
         5, 10},
    };
    for (const auto& [mode, stat, clawMin, clawMax, fireMin, fireMax] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        DamageBlock dealt = kick.ModifyDamage(stat, static_cast<int32_t>(mode));
        EXPECT_EQ(dealt.Claw().Min, clawMin);
        EXPECT_EQ(dealt.Claw().Max, clawMax);
        EXPECT_EQ(dealt.Fire().Min, fireMin);
        EXPECT_EQ(dealt.Fire().Max, fireMax);
    }
}

TEST_F(AbilityFight, ASecondBarrelSetsOffTheFirstAndTurretsFollowTheirListAcrossUses) {
    auto& survivor = Character("survivor");
    ASSERT_TRUE(Use(survivor));
    Run(0.6f);
    ASSERT_EQ(survivor.propsList.size(), 1u);
    // The reference turns empty once the barrel is destroyed, so the test can see that it is gone
    // after the list has moved on to the second one.
    const engine::Ref<ActorProp> first = survivor.propsList[0];
    Run(survivor.Ability()->cooldown);
    ASSERT_TRUE(Use(survivor));
    Run(0.6f);
    EXPECT_FALSE(first) << "blown up and gone";
    ASSERT_EQ(survivor.propsList.size(), 1u);
    EXPECT_NE(survivor.propsList[0], first);

    auto& tinker = Character("tinker");
    auto turret = std::static_pointer_cast<SpawnTurret>(tinker.Ability()->Copy());
    const auto sentry = turret->turretPrefabList.at(0);
    const auto drone = engine::Content::LoadTemplate("templates/props/gun-drone");
    turret->turretPrefabList = {sentry, drone, sentry};
    turret->turrretMaxNumber = 5;
    // The count is static and picks the list entry by its remainder. From 2 with three entries,
    // the uses take entries 2, 0 and 1, which are sentry, sentry and drone, and leave the count at
    // 5. Setting it here also drops what other tests left.
    SpawnTurret::turretCount() = 2;  // the count goes on from earlier uses
    std::vector<std::string> placed;
    for (int use = 0; use < 3; ++use) {
        ASSERT_TRUE(Use(tinker, turret));
        Run(0.6f);
        // The newest turret is the last in the list, so its tag tells which template this use
        // picked.
        placed.push_back(tinker.propsList.back()->uniqueTag);
    }
    EXPECT_EQ(placed, (std::vector<std::string>{"sentry-turret", "sentry-turret", "gun-drone"}));
    EXPECT_EQ(SpawnTurret::turretCount(), 5);
}

}  // namespace
}  // namespace game::player_test

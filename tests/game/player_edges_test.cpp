// The fight's edges: the shootable button at the screen's rim, the lob's solved speed, and shots
// of a player who no longer holds a weapon.
#include "player/player_fixture.h"

#include "account/account.h"
#include "engine/gui/canvas.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "ui/dynamic_ui.h"

namespace game::player_test {
namespace {

using PlayerEdges = PlayerTest;

TEST_F(PlayerEdges, TheShootableButtonStaysWhollyInsideTheSafeAreaWhereverItsTargetIs) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    const engine::UiRect safe{{0, 60}, {720, 1160}};
    engine::Screen::SetSafeArea(safe);
    app->HoldCreation();
    auto button = app->ActiveScene().CreateNode("Shootable")->AddComponent<engine::RectTransform>();
    button->sizeDelta = {120, 100};
    auto shootable = app->ActiveScene().CreateNode("Shootable Stick")->AddComponent<ShootableJoystick>();
    shootable->rootElement = button;
    app->ReleaseCreation();
    auto& barrel = SpawnZombie({0, 0, 5});
    martin.SetSecondaryTarget(&barrel);
    ASSERT_TRUE(martin.SecondaryTarget);
    // The camera moves away, so that the target stands beyond each edge of the screen.
    engine::Node& camera = manager->MainCamera->Owner();
    const glm::vec3 above = camera.WorldPosition();
    const struct {
        const char* where;
        glm::vec3 cameraShift;
    } cases[] = {{"off the bottom", {0, 0, 30}},
                 {"off the top", {0, 0, -30}},
                 {"off the left", {30, 0, 0}},
                 {"off the right", {-30, 0, 0}}};
    for (const auto& [where, cameraShift] : cases) {
        SCOPED_TRACE(where);
        camera.SetWorldPosition(above + cameraShift);
        shootable->ForceUpdate();
        const glm::vec2 at = button->anchoredPosition;
        EXPECT_GE(at.x, safe.min.x + 0.55f * 120 - 1e-3f);
        EXPECT_LE(at.x, safe.Max().x - 0.55f * 120 + 1e-3f);
        EXPECT_GE(at.y, safe.min.y + 0.55f * 100 - 1e-3f);
        EXPECT_LE(at.y, safe.Max().y - 0.55f * 100 + 1e-3f);
    }
    camera.SetWorldPosition(above);
    engine::Screen::SetSafeArea(std::nullopt);
}

TEST_F(PlayerEdges, TheShootableButtonComesInWithATargetAndGoesWhenItIsGone) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    app->HoldCreation();
    auto root = app->ActiveScene().CreateNode("Shootable");
    auto button = root->AddComponent<engine::RectTransform>();
    button->sizeDelta = {120, 100};
    root->AddComponent<engine::CanvasGroup>();
    auto visual = root->AddComponent<DynamicUI>();
    auto shootable = app->ActiveScene().CreateNode("Shootable Stick")->AddComponent<ShootableJoystick>();
    shootable->rootElement = button;
    shootable->buttonVisual = visual;
    app->ReleaseCreation();
    // The stick waits for the camera rig, which this scene has none of: it is updated by hand.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            shootable->ForceUpdate();
            Step();
        }
    };
    frames(1);
    EXPECT_FALSE(visual->IsVisible());
    // A prop of no side, which Martin never takes as his main target.
    auto& barrel = SpawnZombie({0, 0, 5});
    barrel.team = Team::Neutral;
    martin.SetSecondaryTarget(&barrel);
    frames(1);
    EXPECT_TRUE(visual->IsShowingOrShown());
    frames(30);
    EXPECT_TRUE(visual->IsShown());
    engine::Destroy(barrel.GetNode());
    frames(2);
    EXPECT_TRUE(visual->IsHiding()) << "it goes as it came, animated";
    frames(30);
    EXPECT_FALSE(visual->IsVisible());
}

TEST_F(PlayerEdges, TheControlsFloatAButtonOverABarrelInReachThatSetsItOff) {
    auto& martin = SpawnPlayer("pistol");
    auto controls = engine::Instantiate(*engine::Content::LoadTemplate("templates/player/controls"));
    auto stick = controls->GetComponent<TouchJoystick>();
    ASSERT_TRUE(stick);
    stick->ForceShow = true;
    auto shootable = controls->GetComponentInChildren<ShootableJoystick>();
    ASSERT_TRUE(shootable && shootable->rootElement && stick->specialButton);
    auto barrelNode = engine::Instantiate(*engine::Content::LoadTemplate("templates/props/toxic_barrel"));
    barrelNode->SetWorldPosition(start + glm::vec3(0, 0, 4));
    auto barrel = barrelNode->GetComponent<Actor>();
    ASSERT_TRUE(barrel);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            shootable->ForceUpdate();
            Step();
        }
    };
    frames(60);
    ASSERT_EQ(martin.SecondaryTarget.Get(), barrel.Get()) << "a barrel in reach is the second target";
    const engine::Ref<engine::Node> button = shootable->rootElement->GetNode();
    EXPECT_TRUE(button->ActiveInHierarchy());
    // The button stands over the barrel on the screen, and Martin leaves the barrel be.
    engine::RebuildLayout();
    const glm::vec2 over = glm::vec2(manager->MainCamera->WorldToScreenPoint(barrel->TargetingCenter));
    const glm::vec2 centre = shootable->rootElement->WorldCenter();
    EXPECT_LT(glm::distance(centre, over), 2.0f);
    EXPECT_EQ(barrel->Health, barrel->MaxHealth());
    // Held down, the button makes the barrel the target, and the stick does not come up.
    // Pressed, the button sets the barrel off at once, goes with it, and lets the stick go.
    engine::Input::FeedPointer(0, engine::PointerPhase::Down, centre);
    frames(2);
    EXPECT_TRUE(!barrel || !barrel->Alive()) << "the barrel bursts";
    EXPECT_FALSE(stick->joystickContainer->GetNode()->ActiveSelf()) << "the stick never came up";
    frames(30);
    EXPECT_FALSE(button->ActiveInHierarchy());
    EXPECT_FALSE(stick->IsDragging()) << "a finger on a button that went is not a finger on the stick";
    engine::Input::FeedPointer(0, engine::PointerPhase::Up, centre);
    // The next touch on the same spot brings the stick up.
    engine::Input::FeedPointer(0, engine::PointerPhase::Down, centre);
    frames(2);
    EXPECT_TRUE(stick->IsDragging());
    EXPECT_TRUE(stick->joystickContainer->GetNode()->ActiveSelf());
    engine::Input::FeedPointer(0, engine::PointerPhase::Up, centre);
    frames(2);
    EXPECT_FALSE(stick->IsDragging());
}

TEST_F(PlayerEdges, ALobLeavesAtTheSpeedItsArcNeedsWhateverTheDistance) {
    for (const float distance : {4.0f, 6.0f, 8.0f}) {
        SCOPED_TRACE(distance);
        auto& martin = SpawnPlayer("grenade");
        auto& zombie = SpawnZombie({0, 0, distance}, 5000);
        const Bullet* lob = nullptr;
        for (int frame = 0; frame < 240 && !lob; ++frame) {
            Step();
            for (const Bullet& bullet : simulator->Slots())
                if (bullet.Alive && bullet.HasGravity && bullet.Target == &zombie) lob = &bullet;
        }
        ASSERT_TRUE(lob);
        // The arc is solved for the weapon's speed across the ground: the lob climbs on top of it.
        const float across = glm::length(glm::vec2(lob->Direction.x, lob->Direction.z));
        EXPECT_NEAR(across, martin.Weapon()->ProjectileSpeed(), 1e-3f);
        EXPECT_GT(lob->Speed, across);
        engine::Destroy(zombie.GetNode());
        Step();
    }
}

TEST_F(PlayerEdges, AShotOfAPlayerWhoHoldsNoWeaponStillFliesAndHurtsButCountsForNoWeapon) {
    auto run = std::make_shared<PlaySession>("realistic-warped", DifficultyScaling::Normal(), 100, false,
                                             1234, Account::MyAccount(), nullptr, false, "");
    GameManager::SetSession(run, false);
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    martin.EquipWeapon(nullptr, 0);
    ASSERT_FALSE(martin.HasWeapon());
    // A plain body counts the hit; a zombie also counts the damage dealt.
    auto& body = SpawnZombie({-2, 0, 5}, 100);
    auto walker = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/zombie_walker"));
    walker->SetWorldPosition(start + glm::vec3(2, 0, 5));
    engine::Ref<Actor> zombie = walker->GetComponent<Actor>();
    zombie->UpdateTiling(true);
    Step();
    DamageBlock damage;
    damage.GetDamage(DamageType::Piercing) = DamageStat(DamageType::Piercing, 10, 11);
    ProjectileDescriptor bullet;
    bullet.bulletID = ProjectileType::Bullet;
    for (const Actor* target : {static_cast<Actor*>(&body), zombie.Get()}) {
        const glm::vec3 from = martin.TargetingCenter;
        const glm::vec3 to = target->TargetingCenter;
        ASSERT_TRUE(simulator->Fire(&martin, DamageOrigin::WeaponDirect, "pistol", bullet, damage, false,
                                    from, glm::normalize(to - from) * 20.0f, glm::vec3(0), 0, false, false,
                                    false, 1, nullptr, nullptr, nullptr, 0, nullptr));
    }
    Run(1);
    EXPECT_EQ(body.hits, 1);
    EXPECT_LT(body.Health, 100);
    EXPECT_LT(zombie->Health, zombie->MaxHealth());
    GameManager::ClearSessionStatic();
}

}  // namespace
}  // namespace game::player_test

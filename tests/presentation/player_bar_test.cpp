// The magazine on Martin's own bar: the rounds left after each shot, and the reload's progress.
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "flow/session/play_session.h"
#include "flow/session/session_weapon.h"
#include "player/player_fixture.h"
#include "presentation/hud/health_bar.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

using PlayerBar = PlayerTest;

TEST_F(PlayerBar, TheMagazineCountsDownWithTheShotsAndFillsWithTheReload) {
    auto& martin = SpawnPlayer("shotgun");
    // The run records the weapon in hand, as it does when he takes one.
    GameManager::Session()->UpdatePickedWeapon(SessionWeapon::Of(*martin.Weapon()));
    auto hud = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/hud"));
    auto pool = hud->Find("Bars")->GetComponent<HealthBarPool>();
    Step();
    // The fixture's crowd gave him a bar of the scene template's own pool: this HUD's takes over.
    if (martin.AttachedHealthBar) martin.AttachedHealthBar->PoolStop();
    auto bar = pool->Attach(martin);
    ASSERT_TRUE(bar);
    const auto weapon = martin.Weapon();
    ASSERT_TRUE(weapon && weapon->HasAmmo());
    const auto rounds = bar->ammoLeft;
    const auto magazine = bar->reloadSlider;
    EXPECT_TRUE(magazine->GetNode()->ActiveSelf());
    EXPECT_EQ(rounds->text, std::to_string(weapon->CurrentMagazineAmmoCount()));
    const int full = weapon->CurrentMagazineAmmoCount();
    EXPECT_FLOAT_EQ(magazine->maxValue, static_cast<float>(full));

    SpawnZombie({0, 0, 4}, 100000);
    for (int frame = 0; frame < 600 && weapon->CurrentMagazineAmmoCount() == full; ++frame)
        Step();
    ASSERT_LT(weapon->CurrentMagazineAmmoCount(), full) << "he fired";
    Step(8);
    if (!weapon->IsReloading()) {
        EXPECT_EQ(rounds->text, std::to_string(weapon->CurrentMagazineAmmoCount()));
        EXPECT_NEAR(magazine->Value(), static_cast<float>(weapon->CurrentMagazineAmmoCount()), 1e-3f);
    }

    for (int frame = 0; frame < 1200 && !weapon->IsReloading(); ++frame)
        Step();
    ASSERT_TRUE(weapon->IsReloading());
    Step(2);
    EXPECT_EQ(rounds->text, "") << "the reload shows instead of the rounds";
    EXPECT_FLOAT_EQ(magazine->maxValue, 1);
    EXPECT_NEAR(magazine->Value(), 1 - weapon->ReloadPhase(), 0.05f);
    for (int frame = 0; frame < 600 && weapon->IsReloading(); ++frame)
        Step();
    Step(8);
    EXPECT_EQ(rounds->text, std::to_string(weapon->CurrentMagazineAmmoCount()));
    EXPECT_FLOAT_EQ(magazine->maxValue, static_cast<float>(full));
}

}  // namespace
}  // namespace game::player_test

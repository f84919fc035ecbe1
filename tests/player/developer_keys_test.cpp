// The developer's keys in a run: they do nothing for a player, and with the stored switch on each
// does its one thing and marks the run as cheated.
#include "account/storage/user_data.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "player_fixture.h"

#include <glm/geometric.hpp>

#include <chrono>

namespace game::player_test {
namespace {

class DeveloperKeys : public PlayerTest {
protected:
    void Press(const char* key) {
        engine::Input::FeedKey(key, true);
        Step();
        engine::Input::FeedKey(key, false);
        Step();
    }
    PlaySession& Run() { return *GameManager::Session(); }
    /// The developer's stored switch, as the home base's settings editor sets it.
    void SwitchOn() {
        UserData::SetBool("cheat.hotkeys", true);
        manager->ReloadSettings();
        // The keys work only at full speed: the arena's first frames count as a game over, whose
        // slow-down a resurrection undoes.
        manager->NotifyResurrection();
        const auto start = std::chrono::steady_clock::now();
        while (engine::Time::Scale() < 1 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            Step();
        ASSERT_GE(engine::Time::Scale(), 1);
    }
};

TEST_F(DeveloperKeys, DoNothingWhileTheSwitchIsOff) {
    SpawnPlayer();
    const int level = Run().Level;
    for (const char* key : {"l", "t", "m", "o"})
        Press(key);
    EXPECT_EQ(Run().Level, level);
    EXPECT_FALSE(Run().IsCheating);
}

TEST_F(DeveloperKeys, LevelUpBoostMoneyAndHealingEachMarkTheRun) {
    PlayerController& martin = SpawnPlayer();
    SwitchOn();
    ASSERT_TRUE(martin.CheatHotkeysEnabled);
    const int level = Run().Level;
    Press("l");
    EXPECT_EQ(Run().Level, level + 1);
    EXPECT_TRUE(Run().IsCheating);
    // The boost climbs level by level as far as a run goes.
    Press("t");
    EXPECT_EQ(Run().Level, PlaySession::MaxRunLevel);

    Wallet& wallet = *Run().Account->Wallet;
    const int32_t dukats = wallet[Currency::Dukat()];
    Press("m");
    EXPECT_EQ(wallet[Currency::Dukat()], dukats + 1000);

    martin.Health = martin.MaxHealth() / 2;
    const int32_t before = martin.Health;
    Press("o");
    EXPECT_GT(martin.HealthWithQueue(), before);  // healed over time, not at once
}

TEST_F(DeveloperKeys, ThePowerupKeyDropsTheNextPowerupOfTheIndexAtThePlayersFeet) {
    PlayerController& martin = SpawnPlayer();
    SwitchOn();
    ASSERT_TRUE(martin.CheatHotkeysEnabled);
    ASSERT_TRUE(manager->PowerupPool);
    const int32_t before = manager->PowerupPool->GetActiveCount();
    Press("p");
    const int32_t first = martin.cheat_powerupID;
    Press("p");
    const auto count = static_cast<int32_t>(PowerupIndex::Instance().powerups.size());
    EXPECT_EQ(martin.cheat_powerupID, (first + 1) % count);  // the next one of the index
    EXPECT_EQ(manager->PowerupPool->GetActiveCount(), before + 2);
    auto pickup = manager->PowerupPool->GetFirstActive();
    ASSERT_TRUE(pickup);
    EXPECT_LT(glm::distance(pickup->Owner().WorldPosition(), martin.Owner().WorldPosition()), 2.5f);
}

}  // namespace
}  // namespace game::player_test

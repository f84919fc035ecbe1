// Rewards fly as bursts of icons from where they were won into the counter that takes them, on
// real time, flashing the counter as each icon lands; dust and flares mark the start, sparkles
// follow the icons, and coins turn through the frames of their sheet.
#include "ui/money/flying_coins.h"
#include "core/currency.h"
#include "core/data/gift_item.h"
#include "engine/content/content.h"
#include "engine/graphics/image.h"
#include "engine/gui/graphic.h"
#include "engine/gui/ui_fixture.h"
#include "engine/scene/time.h"
#include "ui/widgets/confetti.h"
#include "ui/widgets/glow.h"

#include <gtest/gtest.h>

namespace {

using game::CoinLauncher;

struct CoinsFixture : test::UiFixture {
    engine::Ref<CoinLauncher> launcher;
    engine::Ref<game::GlowBlink> gemCounter, ammoCrate;
    glm::vec3 start{};

    CoinsFixture() {
        launcher = engine::Instantiate(*engine::Content::LoadTemplate("ui/coin_launcher"))
                       ->GetComponent<CoinLauncher>();
        auto counter = Box(safe, "gems", {-100, -60}, {80, 80}, {1, 1});
        gemCounter = counter->AddComponent<game::GlowBlink>();
        launcher->gemDestination = counter->GetComponent<engine::RectTransform>();
        launcher->gemBlink = gemCounter;
        auto dukats = Box(safe, "dukats", {100, -60}, {80, 80}, {0, 1});
        launcher->dukatDestination = dukats->GetComponent<engine::RectTransform>();
        start = glm::vec3(Center(Box(safe, "chest", {0, 0}, {80, 80})), 0);
        Step();
    }
    /// Real seconds, whatever the time scale.
    void Seconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
};

TEST(FlyingCoins, ABurstFliesAtMostSixteenIconsAndEachLandingFlashesTheCounter) {
    const struct {
        int gems, icons;
    } cases[] = {{50, 16}, {3, 3}, {0, 0}, {-2, 0}};
    for (const auto& [gems, icons] : cases) {
        CoinsFixture ui;
        // The game stands still; the icons fly on real time.
        engine::Time::SetScale(0);
        CoinLauncher::LaunchGems(ui.start, gems);
        EXPECT_EQ(ui.launcher->gemPool->InFlight(), icons) << gems;
        // A scatter and a slide of a second each: every icon lands within 1.75 s.
        ui.Seconds(1.9);
        EXPECT_EQ(ui.launcher->gemPool->InFlight(), 0) << gems;
        EXPECT_EQ(ui.gemCounter->BlinkCount(), icons) << gems;
        engine::Time::SetScale(1);
    }
}

TEST(FlyingCoins, GiftsFlyByTheirKindAndAmmunitionAlwaysAsTwentyRounds) {
    CoinsFixture ui;
    CoinLauncher::LaunchGift(game::GiftItem(game::GiftItem::Type::Weapon, "shotgun", 1), ui.start);
    CoinLauncher::LaunchGift(game::GiftItem(game::GiftItem::Type::Medals, "", 4), ui.start);
    EXPECT_EQ(ui.launcher->itemPool->InFlight() + ui.launcher->medalPool->InFlight(), 0);
    CoinLauncher::LaunchGift(game::GiftItem(game::GiftItem::Type::Currency, "dukat", 5), ui.start);
    EXPECT_EQ(ui.launcher->dukatPool->InFlight(), 5);
    CoinLauncher::LaunchGift(game::GiftItem(game::GiftItem::Type::Gems, "", 7), ui.start);
    EXPECT_EQ(ui.launcher->gemPool->InFlight(), 7);
    CoinLauncher::Launch(ui.start, game::MoneyAmount(9, game::Currency::ZBD()));
    EXPECT_EQ(ui.launcher->zbdPool->InFlight(), 0);
    // The crate's rounds fly to where the caller says, more than a burst's sixteen.
    CoinLauncher::LaunchAmmo(ui.start, ui.start + glm::vec3(0, 300, 0));
    EXPECT_EQ(ui.launcher->ammoPool->InFlight(), 20);
}

TEST(FlyingCoins, ABurstPuffsDustAndAFlareAndCoinsTurnThroughOneRowOfTheirSheet) {
    CoinsFixture ui;
    auto root = ui.launcher->GetNode();
    auto dust = root->Find("dust")->GetComponent<game::Confetti>();
    auto flares = root->Find("flares")->GetComponent<game::Confetti>();
    engine::Time::SetScale(0);
    CoinLauncher::LaunchDukats(ui.start, 4);
    EXPECT_EQ(dust->Alive(), 10);
    EXPECT_GE(flares->Alive(), 1);
    EXPECT_TRUE(dust->Enabled() && flares->Enabled());

    // A coin in flight shows one frame of its row at a time, the next on every frame, wrapping
    // within the row.
    engine::Ref<game::CoinObject> coin;
    for (int i = 0; i < ui.launcher->dukatPool->Count() && !coin; ++i)
        if (ui.launcher->dukatPool->At(i)->Exploding()) coin = ui.launcher->dukatPool->At(i);
    ASSERT_TRUE(coin);
    ASSERT_TRUE(coin->MyImage && coin->MyImage->texture);
    EXPECT_EQ(coin->MyImage->texture->width, 32 * 64);
    const int row = coin->PickedRow();
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 4);
    for (int frame = 0; frame < 40; ++frame) {
        const engine::UiRect shown = coin->MyImage->uvRect;
        EXPECT_FLOAT_EQ(shown.min.y, row / 4.0f);
        EXPECT_FLOAT_EQ(shown.min.x, (coin->CurrentFrame() % 32) / 32.0f);
        ui.Step();
    }
    // Sparkles follow the icons while they fly; once all have landed the effects fade out.
    ui.Seconds(2.5);
    EXPECT_EQ(ui.launcher->dukatPool->InFlight(), 0);
    EXPECT_EQ(dust->Alive() + flares->Alive(), 0);
    EXPECT_FALSE(dust->Enabled() || flares->Enabled());
    engine::Time::SetScale(1);
}

}  // namespace
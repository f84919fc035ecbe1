// Floating texts: the texts they show, how they fly and fade, and that a paused game does not
// hold them.
#include "presentation/popups/popup_spawner.h"
#include "presentation/popups/popup_label.h"

#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Ref;
constexpr double kFrame = 1.0 / 60;

struct PopupStage {
    engine::Application app;
    Ref<PopupSpawner> spawner;
    Ref<PopupPool> pool;
    PopupStage() {
        auto& scene = app.ActiveScene();
        auto original = scene.CreateNode("label");
        original->SetActive(false);
        original->AddComponent<engine::RectTransform>();
        auto label = original->AddComponent<PopupLabel>();
        label->myLabel = original->AddComponent<engine::UiText>();
        auto node = scene.CreateNode("Popups");
        node->SetActive(false);
        pool = node->AddComponent<PopupPool>();
        pool->templateComponent = label;
        pool->prewarmCount = 4;
        pool->mode = PoolingMode::AlwaysRingBuffer;
        spawner = node->AddComponent<PopupSpawner>();
        spawner->pool = pool;
        node->SetActive(true);
    }
    void Run(double seconds) {
        for (double run = 0; run < seconds - 1e-9; run += kFrame)
            app.Step(kFrame);
    }
};

TEST(PopupSpawner, TakesNumbersFromItsCachesAndBuildsTheOthers) {
    PopupStage stage;
    const struct {
        int amount;
        const char* damage;
        const char* xp;
    } cases[] = {{1, "1", "+1 XP"}, {256, "256", "+256 XP"}, {257, "257", ""}, {0, "0", ""},
                 {-3, "-3", ""},    {300, "300", "+300 XP"}, {305, "305", ""}, {2560, "2560", "+2560 XP"},
                 {3000, "3000", ""}};
    for (const auto& [amount, damage, xp] : cases) {
        stage.spawner->ShowDamage({0, 0, 0}, amount);
        EXPECT_EQ(stage.pool->GetFirstActive()->Text(), damage) << amount;
        stage.pool->GetFirstActive()->SetActive(false);
        EXPECT_EQ(stage.spawner->XPText(amount), xp) << amount;
    }
}

TEST(PopupSpawner, ShowsPickupsWithTheirSigns) {
    PopupStage stage;
    const auto shown = [&](auto show) {
        show();
        auto label = stage.pool->GetFirstActive();
        std::string text = label->Text();
        label->SetActive(false);
        return text;
    };
    EXPECT_EQ(shown([&] { stage.spawner->ShowDukats({}, 12); }), "+12C");
    EXPECT_EQ(shown([&] { stage.spawner->ShowGems({}, 300); }), "+300G");
    EXPECT_EQ(shown([&] { stage.spawner->ShowHeal({}, 25); }), "+25 HP");
    EXPECT_EQ(shown([&] { stage.spawner->ShowCrops({}, 7); }), "+7") << "crops are no health";
    EXPECT_EQ(shown([&] { stage.spawner->ShowCriticalDamage({}, 40); }), "40!");
    EXPECT_EQ(shown([&] { stage.spawner->ShowZBD({}, 5); }), "+5Z");
}

TEST(PopupSpawner, PopupsRiseAndFadeWhileTheGameIsPaused) {
    PopupStage stage;
    stage.spawner->ShowXP({0, 1, 0}, 10);
    auto label = stage.pool->GetFirstActive();
    engine::Time::SetScale(0);
    stage.Run(1);
    EXPECT_GT(label->Origin().y, 1.4f) << "risen by the upward pull";
    EXPECT_NEAR(label->TimeLeft(), 1, 0.05);
    EXPECT_NEAR(label->myLabel->color.w, 1, 0.05) << "fading starts in the last half second";
    stage.Run(0.75);
    EXPECT_NEAR(label->myLabel->color.w, 0.5f, 0.05);
    stage.Run(0.3);
    EXPECT_FALSE(label->Active());
    EXPECT_FALSE(label->myLabel->Enabled());
}

TEST(PopupSpawner, CapsTheScaleAtTen) {
    PopupStage stage;
    stage.pool->templateComponent->scaleCurve = engine::Curve::Constant(5);
    stage.pool->Reinitialize();
    stage.spawner->ShowLevelUp({0, 0, 0});  // a scale multiplier of 3
    stage.Run(kFrame);
    EXPECT_FLOAT_EQ(stage.pool->GetFirstActive()->ShownScale(), 10);
}

TEST(PopupSpawner, CriticalPopupsCycleTheirGradientAndVanishAfterOneAndAHalfSeconds) {
    PopupStage stage;
    stage.spawner->magicalGradients = {
        engine::Gradient({{0, {1, 0, 0}}, {0.5f, {0, 0, 1}}, {1, {1, 0, 0}}}, {{0, 1}, {1, 1}})};
    stage.spawner->ShowCriticalDamage({0, 0, 0}, 99);
    auto label = stage.pool->GetFirstActive();
    std::vector<float> reds;
    for (int i = 0; i < 20; ++i) {
        stage.Run(kFrame);
        reds.push_back(label->myLabel->color.x);
    }
    // Three cycles a second: a third of a second brings red back.
    EXPECT_NE(*std::min_element(reds.begin(), reds.end()), *std::max_element(reds.begin(), reds.end()));
    stage.Run(1.0 - 20 * kFrame);
    EXPECT_NEAR(label->myLabel->color.w, 1, 0.05);
    stage.Run(0.52);
    EXPECT_FALSE(label->Active());
}

}  // namespace
}  // namespace game

// Floating texts: the texts they show, how they fly and fade, and that a paused game does not
// hold them.
#include "presentation/popups/popup_spawner.h"
#include "presentation/popups/popup_label.h"

#include "core/localization/loc_man.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Ref;
// Shows popups through a spawner and reads their texts, lifts, fades and places back from the
// labels of its pool. PopupStage wires the two together and switches them on, which fills the
// pool, so a test that changes the pool's size or its template afterwards calls Reinitialize. The
// pool is a ring that hands out its labels in turn, and labels near each other may stack or merge
// into one sum. Popups run on while the game's time scale is zero.
constexpr double kFrame = 1.0 / 60;

struct PopupStage {
    engine::Application app;
    Ref<PopupSpawner> spawner;
    Ref<PopupPool> pool;
    // The popup node is off while its components are added and wired, and is switched on last, so
    // the pool starts with its template, size and mode in place.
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
        // A ring takes the next label even if it is still showing; with four labels the fifth
        // popup overwrites the first. Tests that show more at once enlarge the pool.
        pool->mode = PoolingMode::AlwaysRingBuffer;
        spawner = node->AddComponent<PopupSpawner>();
        spawner->pool = pool;
        node->SetActive(true);
    }
    /// The texts of the labels showing, in sorted order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (int i = 0; i < pool->Count(); ++i)
            if (auto label = pool->At(i); label && label->Active()) texts.push_back(label->Text());
        // Labels sit in the pool in the order of their slots, so they are sorted to make the
        // comparison independent of it.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    void Run(double seconds) {
        for (double run = 0; run < seconds - 1e-9; run += kFrame)
            app.Step(kFrame);
    }
    /// Shows a popup and gives how far it stands lifted off its place.
    template <typename Show>
    float Lift(Show show) {
        show();
        // Robin is the slot to be used next, so the popup just shown is the one before it; adding
        // Count keeps the index from going negative, as with 0 + 8 - 1 = 7. It needs a show that
        // takes a new label: one that adds to an existing text would leave this reading another
        // popup.
        return pool->At((pool->Robin() + pool->Count() - 1) % pool->Count())->Lift();
    }
};

TEST(PopupSpawner, TakesNumbersFromItsCachesAndBuildsTheOthers) {
    PopupStage stage;
    // Damage is written for any amount, but an XP text is empty where the caches have none: 300
    // and 2560 are found, while 0, 257, 305 and 3000 are not.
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
        // Switched off so that GetFirstActive finds the next case's label and not this one.
        stage.pool->GetFirstActive()->SetActive(false);
        EXPECT_EQ(stage.spawner->XPText(amount), xp) << amount;
    }
}

TEST(PopupSpawner, ShowsPickupsWithTheirSigns) {
    PopupStage stage;
    const auto shown = [&](auto show) {
        show();
        auto label = stage.pool->GetFirstActive();
        // Copied before the label is switched off, so that the next call starts with none showing.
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
    // It started at a height of 1.
    EXPECT_GT(label->Origin().y, 1.4f) << "risen by the upward pull";
    // One second is gone and one is left: an XP text lives for two.
    EXPECT_NEAR(label->TimeLeft(), 1, 0.05);
    EXPECT_NEAR(label->myLabel->color.w, 1, 0.05) << "fading starts in the last half second";
    stage.Run(0.75);
    // A quarter of a second remains of the half second of fading, hence half the alpha.
    EXPECT_NEAR(label->myLabel->color.w, 0.5f, 0.05);
    // Brings the total to 2.05 s, just past the end.
    stage.Run(0.3);
    EXPECT_FALSE(label->Active());
    EXPECT_FALSE(label->myLabel->Enabled());
}

TEST(PopupSpawner, PickupTextsAtOnePlaceStackALineApartUntilTheyGo) {
    PopupStage stage;
    // Seven popups are shown here; with the ring of four, new ones would take over labels whose
    // lines must still be held.
    stage.pool->prewarmCount = 8;
    stage.pool->Reinitialize();
    const glm::vec3 hero{3, 0, 4};
    const float first = stage.Lift([&] { stage.spawner->ShowItemName(hero, "Canned Beans"); });
    // Half a metre aside and one up still counts as the same place.
    const float second =
        stage.Lift([&] { stage.spawner->ShowItemName(hero + glm::vec3(0.5f, 1, 0), "Medkit"); });
    const float third = stage.Lift([&] { stage.spawner->ShowDukats(hero, 15); });
    EXPECT_EQ(first, 0);
    EXPECT_GT(second, first + 30) << "a line above, in canvas units";
    EXPECT_GT(third, second + 30);
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowGems(hero + glm::vec3(5, 0, 0), 3); }), 0)
        << "another place";
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowDamage(hero, 12); }), 0)
        << "hit numbers scatter on their own";
    // The dukats are gone after a second: their line is free again, the names' still held.
    stage.Run(1.1);
    // The names hold the first two lines, so the new text takes the third, at exactly the height
    // the dukats had.
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowHeal(hero, 20); }), third);
    stage.Run(1);
    // Shown 2.1 s ago, the names have gone too, and the first line is free again.
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowHeal(hero, 20); }), 0);
}

// A kill shows the blow's number and the XP it gave at one place: the XP rises a line above the
// numbers still falling there, and right at the place of a kill that showed no number.
TEST(PopupSpawner, TheXPOfAKillRisesClearOfItsHitNumbers) {
    PopupStage stage;
    stage.pool->prewarmCount = 8;
    stage.pool->Reinitialize();
    const glm::vec3 zombie{3, 1, 4};
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowCriticalDamage(zombie, 40); }), 0);
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowDamage(zombie, 12); }), 0) << "numbers keep to their hit";
    // Unlike the damage numbers, the XP text does make way for what stands at its place.
    EXPECT_GT(stage.Lift([&] { stage.spawner->ShowXP(zombie, 10); }), 30);
    // Six metres away there is nothing to clear, so it starts at its own point.
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowXP(zombie + glm::vec3(6, 0, 0), 10); }), 0);
    // Two kills side by side, three metres apart across the screen, would write over each other.
    EXPECT_GT(stage.Lift([&] { stage.spawner->ShowXP(zombie + glm::vec3(9, 0, 0), 5); }), 30);
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowXP(zombie + glm::vec3(6, 0, 3), 5); }), 0)
        << "a row nearer";
    // Once the numbers are gone, the next kill's XP starts at its place again.
    stage.Run(2.1);
    // The texts shown before have run out, so none of them holds a line here.
    EXPECT_EQ(stage.Lift([&] { stage.spawner->ShowXP(zombie, 10); }), 0);
}

// A blast through a crowd: the kills at one place at once show one XP text that counts up; a kill
// elsewhere, or one that comes later, shows its own.
TEST(PopupSpawner, KillsAtOnePlaceAtOnceShowTheirXPAsOneSum) {
    PopupStage stage;
    stage.pool->prewarmCount = 8;
    stage.pool->Reinitialize();
    const glm::vec3 crowd{3, 1, 4};
    stage.spawner->ShowXP(crowd, 50);
    // A short gap, to show that the kills need not fall in the same frame to be summed.
    stage.Run(0.1);
    // About 1.4 m away, which is still the same place; with the next kill the text reads 50 + 50 +
    // 50 = 150.
    stage.spawner->ShowXP(crowd + glm::vec3(1, 0, 1), 50);
    stage.spawner->ShowXP(crowd, 50);
    EXPECT_EQ(stage.Shown(), std::vector<std::string>{"+150 XP"});
    stage.spawner->ShowXP(crowd + glm::vec3(3, 0, 0), 50);
    // The order is that of strings, not of numbers: "+150 XP" comes before "+50 XP" because 1
    // sorts before 5.
    EXPECT_EQ(stage.Shown(), (std::vector<std::string>{"+150 XP", "+50 XP"})) << "a kill three metres on";
    stage.Run(0.5);
    stage.spawner->ShowXP(crowd, 7);
    EXPECT_EQ(stage.Shown(), (std::vector<std::string>{"+150 XP", "+50 XP", "+7 XP"}))
        << "a kill half a second on";
}

// Coins picked up one after another show one sum that counts up, apart from the gems and from
// coins picked up later; two levels gained at once show one level-up, over the character's bar.
TEST(PopupSpawner, PickupsInARowShowOneSumAndLevelsGainedAtOnceOneText) {
    PopupStage stage;
    stage.pool->prewarmCount = 8;
    stage.pool->Reinitialize();
    const glm::vec3 hero{3, 1, 4};
    // Five coins 0.05 s apart, each joining the sum while it is still fresh.
    for (int coin = 0; coin < 5; ++coin) {
        stage.spawner->ShowDukats(hero, 1);
        stage.Run(0.05);
    }
    // The gems start a sum of their own at the same place: 2 + 3 = 5, untouched by the coins.
    stage.spawner->ShowGems(hero, 2);
    stage.spawner->ShowGems(hero, 3);
    EXPECT_EQ(stage.Shown(), (std::vector<std::string>{"+5C", "+5G"}));
    // The coins' text is still showing at this point, so a new text beside it means that the sum
    // is closed, not that it has gone.
    stage.Run(0.3);
    stage.spawner->ShowDukats(hero, 1);
    EXPECT_EQ(stage.Shown(), (std::vector<std::string>{"+1C", "+5C", "+5G"})) << "a coin half a second on";
    stage.Run(1.1);
    EXPECT_EQ(stage.Shown(), std::vector<std::string>{});

    const float raised = stage.Lift([&] { stage.spawner->ShowLevelUp(hero); });
    EXPECT_GT(raised, 100) << "over the character's health bar";
    stage.Run(0.2);
    stage.spawner->ShowLevelUp(hero);
    EXPECT_EQ(stage.Shown().size(), 1u) << "one text for two levels";
    // The second level starts the time afresh: without that, 1.3 of the 1.5 s would be left.
    EXPECT_NEAR(stage.pool->GetFirstActive()->TimeLeft(), 1.5f, 0.01f) << "popping again";
}

TEST(PopupSpawner, CapsTheScaleAtTen) {
    PopupStage stage;
    // 5 times the level-up's multiplier of 3 would be 15, so the cap has to act.
    stage.pool->templateComponent->scaleCurve = engine::Curve::Constant(5);
    // The labels already in the pool were copied from the template with its former curve, so they
    // are made anew.
    stage.pool->Reinitialize();
    stage.spawner->ShowLevelUp({0, 0, 0});  // a scale multiplier of 3
    stage.Run(kFrame);
    EXPECT_FLOAT_EQ(stage.pool->GetFirstActive()->ShownScale(), 10);
}

TEST(PopupSpawner, CriticalPopupsCycleTheirGradientAndVanishAfterOneAndAHalfSeconds) {
    PopupStage stage;
    // Red to blue and back to red, so that the cycle closes without a jump; the alpha stays at 1
    // and leaves the fading to the popup.
    stage.spawner->magicalGradients = {
        engine::Gradient({{0, {1, 0, 0}}, {0.5f, {0, 0, 1}}, {1, {1, 0, 0}}}, {{0, 1}, {1, 1}})};
    stage.spawner->ShowCriticalDamage({0, 0, 0}, 99);
    auto label = stage.pool->GetFirstActive();
    std::vector<float> reds;
    // Twenty frames are a third of a second, one whole cycle, so both the reddest and the least
    // red moment are among the samples.
    for (int i = 0; i < 20; ++i) {
        stage.Run(kFrame);
        reds.push_back(label->myLabel->color.x);
    }
    // Three cycles a second: a third of a second brings red back.
    EXPECT_NE(*std::min_element(reds.begin(), reds.end()), *std::max_element(reds.begin(), reds.end()));
    // Completes the first second. Half a second is left, so the fade is just about to begin.
    stage.Run(1.0 - 20 * kFrame);
    EXPECT_NEAR(label->myLabel->color.w, 1, 0.05);
    // 32 more frames end at 1.53 s, past the life of 1.5 s.
    stage.Run(0.52);
    EXPECT_FALSE(label->Active());
}

TEST(PopupSpawner, AWordNearAnEdgeStaysWholeOnTheScreenWhileANumberStaysOnItsPoint) {
    PopupStage stage;
    // The word comes from the localized texts, which must be loaded before the first level-up is
    // shown.
    LocMan::CreateFromContent();
    // The content's curve: at its widest the banner is 3.75 times its size.
    stage.pool->templateComponent->scaleCurve = engine::Curve::Constant(1.25f);
    stage.pool->Reinitialize();
    engine::Input::SetScreenSize(720, 1280);
    const engine::UiRect safe{{0, 60}, {720, 1160}};
    engine::Screen::SetSafeArea(safe);
    auto camera = stage.app.ActiveScene().CreateNode("Camera");
    // The camera stands 10 up and 7 back and looks straight at the origin, so the middle case
    // lands near the centre of the screen.
    camera->SetLocalPose({0, 10, -7}, glm::quatLookAtLH(glm::normalize(glm::vec3(0, -10, 7)), {0, 1, 0}));
    stage.spawner->projectionCamera = camera->AddComponent<engine::Camera>();
    // Takes the anchored position as the text's centre and adds half its size at the scale shown,
    // so the large banner is measured as it appears and not by its unscaled box.
    const auto inside = [&](const PopupLabel& label) {
        const auto rect = label.Owner().GetComponent<engine::RectTransform>();
        const glm::vec2 half = 0.5f * label.myLabel->PreferredSize(rect->sizeDelta.x) * label.ShownScale();
        const glm::vec2 at = rect->anchoredPosition;
        return at.x - half.x >= safe.min.x && at.x + half.x <= safe.Max().x && at.y - half.y >= safe.min.y &&
               at.y + half.y <= safe.Max().y;
    };
    const struct {
        const char* where;
        glm::vec3 point;
        bool fits;
    } cases[] = {{"near the left", {-2.2f, 1, 0}, false},
                 {"off the right", {4.2f, 1, 0}, false},
                 {"near the top", {0, 1, 11}, false},
                 {"in the middle", {0, 1, 0}, true}};
    for (const auto& [where, point, fits] : cases) {
        SCOPED_TRACE(where);
        stage.spawner->ShowLevelUp(point);
        auto word = stage.pool->GetFirstActive();
        ASSERT_EQ(word->Text(), "LEVEL UP!");
        stage.Run(0.2);
        EXPECT_TRUE(inside(*word));
        const glm::vec2 at = word->Owner().GetComponent<engine::RectTransform>()->anchoredPosition;
        // Where the word would stand if nothing moved it: its point projected to the screen,
        // raised by its lift.
        const glm::vec2 own = glm::vec2(stage.spawner->projectionCamera->WorldToScreenPoint(word->Origin())) +
                              glm::vec2(0, word->Lift());
        // Checked both ways: a word that fits must be within one unit of its own place, and one
        // that does not must have been moved by at least that much.
        EXPECT_EQ(glm::distance(at, own) < 1, fits) << "a word that fits stays where it is raised to";
        // Otherwise the next level-up could find this text still showing, and GetFirstActive could
        // return the old label.
        word->SetActive(false);
    }
    stage.spawner->ShowDamage({-2.4f, 1, 0}, 12);
    auto number = stage.pool->GetFirstActive();
    stage.Run(kFrame);
    const glm::vec3 screen = stage.spawner->projectionCamera->WorldToScreenPoint(number->Origin());
    // Close to the left edge, yet the number keeps its projected x, so that it still marks the
    // spot that was hit.
    EXPECT_NEAR(number->Owner().GetComponent<engine::RectTransform>()->anchoredPosition.x, screen.x, 1);
    // The safe area is static and would outlast this stage, so it is given back for the tests that
    // follow.
    engine::Screen::SetSafeArea(std::nullopt);
}

}  // namespace
}  // namespace game

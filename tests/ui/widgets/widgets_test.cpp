// The game's buttons, bars, glows and interface sounds.
#include "account/wallet.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/haptics.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_fixture.h"
#include "services/analytics.h"
#include "ui/widgets/enhanced_button.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/glow.h"
#include "ui/widgets/ui_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace game;

// Holds the parts of a fill bar made by MakeBar, so that a test can set values on the widget and
// read the widths, label and colours it produces.
struct Bar {
    engine::Ref<FillBar> bar;
    engine::Ref<engine::RectTransform> main, shadow;
    engine::Ref<engine::UiText> label;
};

// Builds a bar 400 wide, so a part's width should be 400 * (value - min) / (max - min): 10 in a
// range of 0 to 100 is 40. The node stays inactive until every field is set, so the bar wakes with
// its parts in place.
Bar MakeBar(test::UiFixture& ui, float min, float max, float value) {
    Bar made;
    auto node = ui.Box(ui.safe, "bar", {0, 0}, {400, 40});
    node->SetActive(false);
    const auto part = [&](const char* name) {
        auto child = engine::MakeBox(node, name);
        auto rect = child->GetComponent<engine::RectTransform>();
        // Both anchors meet at the left edge, so sizeDelta.x is the part's whole width and it
        // grows to the right.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0.5f};
        rect->sizeDelta = {0, 40};
        child->AddComponent<engine::UiImage>();
        return rect;
    };
    // Made before the main bar, since later siblings draw over earlier ones and the shadow belongs
    // underneath.
    made.shadow = part("shadow");
    made.main = part("main");
    made.label = engine::MakeLabel(node, "label", "", 22);
    made.bar = node->AddComponent<FillBar>();
    made.bar->mainBar = made.main;
    made.bar->shadowBar = made.shadow;
    made.bar->label = made.label;
    made.bar->min = min;
    made.bar->max = max;
    made.bar->value = value;
    made.bar->increaseMainFlashColor = {1, 1, 1, 1};
    engine::RebuildLayout();
    node->SetActive(true);
    return made;
}

TEST(FillBar, TheMainBarJumpsWhileTheShadowTrailsAndARiseFlashes) {
    test::UiFixture ui;
    auto bar = MakeBar(ui, 0, 100, 10);
    ui.Step(2);
    EXPECT_FLOAT_EQ(bar.main->sizeDelta.x, 40);
    bar.bar->value = 20;
    ui.Step();
    EXPECT_FLOAT_EQ(bar.main->sizeDelta.x, 80);
    EXPECT_EQ(bar.label->text, "20/100");
    EXPECT_LT(bar.shadow->sizeDelta.x, 80);
    EXPECT_GT(bar.main->GetNode()->GetComponent<engine::UiImage>()->color.x, 0.5f);
    // With the step above this makes 14, and the shadow still trails; the next one, a quarter of a
    // second after the rise, brings it level.
    ui.Step(13);
    EXPECT_LT(bar.bar->ShadowValue(), 20);
    ui.Step(1);
    EXPECT_FLOAT_EQ(bar.bar->ShadowValue(), 20);
    // A new range snaps the shadow at once.
    bar.bar->max = 200;
    bar.bar->value = 40;
    ui.Step();
    EXPECT_FLOAT_EQ(bar.bar->ShadowValue(), 40);
    // 40 of 200 is the same share as 20 of 100, so the width stays at 80. Only the shadow's value
    // above shows that it snapped.
    EXPECT_FLOAT_EQ(bar.shadow->sizeDelta.x, 80);
}

TEST(FillBar, ARiseFlashesBackToTheBarsThemedColour) {
    // The HUD's health bar takes its green from the theme after the bar woke.
    test::UiFixture ui;
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("ui/hud/health_bar"), ui.safe);
    auto bar = node->GetComponent<FillBar>();
    auto fill = node->Find("fill")->GetComponent<engine::UiImage>();
    ui.Step(2);
    const glm::vec4 green = fill->color;
    // The flash could not be told from the resting colour if the fill were white to begin with.
    ASSERT_NE(green, glm::vec4(1)) << "the theme colours the fill";
    bar->value = 50;
    // Lets the first change play out, so that the rise to 80 starts from a settled bar. The 90
    // steps after it give its flash time to fade completely, as the colour is compared exactly.
    ui.Step(30);
    bar->value = 80;
    ui.Step(90);
    EXPECT_EQ(fill->color, green);
}

TEST(FillBar, TheLabelRoundsHalvesToEvenAndAnEmptyRangeShowsEmptyBars) {
    test::UiFixture ui;
    auto bar = MakeBar(ui, 0, 10, 2.5f);
    bar.bar->suffix = " hp";
    bar.bar->ForceUpdate();
    // 2.5 lies halfway and goes to the even 2; rounding halves up would show 3.
    EXPECT_EQ(bar.label->text, "2/10 hp");
    // With min equal to max the share would be zero divided by zero, so the bar has to treat this
    // range as empty.
    auto empty = MakeBar(ui, 5, 5, 5);
    ui.Step(20);
    EXPECT_FLOAT_EQ(empty.main->sizeDelta.x, 0);
    EXPECT_FLOAT_EQ(empty.shadow->sizeDelta.x, 0);
}

// A button with the children it is drawn from, its content resting at y = 5. Reports are kept in
// shared state, so they are cleared before the test begins, and one step lets the button settle.
struct ButtonFixture : test::UiFixture {
    engine::Ref<EnhancedButton> button;
    engine::Ref<engine::RectTransform> content;
    ButtonFixture() {
        auto node = Box(safe, "Buy", {0, 0}, {200, 100});
        node->SetActive(false);
        node->AddComponent<engine::UiImage>();
        engine::MakeBox(node, "lip");
        engine::MakeBox(node, "shadow");
        content = engine::MakeBox(node, "content")->GetComponent<engine::RectTransform>();
        content->anchoredPosition = {0, 5};
        button = node->AddComponent<EnhancedButton>();
        button->targetGraphic = node->GetComponent<engine::UiImage>();
        node->SetActive(true);
        AnalyticsManager::Clear();
        Step();
    }
};

TEST(EnhancedButton, AClickSoundsTicksAndReportsOnlyWhileInteractable) {
    ButtonFixture ui;
    ui.button->AnalyticsTag = "Shop";
    // The play count runs on across tests, so only the difference from here is compared.
    const int ticks = engine::Haptics::PlayCount();
    ui.Tap(ui.button->GetNode());
    EXPECT_EQ(engine::Haptics::PlayCount(), ticks + 1);
    ASSERT_EQ(AnalyticsManager::RecentReports().size(), 1u);
    // The report joins the tag and the node's name with a colon, and the colon stays when the tag
    // is empty.
    EXPECT_EQ(AnalyticsManager::RecentReports()[0]["button"], "Shop:Buy");
    ui.button->AnalyticsTag.clear();
    EXPECT_EQ(ui.button->ClickEventText(), ":Buy");
    ui.button->interactable = false;
    ui.button->Refresh();
    ui.Tap(ui.button->GetNode());
    EXPECT_EQ(engine::Haptics::PlayCount(), ticks + 1);
    EXPECT_EQ(AnalyticsManager::RecentReports().size(), 1u);
}

TEST(EnhancedButton, ItsContentSinksWhilePressedAndNeverCreepsOnRefreshes) {
    ButtonFixture ui;
    EXPECT_EQ(ui.content->anchoredPosition, glm::vec2(0, 5));
    ui.button->SetSticky(true);
    const glm::vec2 point = test::UiFixture::Center(ui.button->GetNode());
    engine::Input::FeedPointer(0, engine::PointerPhase::Down, point);
    ui.Step();
    EXPECT_TRUE(ui.button->IsPressed());
    // Pressing lowers the content by 6.6 from its rest at 5, to -1.6. A refresh that took this
    // sunk place for the rest place would sink it again, to -8.2.
    EXPECT_NEAR(ui.content->anchoredPosition.y, 5 - 6.6f, 1e-4);
    // Refreshes while it is held or stuck keep the rest place it had.
    ui.button->Stick();
    ui.button->SetSticky(true, true);
    engine::Input::FeedPointer(0, engine::PointerPhase::Up, point);
    ui.Step();
    EXPECT_FALSE(ui.button->IsPressed());
    // Lifting the finger ends the press but not the stuck state, which alone now keeps the content
    // down.
    EXPECT_TRUE(ui.button->stuck);
    EXPECT_NEAR(ui.content->anchoredPosition.y, 5 - 6.6f, 1e-4);
    ui.button->Unstick();
    EXPECT_EQ(ui.content->anchoredPosition, glm::vec2(0, 5));
}

TEST(UISounds, ABusyRingDropsTheSoundAndTheSearchStartsAfterTheLastSource) {
    test::UiFixture ui;
    auto& sounds = UISounds::Instance();
    ASSERT_EQ(sounds.Sources().size(), 8u);
    auto first = UISounds::Play(sounds.sndClick);
    auto second = UISounds::Play(sounds.sndClick);
    EXPECT_NE(first, second);
    // Two clicks and six errors take all eight sources. No step runs in between, so none has
    // finished, and the next click finds no free source and comes back empty.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(UISounds::Play(sounds.sndError));
    EXPECT_FALSE(UISounds::Play(sounds.sndClick));
    EXPECT_FALSE(UISounds::Play(nullptr));
}

TEST(UISounds, SpendingMoneySoundsThroughTheInterface) {
    test::UiFixture ui;
    // Has to come before the payment: the test never plays the sound itself, so it depends on the
    // hooks joining the wallet to the interface's sounds.
    game::InstallInterfaceHooks();
    auto& sounds = UISounds::Instance();
    const auto playing = [&](const engine::AudioClip& clip) {
        return std::count_if(sounds.Sources().begin(), sounds.Sources().end(),
                             [&](const auto& source) { return source->IsPlaying(clip); });
    };
    game::Wallet wallet;
    wallet.AddAmount(game::Currency::Dukat(), 10);
    ASSERT_TRUE(wallet.PayAmount(game::Currency::Dukat(), 4));
    EXPECT_EQ(playing(*sounds.sndSpentMoney), 1);
}

TEST(GlowBlink, ABlinkWhileFadingJumpsBackToFull) {
    test::UiFixture ui;
    auto node = ui.Box(ui.safe, "glow", {0, 0}, {100, 100});
    auto image = node->AddComponent<engine::UiImage>();
    auto glow = node->AddComponent<GlowBlink>();
    EXPECT_FALSE(glow->Enabled());
    glow->Blink();
    ui.Step(20);
    const float faded = image->color.w;
    // Both bounds matter: the fade must be under way but not over, or the second blink would not
    // interrupt anything.
    EXPECT_LT(faded, 0.8f);
    EXPECT_GT(faded, 0);
    glow->Blink();
    ui.Step();
    EXPECT_GT(image->color.w, faded);
    // A second and a half outlasts the fade, after which the glow switches off both itself and its
    // image.
    ui.Step(90);
    EXPECT_FALSE(glow->Enabled());
    EXPECT_FALSE(image->Enabled());
}

}  // namespace

// Fitting the interface to the screen: the safe area with a banner, the canvas's scaling by the
// screen's shape, the layout sentinel and its listeners, patterns kept square and drifting, and
// a camera frame's texture size.
#include "ui/layout/layout_helpers.h"

#include "engine/content/content.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/ui_fixture.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "services/outside_services.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CanvasPlatform, MatchesTheWidthUpTo916AndTheHeightOnWiderScreens) {
    test::UiFixture ui;
    auto node = engine::MakeBox(ui.safe, "scaled");
    auto scaler = node->AddComponent<engine::CanvasScaler>();
    node->AddComponent<CanvasPlatform>();
    // The scale matching follows width divided by height, with 9/16 = 0.5625 as the limit. 1080 x
    // 1920 sits exactly on it and still matches the width, 1080 x 2340 gives 0.46, and 1536 x 2048
    // gives 0.75 and matches the height.
    const struct {
        int width, height;
        float match;
    } screens[] = {{1080, 1920, 0}, {1080, 2340, 0}, {1536, 2048, 1}, {720, 1280, 0}};
    // One scaler goes through all the sizes, so the last row also checks that the match returns
    // from 1 to 0 after a wide screen.
    for (const auto& screen : screens) {
        engine::Input::SetScreenSize(screen.width, screen.height);
        // The new size is picked up during a frame, so a step has to come between setting it and
        // reading the match.
        ui.Step();
        EXPECT_EQ(scaler->matchWidthOrHeight, screen.match) << screen.width << " x " << screen.height;
    }
}

// The interface's own canvases follow the screen's shape too: on a wide screen they fit its height.
TEST(CanvasPlatform, TheInterfacesCanvasesMatchTheHeightOfAWideScreen) {
    test::UiFixture ui;
    for (const char* path : {"ui/tooltips", "ui/dialogs/dialog_manager", "ui/tutorial_cutout"}) {
        SCOPED_TRACE(path);
        auto root = engine::Instantiate(*engine::Content::LoadTemplate(path));
        auto scaler = root->GetComponent<engine::CanvasScaler>();
        ASSERT_TRUE(scaler);
        // Starting from a tall screen makes the 1 expected below a real change and not a value the
        // template already carried.
        engine::Input::SetScreenSize(1080, 1920);
        ui.Step();
        EXPECT_EQ(scaler->matchWidthOrHeight, 0);
        engine::Input::SetScreenSize(1536, 2048);
        ui.Step();
        EXPECT_EQ(scaler->matchWidthOrHeight, 1);
        // Each root is removed and a frame run before the next template is made, so their canvases
        // do not pile up.
        engine::Destroy(root);
        ui.Step();
    }
    // The screen size is shared by the whole program and would otherwise carry over into later
    // tests.
    engine::Input::SetScreenSize(720, 1280);
}

// Stands in for the ad service with a fixed banner height, so the fractions expected below can be
// worked out by hand.
class Banner : public IInterstitialAds {
public:
    float BannerHeight() const override { return 150; }
};

TEST(SafeAreaContainer, AnActiveBannerRaisesThePanelsFoot) {
    test::UiFixture ui;
    // The containers share static results such as the safe rectangle and the current canvas. They
    // are cleared before and after, so no other test's values are seen here or left behind.
    SafeAreaContainer::ResetStatics();
    OutsideServices::Current().interstitials = std::make_shared<Banner>();
    engine::Input::SetScreenSize(1080, 2400);
    // The safe area leaves out the top 100 of 2400 pixels and reaches down to the screen's foot,
    // so a raised foot can only come from the banner.
    engine::Screen::SetSafeArea(engine::UiRect{{0, 0}, {1080, 2300}});
    ui.Step();
    auto panel = engine::MakeBox(ui.canvas, "panel");
    auto container = panel->AddComponent<SafeAreaContainer>();
    EXPECT_TRUE(SafeAreaContainer::SafeAreaCalculated());
    // A service that can show banners is not enough: the foot stays at 0 until the container is
    // told that a banner is active.
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->anchorMin, glm::vec2(0, 0));
    container->SetBannerActive(true);
    // The flag and the fitting are separate calls here, and the anchors are read after the second.
    container->SetSafeArea();
    const auto box = panel->GetComponent<engine::RectTransform>();
    // The foot is the banner's share of the screen's height, 150 / 2400 = 0.0625. The top stays at
    // 2300 / 2400, untouched by the banner.
    EXPECT_FLOAT_EQ(box->anchorMin.y, 0.0625f);
    EXPECT_FLOAT_EQ(box->anchorMax.y, 2300.0f / 2400.0f);
    EXPECT_EQ(SafeAreaContainer::SafeRectMin(), glm::vec2(0, 150));
    EXPECT_EQ(SafeAreaContainer::CurrentCanvas(), ui.canvas->GetComponent<engine::Canvas>());

    // A background below the panel reaches past it to the screen's edges.
    auto back = engine::MakeBox(panel, "back");
    back->AddComponent<ExpandOverSafeArea>();
    // World corners are read from a finished layout, so it is rebuilt after the box is added.
    engine::RebuildLayout();
    const auto corners = back->GetComponent<engine::RectTransform>()->WorldCorners();
    // The panel itself runs from 150 to 2300, so a child that only filled it would fail both
    // checks. Corner 0 is the lower left and corner 2 the upper right.
    EXPECT_LE(corners[0].y, 0);
    EXPECT_GE(corners[2].y, 2400);
    engine::Screen::SetSafeArea(std::nullopt);
    OutsideServices::Current().interstitials = std::make_shared<IInterstitialAds>();
    SafeAreaContainer::ResetStatics();
}

TEST(BannerAdAreaController, AShownBannerKeepsEveryContainerAboveItsStripUntilHidden) {
    test::UiFixture ui;
    SafeAreaContainer::ResetStatics();
    OutsideServices::Current().interstitials = std::make_shared<Banner>();
    engine::Input::SetScreenSize(1080, 2400);
    ui.Step();
    auto top = engine::MakeBox(ui.canvas, "top")->AddComponent<SafeAreaContainer>();
    auto hidden = engine::MakeBox(ui.canvas, "hidden");
    // Switched off before its container is added, this panel has not woken when the banner
    // appears. It has to learn of the banner from shared state when it is activated.
    hidden->SetActive(false);
    hidden->AddComponent<SafeAreaContainer>();
    auto strip = engine::MakeBox(ui.canvas, "banner");
    auto area = strip->AddComponent<BannerAdAreaController>();
    // The height is known before any banner is shown, so a layout can reserve the space early.
    EXPECT_EQ(BannerAdAreaController::BannerAdAreaHeight(), 150);
    area->ShowBannerAd();
    // A panel shown later keeps above the banner too.
    hidden->SetActive(true);
    for (const auto& panel : {top->GetNode(), hidden}) {
        const auto box = panel->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(box->anchorMin.y, 0.0625f) << panel->name;
    }
    // The strip is the banner's height in canvas units along the screen's foot.
    engine::RebuildLayout();
    const auto corners = strip->GetComponent<engine::RectTransform>()->WorldCorners();
    // Corners 0 and 1 are the lower and upper left, so the strip runs from the screen's foot up to
    // 150 pixels.
    EXPECT_NEAR(corners[0].y, 0, 1e-3f);
    EXPECT_NEAR(corners[1].y, 150, 1e-2f);
    area->HideBannerAd();
    // Hiding clears the flag on the container as well as moving its foot, so a later fitting does
    // not raise it again.
    EXPECT_FALSE(top->BannerActive());
    EXPECT_FLOAT_EQ(top->GetNode()->GetComponent<engine::RectTransform>()->anchorMin.y, 0);
    OutsideServices::Current().interstitials = std::make_shared<IInterstitialAds>();
    SafeAreaContainer::ResetStatics();
}

TEST(Patterns, KeepTheirTilesSquareAsTheBoxChangesAndDriftOnRealTime) {
    test::UiFixture ui;
    auto node = ui.Box(ui.safe, "backdrop", {0, 0}, {400, 100});
    auto image = node->AddComponent<engine::UiImage>();
    image->pattern.icon = "skull";
    node->AddComponent<PatternAspectRatioSetter>();
    auto slider = node->AddComponent<PatternSlider>();
    slider->Speed = {0.6f, -0.6f};
    ui.Step();
    // The aspect is the box's height over its width, 100 / 400 = 0.25, and 300 / 200 = 1.5 after
    // the resize. It is renewed in a step, not when the size is set.
    EXPECT_FLOAT_EQ(image->pattern.aspect, 0.25f);
    node->GetComponent<engine::RectTransform>()->sizeDelta = {200, 300};
    ui.Step();
    EXPECT_FLOAT_EQ(image->pattern.aspect, 1.5f);
    // The game stands still and the pattern drifts on, wrapping past a whole tile either way.
    engine::Time::SetScale(0);
    ui.Step(120);
    // The two steps above count too, making 122 frames: 0.6 x 122 / 60 = 1.22 tiles, which wraps
    // to 0.22. The other axis runs to -1.22 and wraps to -0.22, keeping its sign.
    EXPECT_NEAR(slider->Position().x, 0.6f * 122 / 60 - 1, 1e-3f);
    EXPECT_NEAR(slider->Position().y, -(0.6f * 122 / 60 - 1), 1e-3f);
    EXPECT_EQ(image->pattern.offset, slider->Position());
    // The time scale is global, so it goes back to 1 for the tests that follow.
    engine::Time::SetScale(1);
}

/// Counts what it hears.
class Hearing : public engine::Component, public ILayoutListener {
public:
    void NotifyLayoutChange() override { ++heard; }
    int heard = 0;
};

TEST(LayoutSentinel, NotifiesEachListenerOnceOnRegisteringAndOnEveryChangeOfSize) {
    test::UiFixture ui;
    auto frame = ui.Box(ui.safe, "frame", {0, 0}, {400, 300});
    auto sentinel = frame->AddComponent<LayoutSentinel>();
    // The sentinel takes in its first size before anyone registers, so the count below comes from
    // registering alone.
    ui.Step();
    auto hearing = engine::MakeBox(frame, "hearing")->AddComponent<Hearing>();
    sentinel->Register(*hearing);
    // Registering again is ignored: no second call now, and just one call for each later change of
    // size.
    sentinel->Register(*hearing);
    EXPECT_EQ(hearing->heard, 1);

    auto scaled = engine::MakeBox(frame, "scaled");
    // Both boxes are switched off while their fields are set, because waking is when they find the
    // sentinel above them and fit themselves for the first time.
    scaled->SetActive(false);
    auto scaler = scaled->AddComponent<LayoutScaler>();
    scaler->ReferenceWidth = 200;
    scaler->ClampScale = true;
    auto stretched = engine::MakeBox(frame, "stretched");
    stretched->GetComponent<engine::RectTransform>()->Stretch();
    stretched->SetActive(false);
    auto clamp = stretched->AddComponent<ClampedStretch>();
    clamp->LimitMaxWidth = true;
    clamp->MaxWidth = 500;
    scaled->SetActive(true);
    stretched->SetActive(true);
    // The scale is the frame's width over the reference width, 400 / 200 = 2, and it is in place
    // without a step.
    EXPECT_FLOAT_EQ(scaled->LocalScale().x, 2);

    // At 700 wide the plain ratio would be 3.5, which the clamp holds at 2, and the stretched box
    // stops at its limit of 500.
    frame->GetComponent<engine::RectTransform>()->sizeDelta = {700, 300};
    ui.Step();
    EXPECT_EQ(hearing->heard, 2);
    EXPECT_FLOAT_EQ(scaled->LocalScale().x, 2) << "clamped at its largest scale";
    EXPECT_FLOAT_EQ(stretched->GetComponent<engine::RectTransform>()->Size().x, 500);
    ui.Step();
    EXPECT_EQ(hearing->heard, 2) << "an unchanged size tells nobody";
    // Narrower again, the box stretches with it again.
    frame->GetComponent<engine::RectTransform>()->sizeDelta = {300, 300};
    ui.Step();
    // 300 is under the limit of 500, so the box fills the frame again, and the scale becomes 300 /
    // 200 = 1.5. Neither limit sticks once it has been reached.
    EXPECT_FLOAT_EQ(stretched->GetComponent<engine::RectTransform>()->Size().x, 300);
    EXPECT_FLOAT_EQ(scaled->LocalScale().x, 1.5f);

    // A listener without a sentinel says so and stays silent.
    test::ExpectLoggedError lonely("LayoutScaler doesn't have a WidthSentinel parent!");
    engine::MakeBox(ui.safe, "lonely")->AddComponent<LayoutScaler>();
    EXPECT_EQ(lonely.Count(), 1);
}

TEST(CameraFrame, RendersAtItsSizeOnScreenUpTo2048ASideAndNotBelowAPixel) {
    // The longer side is brought down to 2048 and the other follows in proportion: 1000 x 3000
    // gives 1000 x 2048 / 3000 = 682.67, cut to 682. Smaller sizes just lose their fraction, and a
    // side of zero or less gives no texture at all.
    const struct {
        glm::vec2 onScreen;
        std::optional<glm::ivec2> texture;
    } cases[] = {{{3000, 1500}, glm::ivec2(2048, 1024)},
                 {{1000, 3000}, glm::ivec2(682, 2048)},
                 {{320.5f, 240.5f}, glm::ivec2(320, 240)},
                 {{320, 0}, std::nullopt},
                 {{0, 320}, std::nullopt},
                 {{320, -40}, std::nullopt}};
    for (const auto& entry : cases)
        EXPECT_EQ(CameraFrameTextureSize(entry.onScreen), entry.texture)
            << entry.onScreen.x << " x " << entry.onScreen.y;
}

}  // namespace
}  // namespace game

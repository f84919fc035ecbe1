// The general banner: its queue, the cut of a newer announcement and its timing on real time.
#include "presentation/hud/announcer.h"
#include "presentation/hud/banner_announcers.h"

#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "ui/tooltips/tooltips.h"

#include "presentation/hud_fixture.h"
#include "presentation/presentation_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Ref;
// Drives the announcer through real frames of 1/60 s and checks what is on screen, how long it
// stays and what waits in the queue. The first tests build the announcer by hand on a small stage.
// Those on the HUD fixture copy its template instead, because they need the manager's picker
// flags. Announcements go in through Show, frames are stepped, and the tests then read InProgress,
// Queued, Current and the visible parts. The last test stands apart and checks a text format
// without any scene.
constexpr double kFrame = 1.0 / 60;

struct AnnouncerStage {
    engine::Application app;
    Ref<Announcer> announcer;
    AnnouncerStage() {
        auto node = app.ActiveScene().CreateNode("Announcer");
        // The node stays inactive until its references are filled, so the announcer is first
        // activated with its labels and band in place.
        node->SetActive(false);
        node->AddComponent<engine::RectTransform>();
        announcer = node->AddComponent<Announcer>();
        auto band = node->AddChild("band");
        band->AddComponent<engine::RectTransform>();
        announcer->backgroundImage = band->AddComponent<engine::UiImage>();
        announcer->backgroundTransform = band->GetComponent<engine::RectTransform>();
        auto lines = node->AddChild("lines");
        announcer->labelContainer = lines->AddComponent<engine::RectTransform>();
        // The resting place of the lines. The drift test further down starts its sum from this x
        // of 10.
        announcer->labelContainer->anchoredPosition = {10, 300};
        announcer->labelGroup = lines->AddComponent<engine::CanvasGroup>();
        const auto line = [&](const char* name) {
            auto child = lines->AddChild(name);
            child->AddComponent<engine::RectTransform>();
            return child->AddComponent<engine::UiText>();
        };
        announcer->upperLabel = line("upper");
        announcer->mainLabel_TMP = line("main");
        announcer->lowerLabel = line("lower");
        node->SetActive(true);
        test::Drive(app, {announcer});
    }
    /// Seconds until the announcer is idle with an empty queue.
    double UntilIdle() {
        // The first frame is stepped but not counted, so the result is one frame short, which the
        // callers' tolerances absorb. The limit of 30 s turns a banner that never ends into a
        // failed comparison instead of an endless loop.
        double run = 0;
        app.Step(kFrame);
        while ((announcer->InProgress() || announcer->Queued() > 0) && run < 30) {
            app.Step(kFrame);
            run += kFrame;
        }
        return run;
    }
    void Run(double seconds) {
        // The margin of 1e-9 absorbs the rounding error of adding 1/60 again and again. Without it
        // a sum that lands just under the target would step one frame too many.
        for (double run = 0; run < seconds - 1e-9; run += kFrame)
            app.Step(kFrame);
    }
};

TEST(Announcer, HoldsTheBubblesBackUntilItsBannerHasGone) {
    AnnouncerStage stage;
    stage.app.Step(kFrame);
    EXPECT_FALSE(TooltipManager::BubblesHeld());
    stage.announcer->Show("STAGE 2/5", "GRAVEYARD", "Go!", 0.5f);
    stage.Run(0.2);
    EXPECT_TRUE(TooltipManager::BubblesHeld()) << "a lesson's bubble waits while the banner slides in";
    stage.UntilIdle();
    stage.app.Step(kFrame);
    EXPECT_FALSE(TooltipManager::BubblesHeld()) << "and shows once the banner is gone";
}

TEST(Announcer, SlidesInHoldsAndSlidesOutWhileTheGameIsPaused) {
    const struct {
        float timeout;
        double seconds;
    } cases[] = {{2, 3}, {0, 1}};
    // A banner takes its timeout plus 1 s: 0.5 s to slide in and 0.5 s to slide out. A timeout of
    // 2 therefore lasts 3 s, and 0 still shows both slides. With the time scale at 0, a banner on
    // game time would never finish.
    for (const auto& [timeout, seconds] : cases) {
        AnnouncerStage stage;
        engine::Time::SetScale(0);
        stage.announcer->Show("STAGE 1", "GRAVEYARD", "", timeout);
        EXPECT_NEAR(stage.UntilIdle(), seconds, 0.1) << timeout;
        EXPECT_FALSE(stage.announcer->labelContainer->Owner().ActiveSelf());
        EXPECT_FALSE(stage.announcer->backgroundImage->Enabled());
    }
}

TEST(Announcer, ANewerAnnouncementCutsTheHoldShortButTwoAtOnceBothPlayInFull) {
    AnnouncerStage stage;
    stage.announcer->Show("BOSS", "", "", 2);
    // After 0.8 s the banner has slid in (0.5 s) and held for 0.3 s, so the next Show arrives
    // during the hold and drops the 1.7 s that were left of it.
    stage.Run(0.8);
    EXPECT_EQ(stage.announcer->mainLabel_TMP->text, "BOSS");
    stage.announcer->Show("INJECTION USED", "", "", 2);
    // The boss's banner slides out at once (0.5 s), then the new one plays in full (3 s).
    EXPECT_NEAR(stage.UntilIdle(), 0.5 + 3, 0.15);

    // Both are queued before a frame runs, so neither cuts the other: 0.5 + 1 + 0.5 = 2 s each, 4
    // s together.
    stage.announcer->Show("ONE", "", "", 1);
    stage.announcer->Show("TWO", "", "", 1);
    EXPECT_NEAR(stage.UntilIdle(), 2 * 2, 0.2);
}

TEST(Announcer, DarkensTheBandAndBringsTheLinesIn) {
    AnnouncerStage stage;
    stage.announcer->Show("STAGE 2", "", "", 2);
    stage.Run(1);
    EXPECT_NEAR(stage.announcer->backgroundImage->color.w, 0.65f, 0.01f);
    EXPECT_EQ(stage.announcer->labelGroup->alpha, 1);
    // One second in, the slide is over and 0.5 s of the 2 s hold has passed. The lines began the
    // hold 20 left of their resting x and drift 60 over its length: 10 - 20 + 15 = 5.
    EXPECT_NEAR(stage.announcer->labelContainer->anchoredPosition.x, 10 - 20 + 60 * 0.5f / 2, 1.5f);
}

using AnnouncerInARun = test::HudTest;

TEST_F(AnnouncerInARun, APickerHidesTheBannerWhichGoesOnWhereItWasOnceThePickerCloses) {
    Run();
    Step();
    auto announcer = Copy("templates/presentation/announcer")->GetComponent<Announcer>();
    Step();
    const auto shown = [&] {
        return announcer->backgroundImage->Enabled() || announcer->labelContainer->Owner().ActiveSelf();
    };
    announcer->Show("FINAL STAGE", "", "", 0.5f);
    // 40 frames are about 0.67 s, past the slide in and inside the 0.5 s hold, so the picker
    // interrupts a banner in full view.
    Step(40);
    ASSERT_TRUE(shown());
    // The level-up choice opens over the banner: it must not show through the picker's shade.
    manager->IsInPerkPicker = true;
    announcer->Show("BOSS", "", "", 0.5f);
    // 300 frames are 5 s, longer than both banners together (1.5 s each). Finding the first still
    // current and the second still queued shows that the picker stops the announcer's clock as
    // well as hiding it.
    Step(300);
    EXPECT_FALSE(shown());
    EXPECT_EQ(announcer->Current().Main, "FINAL STAGE");
    EXPECT_EQ(announcer->Queued(), 1u) << "nothing starts while the picker is up";
    manager->IsInPerkPicker = false;
    Step(2);
    EXPECT_TRUE(shown()) << "the banner comes back where it was";
    // The cut first banner slides out (0.5 s), then the boss's plays in full (1.5 s).
    double run = 0;
    while ((announcer->InProgress() || announcer->Queued() > 0) && run < 10) {
        Step();
        run += kFrame;
    }
    EXPECT_NEAR(run, 0.5 + 1.5, 0.2);
    // Current still names the last banner played after the announcer has gone idle.
    EXPECT_EQ(announcer->Current().Main, "BOSS");

    manager->IsInWeaponPicker = true;
    announcer->Show("INJECTION USED", "", "", 0.5f);
    // Two seconds would use up a whole 1.5 s banner. That it shows after the weapon choice closes
    // means its time did not run in the meantime.
    Step(120);
    EXPECT_FALSE(shown()) << "the weapon choice holds it back as well";
    manager->IsInWeaponPicker = false;
    Step(2);
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(EventAnnouncer, WritesExperienceInThousandsAndMillions) {
    const struct {
        int64_t xp;
        const char* text;
    } cases[] = {{1000, "+1000 XP"}, {1001, "+1.0k XP"}, {2500000, "+2.5M XP"}, {1000001, "+1.0M XP"}};
    // The short form starts above 1000, not at it: 1000 is written out, while 1001 / 1000 = 1.001
    // becomes "+1.0k" with one decimal.
    for (const auto& [xp, text] : cases)
        EXPECT_EQ(EventAnnouncer::XPText(xp), text) << xp;
}

}  // namespace
}  // namespace game

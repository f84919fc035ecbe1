/*
 * Feeds the frame meter made-up frame times and stage times, so its results do not depend on the
 * machine. The meter averages the latest five frames and judges the start of a stage by what it
 * measured between one and three seconds. The last test first sets the application's frame pacing,
 * because the meter calls a rate slow relative to that target.
 */
#include "flow/startup/fps_meter.h"

#include "account/storage/user_data.h"
#include "flow/flow_fixture.h"
#include "flow/startup/frame_pacing.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(FPSMeter, NoRateDuringTheFirstFramesThenTheMeanOfTheBuffer) {
    FPSMeter meter;
    // One frame short of a full buffer: the rate stays 0, and 0 must not count as slow.
    for (int i = 0; i < 4; ++i)
        meter.Measure(1.0f / 60, 0);
    EXPECT_EQ(meter.FPS(), 0);
    EXPECT_FALSE(meter.IsSlow());
    meter.Measure(1.0f / 60, 0);
    EXPECT_EQ(meter.FPS(), 60);
    EXPECT_FALSE(meter.IsSlow());
    // Five new frames push out the old ones. If any frame at 60 were still in the mean, the rate
    // would be above 50.
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 50, 0);
    EXPECT_EQ(meter.FPS(), 50);
    EXPECT_TRUE(meter.IsSlow());
}

TEST(FPSMeter, ASlowStartBetweenOneAndThreeSecondsIsASlowTrend) {
    FPSMeter meter;
    // Fills the buffer before the judged window opens, so the ten measurements inside it already
    // have a rate of 40.
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 40, 0.5f);
    for (int i = 0; i < 10; ++i)
        meter.Measure(1.0f / 40, 1.5f);
    EXPECT_FALSE(meter.IsSlowTrend());
    // The verdict falls after three seconds; until then the trend reads as not slow, however low
    // the rate.
    meter.Measure(1.0f / 40, 3.1f);
    EXPECT_TRUE(meter.IsSlowTrend());
    FPSMeter fast;
    for (int i = 0; i < 10; ++i)
        fast.Measure(1.0f / 60, 2);
    fast.Measure(1.0f / 60, 3.1f);
    EXPECT_FALSE(fast.IsSlowTrend());
}

TEST(FPSMeter, AStartWithNoMeasurementBetweenOneAndThreeSecondsIsNoSlowTrend) {
    // A halting start: a few long frames leap past the window in which the start is judged.
    FPSMeter meter;
    // No stage time lies between 1 and 3, and three frames do not fill the buffer, so there is
    // nothing to judge by.
    for (const float stageTime : {0.2f, 0.9f, 3.4f})
        meter.Measure(1.0f / 2, stageTime);
    EXPECT_EQ(meter.FPS(), 0) << "not measured yet";
    EXPECT_FALSE(meter.IsSlowTrend());
}

class FramePacingTest : public test::FlowTest {};

TEST_F(FramePacingTest, HalfRateHalvesTheScreensRateAndTheMeterMeasuresAgainstIt) {
    struct Case {
        int refresh;
        bool halfRate;
        int target, syncCount;
    };
    // Half of 59 is cut to 29. A refresh rate of 0 is treated as 60. Half rate waits for two
    // screen refreshes per frame instead of one.
    const Case cases[] = {{60, false, 60, 1}, {60, true, 30, 2}, {59, true, 29, 2}, {0, false, 60, 1}};
    for (const Case& each : cases) {
        app->SetScreenRefreshRate(each.refresh);
        UserData::SetBool("settings.gfx.halfRate", each.halfRate);
        ApplyFramePacing();
        EXPECT_EQ(app->Pacing().targetFrameRate, each.target)
            << each.refresh << " Hz, half " << each.halfRate;
        EXPECT_EQ(app->Pacing().vSyncCount, each.syncCount) << each.refresh << " Hz, half " << each.halfRate;
    }
    // At half of 60 a frame rate of 28 is not slow, 27 is.
    app->SetScreenRefreshRate(60);
    UserData::SetBool("settings.gfx.halfRate", true);
    ApplyFramePacing();
    FPSMeter meter;
    // Five frames fill the buffer, so each verdict rests on one frame rate alone.
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 28, 0);
    EXPECT_FALSE(meter.IsSlow());
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 27, 0);
    EXPECT_TRUE(meter.IsSlow());
}

}  // namespace
}  // namespace game

#include "flow/startup/fps_meter.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(FPSMeter, NoRateDuringTheFirstFramesThenTheMeanOfTheBuffer) {
    FPSMeter meter;
    for (int i = 0; i < 4; ++i)
        meter.Measure(1.0f / 60, 0);
    EXPECT_EQ(meter.FPS(), 0);
    EXPECT_FALSE(meter.IsSlow());
    meter.Measure(1.0f / 60, 0);
    EXPECT_EQ(meter.FPS(), 60);
    EXPECT_FALSE(meter.IsSlow());
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 50, 0);
    EXPECT_EQ(meter.FPS(), 50);
    EXPECT_TRUE(meter.IsSlow());
}

TEST(FPSMeter, ASlowStartBetweenOneAndThreeSecondsIsASlowTrend) {
    FPSMeter meter;
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 40, 0.5f);
    for (int i = 0; i < 10; ++i)
        meter.Measure(1.0f / 40, 1.5f);
    EXPECT_FALSE(meter.IsSlowTrend());
    meter.Measure(1.0f / 40, 3.1f);
    EXPECT_TRUE(meter.IsSlowTrend());
    FPSMeter fast;
    for (int i = 0; i < 10; ++i)
        fast.Measure(1.0f / 60, 2);
    fast.Measure(1.0f / 60, 3.1f);
    EXPECT_FALSE(fast.IsSlowTrend());
}

TEST(FPSMeter, AHalfRateTargetIsSlowBelowTwentyEight) {
    int saved = FPSMeter::TargetFrameRate;
    FPSMeter::TargetFrameRate = 30;
    FPSMeter meter;
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 28, 0);
    EXPECT_FALSE(meter.IsSlow());
    for (int i = 0; i < 5; ++i)
        meter.Measure(1.0f / 27, 0);
    EXPECT_TRUE(meter.IsSlow());
    FPSMeter::TargetFrameRate = saved;
}

}  // namespace
}  // namespace game

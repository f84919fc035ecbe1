// Runs the tests with the log watched: an error that a test did not expect fails it.
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests draw offscreen and mix into nothing, whatever display the shell has.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new test::LogGuard);
    return RUN_ALL_TESTS();
}

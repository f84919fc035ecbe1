// Runs the tests with the log watched: an error that a test did not expect fails it.
#include "support/log_guard.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new test::LogGuard);
    return RUN_ALL_TESTS();
}

#pragma once
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace test {

/// Fails a test in which an error was logged that the test did not expect. A test that provokes
/// an error on purpose says so with an `ExpectLoggedError` in its scope.
class LogGuard : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;
};

/// While it lives, logged errors that contain `text` are allowed and counted.
class ExpectLoggedError {
public:
    explicit ExpectLoggedError(std::string text);
    ~ExpectLoggedError();
    ExpectLoggedError(const ExpectLoggedError&) = delete;
    ExpectLoggedError& operator=(const ExpectLoggedError&) = delete;
    /// How many errors matched so far.
    int Count() const;

private:
    std::string text;
};

/// Every line logged at warning or error level since the test began.
std::vector<std::string> LoggedLines();

}  // namespace test

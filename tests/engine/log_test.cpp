#include "engine/base/log.h"
#include "support/log_guard.h"

TEST(Log, ListenersSeeLinesInOrder) {
    std::vector<std::string> seen;
    const int id =
        engine::Log::AddListener([&](engine::LogLevel, std::string_view line) { seen.emplace_back(line); });
    engine::LogWarning("first {}", 1);
    engine::LogWarning("second");
    engine::Log::RemoveListener(id);
    engine::LogWarning("third");
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second"}));
}

TEST(Log, AnExpectedErrorIsCounted) {
    test::ExpectLoggedError expected("[TEST]");
    engine::LogError("[TEST] planned failure");
    EXPECT_EQ(expected.Count(), 1);
}

#include "engine/base/log.h"
#include "support/log_guard.h"

TEST(Log, ListenersSeeLinesInOrder) {
    std::vector<std::string> seen;
    auto listening =
        engine::Log::Listen([&](engine::LogLevel, std::string_view line) { seen.emplace_back(line); });
    engine::LogWarning("first {}", 1);
    engine::LogWarning("second");
    listening.Stop();
    engine::LogWarning("third");
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second"}));
}

TEST(Log, AListenerEndsWithItsScopeEvenWhenTheScopeThrows) {
    auto heard = std::make_shared<int>(0);
    const auto listen = [&] {
        const auto listening = engine::Log::Listen([heard](engine::LogLevel, std::string_view) { ++*heard; });
        engine::LogWarning("inside");
        throw std::runtime_error("the test failed half-way");
    };
    EXPECT_THROW(listen(), std::runtime_error);
    engine::LogWarning("after");
    EXPECT_EQ(*heard, 1);
}

TEST(Log, AnExpectedErrorIsCounted) {
    test::ExpectLoggedError expected("[TEST]");
    engine::LogError("[TEST] planned failure");
    EXPECT_EQ(expected.Count(), 1);
}

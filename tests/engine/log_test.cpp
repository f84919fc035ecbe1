/*
 * Checks the log through its static calls: lines are logged, then compared with what a listener
 * collected, what an expected-error guard counted, or what reached a file. The log's listeners,
 * output switch and file are shared by the whole process, so the tests undo what they set before
 * they end.
 */
#include "engine/base/log.h"
#include "support/log_guard.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    // The count is shared with the listener's closure, so it can still be read after the throw has
    // unwound the scope that held the listening.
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

TEST(Log, TheFileEndsAtItsBoundAndListenersHearEveryLineWithTheOutputOff) {
    const auto path = std::filesystem::temp_directory_path() / ("deadacre-log-" + std::to_string(::getpid()));
    int heard = 0;
    const auto listening = engine::Log::Listen([&](engine::LogLevel, std::string_view) { ++heard; });
    ASSERT_TRUE(engine::Log::SetFile(path.string(), 200));
    for (int i = 0; i < 20; ++i)
        engine::LogWarning("line {:02}", i);  // "warning: line 00\n" is 17 bytes
    engine::Log::SetOutput(false);
    engine::LogWarning("not written out");
    engine::Log::SetOutput(true);
    engine::Log::SetFile({});
    std::ifstream file(path);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(path);
    EXPECT_EQ(heard, 21);
    EXPECT_TRUE(text.starts_with("warning: line 00\n")) << text;
    EXPECT_NE(text.find("warning: line 10\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("line 11"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("info: [LOG] The log is full at 200 bytes: later lines are left out\n"))
        << text;
}

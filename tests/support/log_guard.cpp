/*
 * Collects logged warnings and errors through one log listener and turns errors that no test
 * allowed into test failures. The listener files each line into a shared, mutex-guarded state,
 * which the guard empties when a test starts and judges when it ends. Expectations add an entry to
 * that state for their lifetime, and an error containing an entry's text is counted there instead
 * of being reported.
 */
#include "support/log_guard.h"

#include <algorithm>

namespace test {
namespace {

struct Watched {
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> allowed;
    std::vector<std::string> unexpected;
    std::vector<std::string> lines;
};

Watched& State() {
    static Watched state;
    return state;
}

void OnLine(engine::LogLevel level, std::string_view message) {
    if (level < engine::LogLevel::Warning) return;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.emplace_back(message);
    if (level != engine::LogLevel::Error) return;
    for (auto& [text, count] : state.allowed) {
        if (message.find(text) != std::string_view::npos) {
            ++count;
            // Stops at the first match, so one line adds to one expectation only.
            return;
        }
    }
    state.unexpected.emplace_back(message);
}

}  // namespace

void LogGuard::OnTestStart(const testing::TestInfo&) {
    // Static, so the listener is registered at the first test and not again for later ones.
    static const engine::Log::Listening listening = engine::Log::Listen(OnLine);
    engine::Log::SetThreshold(engine::LogLevel::Warning);
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.unexpected.clear();
    state.lines.clear();
}

void LogGuard::OnTestEnd(const testing::TestInfo&) {
    auto& state = State();
    std::vector<std::string> unexpected;
    {
        std::lock_guard lock(state.mutex);
        // Takes the lines out under the lock, so the failures below are reported without holding
        // it.
        unexpected.swap(state.unexpected);
    }
    for (const auto& line : unexpected)
        ADD_FAILURE() << "unexpected logged error: " << line;
}

ExpectLoggedError::ExpectLoggedError(std::string text) : text(std::move(text)) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.allowed.emplace_back(this->text, 0);
}

ExpectLoggedError::~ExpectLoggedError() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto found = std::find_if(state.allowed.rbegin(), state.allowed.rend(),
                              [this](const auto& entry) { return entry.first == text; });
    // Searching backwards finds the newest entry with this text. A reverse iterator's base()
    // points one element past it, so stepping on first makes base() land on the entry itself.
    if (found != state.allowed.rend()) state.allowed.erase(std::next(found).base());
}

int ExpectLoggedError::Count() const {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    for (const auto& [allowedText, count] : state.allowed)
        if (allowedText == text) return count;
    return 0;
}

std::vector<std::string> LoggedLines() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.lines;
}

}  // namespace test

/*
 * Sends lines passed to Write to standard error and an optional size-limited file, then to the
 * registered listeners. One mutex guards the listeners, the file and its byte count, while the
 * threshold and the output switch are atomics that can be read without it. Listeners run while
 * that mutex is held and it is not recursive, so a listener must not log, nor start or stop
 * listening.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    std::ofstream file;
    std::uintmax_t fileBytes = 0, fileLimit = 0;
    int nextId = 1;
};

// Built on first use, so logging from the constructors of other static objects works.
LogState& State() {
    static LogState state;
    return state;
}

std::atomic<LogLevel> threshold{LogLevel::Info};
std::atomic<bool> output{true};

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (output && level >= threshold.load()) {
        // A string_view need not end in a null, so the length is passed as the precision.
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
        if (state.file.is_open()) {
            const std::string line = fmt::format("{}: {}\n", LevelName(level), message);
            // The line is counted before it is written: with a limit of 100 and 90 bytes counted,
            // a 20-byte line makes 110, is left out, and the closing notice goes in its place.
            state.fileBytes += line.size();
            if (state.fileBytes <= state.fileLimit) {
                state.file << line << std::flush;
            } else {
                state.file << fmt::format(
                                  "info: [LOG] The log is full at {} bytes: later lines are left out\n",
                                  state.fileLimit)
                           << std::flush;
                state.file.close();
            }
        }
    }
    // Outside the test above, so a line held back by the threshold or the output switch still gets
    // here.
    for (auto& [id, listener] : state.listeners)
        listener(level, message);
}

void Log::SetThreshold(LogLevel level) {
    threshold = level;
}
LogLevel Log::Threshold() {
    return threshold.load();
}

Log::Listening Log::Listen(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.emplace_back(state.nextId, std::move(listener));
    return Listening(state.nextId++);
}

Log::Listening& Log::Listening::operator=(Listening&& other) noexcept {
    if (this != &other) {
        Stop();
        id = std::exchange(other.id, 0);
    }
    return *this;
}

// Waits for the lock, so once it returns the listener is not running and will not be called again.
void Log::Listening::Stop() {
    if (id == 0) return;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [this](const auto& entry) { return entry.first == id; });
    id = 0;
}

void Log::SetOutput(bool on) {
    output = on;
}
bool Log::OutputOn() {
    return output;
}

bool Log::SetFile(const std::string& path, std::uintmax_t maxBytes) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    // close() on a stream without an open file sets its fail bit; this clears it before the next
    // open.
    state.file.clear();
    state.fileBytes = 0;
    state.fileLimit = maxBytes;
    if (path.empty()) return true;
    state.file.open(path, std::ios::trunc);
    return state.file.is_open();
}

}  // namespace engine

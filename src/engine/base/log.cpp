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
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

std::atomic<LogLevel> threshold{LogLevel::Info};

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
    if (level >= threshold.load()) {
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
        if (state.file.is_open()) state.file << LevelName(level) << ": " << message << '\n' << std::flush;
    }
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

void Log::Listening::Stop() {
    if (id == 0) return;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [this](const auto& entry) { return entry.first == id; });
    id = 0;
}

void Log::SetFile(const std::string& path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    if (!path.empty()) state.file.open(path, std::ios::app);
}

}  // namespace engine

#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The process's log. Safe from any thread; lines go to standard error and to the listeners.
/// Game code writes its failures here with a bracketed tag ("[UDATA] ...") and carries on.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    /// Lines below this level are dropped (Info by default; Warning under tests).
    static void SetThreshold(LogLevel level);
    static LogLevel Threshold();
    /// Adds a listener and returns its id; listeners run under the log's lock, in order.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    /// Where lines are also appended; empty to stop.
    static void SetFile(const std::string& path);
};

template <typename... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
    if (Log::Threshold() <= LogLevel::Debug)
        Log::Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
    Log::Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    Log::Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    Log::Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine

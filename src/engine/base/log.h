#pragma once
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The process's log. Safe from any thread; lines go to standard error and to a file while its
/// output is on, and to the listeners always. Game code writes its failures here with a bracketed
/// tag ("[UDATA] ...") and carries on.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    /// A listener's place in the log: it hears every line while this lives, whatever the output,
    /// and is gone once this ends, however its scope is left.
    class [[nodiscard]] Listening {
    public:
        Listening() = default;
        Listening(Listening&& other) noexcept : id(std::exchange(other.id, 0)) {}
        Listening& operator=(Listening&& other) noexcept;
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
        ~Listening() { Stop(); }
        void Stop();

    private:
        friend class Log;
        explicit Listening(int id) : id(id) {}
        int id = 0;
    };

    static void Write(LogLevel level, std::string_view message);
    /// Lines below this level are dropped (Info by default; Warning under tests).
    static void SetThreshold(LogLevel level);
    static LogLevel Threshold();
    /// Listeners run under the log's lock, in the order they came.
    static Listening Listen(Listener listener);
    /// Whether lines are written to standard error and the file (on by default).
    static void SetOutput(bool on);
    static bool OutputOn();
    /// Where lines are also written, into a new file; empty to stop. Once the file would pass
    /// `maxBytes` it ends with a line that says so. False when the file cannot be made.
    static bool SetFile(const std::string& path, std::uintmax_t maxBytes = 4u << 20);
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

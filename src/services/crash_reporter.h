#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The crash reporter: its log lines and exception reports go into a size-bounded file in the data
/// folder ("crash-report.log", the previous one kept as "crash-report.1.log"). Nothing leaves the
/// machine. Without a folder the lines are kept in memory, for tests.
class CrashReporter {
public:
    static constexpr std::uintmax_t MaxFileBytes = 512 * 1024;

    /// Starts writing into the folder; an empty path keeps lines in memory.
    static void SetFolder(const std::filesystem::path& folder);
    static void Log(std::string_view line);
    static void Report(std::string_view exceptionMessage);
    /// The crash key setter of the lifecycle.
    static void SetProperty(std::string_view key, std::string_view value);
    /// Lines kept in memory while no folder is set (at most the last 200).
    static std::vector<std::string> RecentLines();
    static void Clear();
};

}  // namespace game

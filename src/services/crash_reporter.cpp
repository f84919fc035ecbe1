/*
 * Collects log lines, exception messages and properties as text, in a file once a folder is set
 * and in memory before that. The public writers add their prefix and pass through one append
 * function, which takes the lock that guards the shared state.
 */
#include "services/crash_reporter.h"

#include "engine/base/date_time.h"

#include <fstream>
#include <mutex>

namespace game {
namespace {

struct ReporterState {
    std::mutex mutex;
    std::filesystem::path folder;
    std::vector<std::string> recent;
};

ReporterState& State() {
    static ReporterState state;
    return state;
}

// Takes the lock itself, so no caller may already hold it.
void Append(std::string line) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Lines kept in memory carry no time stamp, unlike those in the file.
    if (state.folder.empty()) {
        state.recent.push_back(std::move(line));
        if (state.recent.size() > 200) state.recent.erase(state.recent.begin());
        return;
    }
    auto file = state.folder / "crash-report.log";
    std::error_code error;
    // Checked before the append, so the file can pass 524288 bytes by its last line.
    if (std::filesystem::exists(file, error) &&
        std::filesystem::file_size(file, error) > CrashReporter::MaxFileBytes)
        std::filesystem::rename(file, state.folder / "crash-report.1.log", error);
    // Binary mode keeps the line ending a single byte on Windows too.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << engine::DateTime::UtcNow().ToIsoString() << ' ' << line << '\n';
}

}  // namespace

void CrashReporter::SetFolder(const std::filesystem::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Lines already in memory stay there and are not copied to the file.
    state.folder = folder;
}

void CrashReporter::Log(std::string_view line) {
    Append(std::string(line));
}

void CrashReporter::Report(std::string_view exceptionMessage) {
    Append("EXCEPTION " + std::string(exceptionMessage));
}

void CrashReporter::SetProperty(std::string_view key, std::string_view value) {
    Append("PROPERTY " + std::string(key) + "=" + std::string(value));
}

std::vector<std::string> CrashReporter::RecentLines() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.recent;
}

// Empties the memory list only; log files are left alone.
void CrashReporter::Clear() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.recent.clear();
}

}  // namespace game

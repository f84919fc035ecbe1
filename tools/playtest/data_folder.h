#pragma once
#include <filesystem>

namespace playtest {

/// Empties the data folder for a run, under the lock that a running game holds, and marks it as
/// made by playtest. Refuses, with one line on standard error, a folder that a running game holds,
/// and one that holds files that playtest did not make unless `replace` is set.
bool EmptyDataFolder(const std::filesystem::path& folder, bool replace);

}  // namespace playtest

#include "data_folder.h"

#include "platform/store/sqlite_settings_store.h"

#include <cstdio>
#include <fstream>

namespace playtest {

namespace fs = std::filesystem;

namespace {
/// The file that marks a data folder as playtest's own, so that a later run may empty it.
constexpr const char* kMark = "made-by-playtest";
}  // namespace

bool EmptyDataFolder(const fs::path& folder, bool replace) {
    std::error_code error;
    const bool foreign =
        fs::exists(folder, error) && !fs::is_empty(folder, error) && !fs::exists(folder / kMark);
    if (foreign && !replace) {
        std::fprintf(
            stderr,
            "playtest: %s holds files that playtest did not make; pass --replace to empty it anyway\n",
            folder.c_str());
        return false;
    }
    try {
        // Held on the store, whose name goes too: the lock stays with the open file until the end.
        const platform::DataFolderLock lock(folder);
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
        std::ofstream(folder / kMark) << "This folder is playtest's: each run empties it.\n";
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "playtest: %s\n", failure.what());
        return false;
    }
    return true;
}

}  // namespace playtest

#pragma once
#include "engine/content/field_codec.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The folder that the game's content is read from. The program sets it from its options; tests
/// take $DEADACRE_CONTENT.
const std::filesystem::path& ContentRoot();
void SetContentRoot(std::filesystem::path root);

/// The text of a content file, by its path below the content folder ("tables/weapons.csv").
/// Throws ContentError when it cannot be read. A leading UTF-8 byte order mark is dropped.
std::string ReadContentText(std::string_view relativePath);
bool ContentFileExists(std::string_view relativePath);
/// Every content file read so far, by its path below the content folder: the check refuses a file
/// that none of its parts read, since its faults would go unseen.
std::set<std::string> ContentFilesRead();
/// The paths below the content folder of the files in a folder with this extension, sorted.
std::vector<std::string> ListContentFiles(std::string_view folder, std::string_view extension);

/// What `--check-content` found.
struct ContentReport {
    std::vector<ContentIssue> issues;
    /// Remarks that are no faults, such as classes that no content uses.
    std::vector<std::string> notes;
    /// The file being built, which an error that the log hears meanwhile is laid to.
    std::string building;
    void Error(std::string file, std::string path, std::string message) {
        issues.push_back({std::move(file), std::move(path), std::move(message)});
    }
};

/// A check that `--check-content` runs: it loads something and reports what is wrong with it.
/// Each subsystem registers its own from its own .cpp:
/// `static engine::ContentCheck tables("tables", [](engine::ContentReport& report) { ... });`
class ContentCheck {
public:
    using Function = std::function<void(ContentReport&)>;
    ContentCheck(std::string name, Function check);
    static const std::vector<std::pair<std::string, Function>>& All();
};

}  // namespace engine

#include "engine/content/content_root.h"

#include "engine/base/errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {

namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root = [] {
        const char* fromEnvironment = std::getenv("DEADACRE_CONTENT");
        return std::filesystem::path(fromEnvironment ? fromEnvironment : "content");
    }();
    return root;
}

std::vector<std::pair<std::string, ContentCheck::Function>>& Checks() {
    static std::vector<std::pair<std::string, ContentCheck::Function>> checks;
    return checks;
}

std::mutex& ReadLock() {
    static std::mutex lock;
    return lock;
}
std::set<std::string>& FilesRead() {
    static std::set<std::string> read;
    return read;
}

/// Refuses paths that leave the content folder.
std::filesystem::path Resolve(std::string_view relativePath) {
    std::filesystem::path relative(relativePath);
    if (relative.is_absolute())
        throw ContentError(std::string(relativePath), "", "a content path must be relative");
    for (const auto& part : relative)
        if (part == "..")
            throw ContentError(std::string(relativePath), "",
                               "a content path may not leave the content folder");
    return Root() / relative;
}
}  // namespace

const std::filesystem::path& ContentRoot() {
    return Root();
}
void SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
}

std::string ReadContentText(std::string_view relativePath) {
    std::ifstream file(Resolve(relativePath), std::ios::binary);
    if (!file) throw ContentError(std::string(relativePath), "", "cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    std::string read = text.str();
    {
        std::lock_guard lock(ReadLock());
        FilesRead().insert(std::filesystem::path(relativePath).lexically_normal().generic_string());
    }
    // The JSON reader takes a NUL byte for the end of the text, so a file cut short and padded
    // with zeros (as a full disk or a broken copy leaves it) would read as a sound one.
    if (const auto nul = read.find('\0'); nul != std::string::npos)
        throw ContentError(
            std::string(relativePath), "",
            fmt::format("holds a NUL byte at byte {}: it is cut short or is no text", nul + 1));
    // Some editors start a UTF-8 file with a byte order mark; it is no part of the first line.
    if (read.starts_with("\xEF\xBB\xBF")) read.erase(0, 3);
    return read;
}

std::set<std::string> ContentFilesRead() {
    std::lock_guard lock(ReadLock());
    return FilesRead();
}

bool ContentFileExists(std::string_view relativePath) {
    std::error_code error;
    return std::filesystem::is_regular_file(Resolve(relativePath), error);
}

std::vector<std::string> ListContentFiles(std::string_view folder, std::string_view extension) {
    std::vector<std::string> found;
    std::error_code error;
    auto base = Resolve(folder);
    if (!std::filesystem::is_directory(base, error)) return found;
    for (auto it = std::filesystem::recursive_directory_iterator(base, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        if (it->is_regular_file() && it->path().extension() == extension)
            found.push_back(std::filesystem::relative(it->path(), Root()).generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

ContentCheck::ContentCheck(std::string name, Function check) {
    Checks().emplace_back(std::move(name), std::move(check));
}
const std::vector<std::pair<std::string, ContentCheck::Function>>& ContentCheck::All() {
    return Checks();
}

}  // namespace engine

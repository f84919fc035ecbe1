#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

/// How a program ended, with what it wrote.
struct Ended {
    int status = -1;  ///< the exit status, or -1 when a signal ended it
    int signal = 0;   ///< the signal that ended it, or 0
    std::string out, err;
};

/// A program started with these arguments and its standard input closed, in this process's
/// environment with `environment` ("NAME=VALUE") set over it; what it writes is kept. Killed at the
/// end of its scope when it still runs.
class Program {
public:
    Program(const std::string& path, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Signal(int signal) const;
    /// Waits for its end, killing it after `limit`.
    Ended Wait(std::chrono::seconds limit = std::chrono::seconds(120));

private:
    int pid = -1;
    std::filesystem::path out, err;
};

/// Runs a program to its end.
Ended Run(const std::string& path, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment = {});

/// A fresh folder under the system's temporary folder, removed at the end of its scope.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

/// The whole text of a file, or empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);

}  // namespace test

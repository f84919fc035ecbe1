/*
 * Starts other programs for tests and gathers how they ended and what they wrote. Output goes to
 * temporary files rather than pipes, so a child that writes a lot cannot block on a full pipe
 * while nobody reads. Waiting polls for the end, kills the child at the limit, then reads the
 * files back, and the destructor kills and reaps a child still running before removing them. A
 * positive pid means a child not yet reaped.
 */
#include "support/program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test {

namespace {
std::atomic<int> made{0};

// The process id keeps parallel test processes apart and the counter keeps paths within one
// process apart.
std::filesystem::path FreshPath(const std::string& stem) {
    return std::filesystem::temp_directory_path() /
           (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
}
}  // namespace

Program::Program(const std::string& path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment)
    : out(FreshPath("deadacre-out")), err(FreshPath("deadacre-err")) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** at = environ; *at; ++at) {
        const std::string_view variable(*at);
        // The name keeps its '=', so "PATH=/bin" gives "PATH=" and a given "PATHS=x" does not hide
        // it.
        const auto name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& set) { return set.starts_with(name); }))
            variables.emplace_back(variable);
    }
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number rather than setting errno, so any nonzero result means
    // no child was started.
    if (failed != 0) throw std::runtime_error("cannot start " + path);
}

Program::~Program() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    std::filesystem::remove(err, ignored);
}

void Program::Signal(int signal) const {
    // The check matters: kill with a pid of -1 would signal every process the caller may signal.
    if (pid > 0) ::kill(pid, signal);
}

Ended Program::Wait(std::chrono::seconds limit) {
    Ended ended;
    if (pid <= 0) return ended;
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop looks again every 20
    // milliseconds.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child is reaped and the system may reuse its id, so later signals and the destructor
    // must leave it alone.
    pid = -1;
    if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    ended.out = FileText(out);
    ended.err = FileText(err);
    return ended;
}

Ended Run(const std::string& path, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment) {
    // The temporary lives until the full expression ends, so the output is read before its
    // destructor removes the files.
    return Program(path, arguments, environment).Wait();
}

TempFolder::TempFolder() : path(FreshPath("deadacre-test")) {
    std::filesystem::remove_all(path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken away its own rights on the folder, which would stop the removal. The
    // error codes keep a failure here from throwing out of the destructor.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace test

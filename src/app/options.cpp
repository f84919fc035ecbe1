/*
 * Turns the environment and the command line into an Options value, or into an exit status when
 * the program is to stop. ParseOptions first fills both folders from DefaultDataDir and
 * FindContentDir, then lets CLI11 overwrite what the arguments name. The window size is read as
 * text and checked after the parse. The fields seed and sampler keep their defaults here.
 */
#include "app/options.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <variant>

namespace app {
namespace fs = std::filesystem;

std::string DefaultDataDir() {
    // The base-directory rules ignore a relative one: it would follow whatever folder the game
    // was started from.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "deadacre").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "deadacre").string();
    return (fs::current_path() / "deadacre-data").string();
}

std::string FindContentDir() {
    if (const char* set = std::getenv("DEADACRE_CONTENT"); set && *set) return set;
    std::error_code error;
    // The error_code overload reports a failed link read without throwing, and the search then
    // falls through to the path built in at compile time.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For /opt/bin/deadacre this tries /opt/bin/content, then /opt/share/deadacre/content. A
        // candidate counts when it holds a texts folder.
        for (const fs::path& candidate :
             {self.parent_path() / "content", self.parent_path() / "../share/deadacre/content"})
            if (fs::is_directory(candidate / "texts")) return fs::weakly_canonical(candidate).string();
    }
    return DEADACRE_SOURCE_CONTENT;
}

std::variant<Options, int> ParseOptions(int argc, char** argv) {
    Options options;
    options.dataDir = DefaultDataDir();
    options.contentDir = FindContentDir();
    std::string size;

    CLI::App cli{"Deadacre: a top-down zombie shooter played in runs, with a home base to come back to.",
                 "deadacre"};
    cli.set_version_flag("--version", std::string("deadacre ") + DEADACRE_VERSION);
    cli.add_option("--data-dir", options.dataDir, "Folder for saves, settings and logs")
        ->capture_default_str();
    cli.add_option("--size", size, "Window size as WIDTHxHEIGHT (default 540x960)");
    cli.add_flag("--development", options.development, "Switch on the developer features");
    cli.add_flag("--check-content", options.checkContent,
                 "Check every content file, report what is wrong, and exit");
    try {
        // Help and version arrive as exceptions derived from ParseError, so their handlers must
        // stand before the general one.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return cli.exit(version);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "deadacre: %s (try --help)\n", error.what());
        return 2;
    }
    if (!size.empty()) {
        int width = 0, height = 0;
        char x = 0, rest = 0;
        // The fourth conversion catches trailing text: 540x960 fills 3 fields, 540x960p fills 4
        // and 540 fills 1, so the last two are refused.
        if (std::sscanf(size.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
            width < 64 || height < 64 || width > 16384 || height > 16384) {
            std::fprintf(
                stderr,
                "deadacre: --size wants WIDTHxHEIGHT between 64 and 16384, such as 540x960; got '%s'\n",
                size.c_str());
            return 2;
        }
        options.width = width;
        options.height = height;
    }
    return options;
}

}  // namespace app

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace app {

/// What the command line asked for.
struct Options {
    std::string dataDir;     ///< where the stored settings, logs and reports live
    std::string contentDir;  ///< where the game's content is read from
    int width = 540;
    int height = 960;
    bool development = false;  ///< switches on the developer features of a development build
    bool checkContent = false;
    /// The seed of the game's random source; without one it comes from the clock, so that each
    /// launch plays differently. The play-test tool sets it, so that a script plays the same twice.
    std::optional<std::uint32_t> seed;
    /// The interface's test screen over the playing scenes, and the test scenery as the stage:
    /// for the play scripts of the interface, never the game's own start.
    bool sampler = false;
};

/// Parses the command line. Returns the options, or the exit status when the program is done
/// already (help, version, or a wrong argument, which is reported in one line on standard error).
std::variant<Options, int> ParseOptions(int argc, char** argv);

/// The default data folder: $XDG_DATA_HOME/deadacre when it is an absolute path, else
/// ~/.local/share/deadacre.
std::string DefaultDataDir();

/// The content folder: $DEADACRE_CONTENT, else beside the program, else the source tree's.
std::string FindContentDir();

}  // namespace app

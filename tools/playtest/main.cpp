// Plays the real game from a script, as a person would, and prints a JSON summary last.
#include "app/options.h"
#include "data_folder.h"
#include "player.h"
#include "script.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Everything that can be refused without touching the disk (options, script, size) is checked
// before the data folder is emptied, so a mistyped command line costs no stored data. Exit codes:
// 0 when the play passed, 1 when it failed, 2 when the script, the size or the data folder was
// refused; CLI11_PARSE returns its own code for bad options or a call for help.
int main(int argc, char** argv) {
    CLI::App cli{"Plays Deadacre from a script at 60 steps a second, offscreen, through pointer and keys."};
    cli.footer(
        "Script commands, one a line (docs/playtest.md):\n"
        "  wait SECONDS | wait-for scene NAME | wait-for text \"TEXT\" | tap \"TEXT or NODE\"\n"
        "  drag X Y X Y SECONDS | key NAME SECONDS | monkey N | shot NAME | allow-error \"TEXT\"\n"
        "  autoplay stages N | autoplay world | autoplay death | autoplay seconds N\n"
        "  expect [gained] stage|level|kills|wallet.KEY|counter.TAG|event.TAG OP NUMBER | remember WHAT\n"
        "  remember-hash NAME | expect hash ==|!= NAME | restart [SEED] | relaunch\n"
        "  set time-scale VALUE | set days-ahead DAYS | set date YEAR-MONTH-DAY | give season-points N\n"
        "  start-run WORLD [STAGE [DIFFICULTY]] | immortal | "
        "mortal");
    std::uint32_t seed = 1;
    std::string dataDir = (std::filesystem::current_path() / "playtest-data").string();
    std::string outDir = std::filesystem::current_path().string();
    std::string size = "540x960";
    std::string script;
    bool window = false;
    bool sampler = false;
    cli.add_option("--seed", seed, "Seed of the random taps and of the game");
    bool replace = false;
    cli.add_option(
        "--data-dir", dataDir,
        "Folder for the stored settings, emptied first (one that playtest made, or see --replace)");
    cli.add_flag("--replace", replace, "Empty the data folder even when playtest did not make it");
    cli.add_option("--out", outDir, "Folder for pictures");
    cli.add_option("--size", size, "Picture size as WIDTHxHEIGHT (default 540x960)");
    cli.add_flag(
        "--window", window,
        "Show a window and draw every frame (offscreen, only the frames that a shot asks for are drawn)");
    cli.add_flag("--sampler", sampler,
                 "Put the interface's test screen over the game and the test scenery in its stages");
    cli.add_option("script", script, "The play script")->required();
    CLI11_PARSE(cli, argc, argv);

    // A folder opens as a stream that reads nothing: only a file that reads whole is a script.
    std::error_code error;
    std::ifstream file(script, std::ios::binary);
    std::string text;
    const bool isFile = std::filesystem::is_regular_file(script, error);
    if (isFile && file) text.assign(std::istreambuf_iterator<char>(file), {});
    if (!isFile || !file || file.bad()) {
        std::fprintf(stderr, "playtest: cannot read the script %s\n", script.c_str());
        return 2;
    }
    std::vector<playtest::Command> commands;
    try {
        commands = playtest::ParseScript(text);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "playtest: %s: %s\n", script.c_str(), error.what());
        return 2;
    }

    app::Options options;
    options.contentDir = app::FindContentDir();
    options.dataDir = dataDir;
    options.sampler = sampler;
    // PLAYTEST_LOG=1 writes the game's log to standard error and into the data folder.
    options.development = std::getenv("PLAYTEST_LOG") != nullptr;
    // Both numbers must be read: "540x960" gives two, while "540" gives one and is refused, as is
    // a size of zero or below.
    if (std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
        options.height <= 0) {
        std::fprintf(stderr, "playtest: --size wants WIDTHxHEIGHT, not %s\n", size.c_str());
        return 2;
    }
    if (!playtest::EmptyDataFolder(dataDir, replace)) return 2;
    // Set before the player exists, because SDL reads these variables when the game starts it. The
    // last argument, 0, keeps a driver that the environment already names.
    if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);

    bool passed = false;
    std::string summary;
    {
        // The order in this block matters. The summary hashes the live game and its visible texts,
        // so it is taken before `Finish` destroys the game. `Finish` stands left of `&&` so that
        // it runs after a failed play too, and an error during shutdown turns a passed play into a
        // failed one.
        playtest::Player player(options, outDir, seed, window);
        passed = player.Run(commands, script);
        summary = player.Summary();
        passed = player.Finish(script) && passed;
    }
    // Printed once the player is gone, so nothing that the game writes while it closes can follow
    // the summary.
    std::printf("%s\n", summary.c_str());
    return passed ? 0 : 1;
}

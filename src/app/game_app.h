#pragma once
#include "app/options.h"
#include "engine/graphics/renderer.h"

#include <memory>
#include <string>

namespace engine {
class Application;
}

namespace app {

/// The game as a program: the application, its picture and sound, and the game's start-up. The
/// play-test tool drives one of these frame by frame; `Run` drives it from the real clock.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Opens the picture (unless `headless`) and builds the first scene. On failure it has said why
    /// in one line on standard error and answers false.
    bool Start();
    /// One frame that follows `seconds` of real time. Without `draw` the rules, the interface and its
    /// layout run as ever, but the picture is not drawn and the sound not mixed.
    void Step(double seconds, bool draw = true);
    /// The player, the window or a signal asked to quit.
    bool QuitRequested() const;
    /// Writes the current frame into a PNG file, drawing it first when its step did not; false
    /// without a picture.
    bool SaveFrame(const std::string& path);
    engine::Application& App();
    /// What the last frame drew into the game's picture; nothing without a picture.
    engine::RenderStats LastRenderStats() const;
    const Options& GetOptions() const { return options; }

    /// Frames from the real clock until a quit is asked for; the exit status.
    int Run();

private:
    bool Open();

    struct Parts;
    Options options;
    std::unique_ptr<Parts> parts;
};

/// Runs the program as the command line asked: checks the content, or plays.
int Run(const Options& options);

/// Checks every content file and prints each fault on standard error; the exit status.
int CheckContent(const Options& options);

}  // namespace app

// What the benchmarks that draw a screen share: an offscreen window of a phone's size, the engine
// and the interface over the game's content, and the English texts. Given a name, it also opens a
// fresh account, stored in a folder of that name that it removes at the end.
#pragma once

#include "engine/scene/application.h"
#include "platform/gui/interface.h"
#include "platform/window.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

constexpr double kFrame = 1.0 / 60;

struct Screen {
    explicit Screen(const std::string& accountName = "");
    /// Whatever holds a handle into the scene lets it go first, in the destructor of its own.
    ~Screen();

    std::filesystem::path folder;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<platform::Interface> ui;
};

}  // namespace bench

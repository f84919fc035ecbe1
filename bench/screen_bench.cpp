/*
 * Builds the setting for a benchmark in dependency order: video driver, content root, window,
 * application, interface, then the optional account and the texts. The account lives in a
 * temporary folder whose name carries the process id, so parallel runs stay apart. The destructor
 * runs backwards and deletes that folder last.
 */
#include "screen_bench.h"

#include "account/account.h"
#include "core/localization/loc_man.h"
#include "engine/base/log.h"
#include "engine/content/content_root.h"
#include "engine/scene/input.h"
#include "platform/store/sqlite_settings_store.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace bench {

Screen::Screen(const std::string& accountName) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetThreshold(engine::LogLevel::Warning);
    engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
    std::string why;
    window = platform::Window::Open({.title = "bench", .width = 540, .height = 960, .resizable = false}, why);
    if (!window) throw std::runtime_error(why);
    app = std::make_unique<engine::Application>();
    ui = std::make_unique<platform::Interface>(engine::ContentRoot());
    engine::Input::SetScreenSize(540, 960);
    if (!accountName.empty()) {
        folder = std::filesystem::temp_directory_path() /
                 ("deadacre-" + accountName + "-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        game::Account::Release();
        game::Account::LoadAtStart(platform::OpenSettingsStore(folder));
    }
    game::LocMan::CreateFromContent();
}

Screen::~Screen() {
    // Reset by hand, because members would otherwise outlive this body and still exist while the
    // account and its folder go.
    ui.reset();
    app.reset();
    window.reset();
    if (folder.empty()) return;
    game::Account::Release();
    std::filesystem::remove_all(folder);
}

}  // namespace bench

/*
 * Routes tutorial lookups by name through one process-wide finder, which stays empty until the
 * view installs it.
 */
#include "flow/manager/tutorial_library.h"

#include <utility>

namespace game {

namespace {
TutorialLibrary::Finder& InstalledFinder() {
    // Built on first use, so an install during static initialisation finds it ready.
    static TutorialLibrary::Finder finder;
    return finder;
}
}  // namespace

void TutorialLibrary::Install(Finder finder) {
    InstalledFinder() = std::move(finder);
}

std::optional<engine::Routine> TutorialLibrary::Find(GameManager& manager, const std::string& name) {
    if (const Finder& finder = InstalledFinder()) return finder(manager, name);
    return std::nullopt;
}

}  // namespace game

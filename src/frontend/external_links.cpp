/*
 * Keeps the opener in a function-local static, built on first use, so it can be installed at any
 * stage of start-up; a later install replaces the earlier one.
 */
#include "frontend/external_links.h"

#include "engine/base/log.h"

namespace game {

namespace {

std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

}  // namespace

void ExternalLinks::Open(const std::string& address) {
    engine::LogInfo("[LINK] Opening {}", address);
    if (Opener()) Opener()(address);
}

void ExternalLinks::SetOpener(std::function<void(const std::string&)> opener) {
    Opener() = std::move(opener);
}

}  // namespace game

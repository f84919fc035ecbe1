#pragma once
#include <functional>
#include <string>

namespace game {

/// Opens web pages in the player's browser, through the opener the program installs; without one
/// the address is only logged.
class ExternalLinks {
public:
    static void Open(const std::string& address);
    static void SetOpener(std::function<void(const std::string&)> opener);
};

}  // namespace game

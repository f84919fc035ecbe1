#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace playtest {

/// One command of a play script: its words, quotes removed, and the line it stands on.
struct Command {
    int line = 0;
    std::string text;  ///< the line as written, for messages
    std::vector<std::string> words;
    const std::string& Name() const { return words.front(); }
};

/// The commands of a script, one a line; `#` starts a comment outside quotes. Throws
/// std::runtime_error naming the line for an unclosed quote.
std::vector<Command> ParseScript(std::string_view text);

}  // namespace playtest

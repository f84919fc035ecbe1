/*
 * Splits a play script into commands in one pass, with the quote state starting afresh on each
 * line, so a quoted word cannot run over a line break.
 */
#include "script.h"

#include <stdexcept>

namespace playtest {

std::vector<Command> ParseScript(std::string_view text) {
    std::vector<Command> commands;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++number;
        Command command;
        command.line = number;
        command.text = std::string(line);
        std::string word;
        bool quoted = false, inWord = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                // Escapes work only inside quotes and keep the next character as it is: \" gives a
                // quote, \n the letter n.
                if (c == '\\' && i + 1 < line.size())
                    word += line[++i];
                else if (c == '"')
                    quoted = false;
                else
                    word += c;
                continue;
            }
            // This also cuts a word short: `tap a#b` yields `tap` and `a`.
            if (c == '#') break;
            if (c == '"') {
                // Setting inWord here keeps an empty "" as a word.
                quoted = inWord = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                if (inWord) command.words.push_back(std::move(word));
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
        if (quoted) throw std::runtime_error("line " + std::to_string(number) + ": the quote is not closed");
        if (inWord) command.words.push_back(std::move(word));
        // Blank and comment lines are counted but dropped, so Name() has a first word to return.
        if (!command.words.empty()) commands.push_back(std::move(command));
        if (end == text.size()) break;
        start = end + 1;
    }
    return commands;
}

}  // namespace playtest

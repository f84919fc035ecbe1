/*
 * Breaks a script line into its "<...>" conditions and its words, and builds the errors that point
 * back at it. The SGLine constructor strips the prefix first, then makes an SGToken of each
 * remaining word, which reads its value as text, number and pieces at once. Commands take those
 * words from the front through a TokenQueue. Errors copy the line's number and text, so they may
 * outlive the line.
 */
#include "levelgen/script/script_line.h"

#include "core/util.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <limits>

namespace game {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsBlank(char c) {
    // std::isspace is undefined for a negative char other than EOF, so the cast is needed for
    // bytes above 127.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string TrimStart(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    return std::string(text.substr(start));
}

/// An optional sign and decimal digits that fit 32 bits.
std::optional<int32_t> ReadInt(std::string_view text) {
    // std::from_chars takes a leading minus but no plus, so one plus is removed by hand: "+5"
    // gives 5, while "++5" and "+-5" are refused.
    bool plus = !text.empty() && text[0] == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text[0] == '+' || (plus && text[0] == '-')) return std::nullopt;
    int32_t result = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The whole text has to be used up: "12a" stops at the "a" and gives nothing, and so does
    // 2147483648, which overflows.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return result;
}

/// An optional sign, digits with an optional point, and an optional exponent.
std::optional<float> ReadFloat(std::string_view text) {
    bool plus = !text.empty() && text[0] == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text[0] == '+' || (plus && text[0] == '-')) return std::nullopt;
    // std::from_chars would also take "inf" and "nan"; this filter keeps them out.
    for (char c : text)
        if (!IsDigit(c) && c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+') return std::nullopt;
    float result = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return result;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    // Starting with one piece means the result is never empty: an empty text gives one empty
    // piece, and "a;;b" gives "a", an empty piece and "b".
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

}  // namespace

SGToken::SGToken(const SGLine& parent, std::string raw) : parent(&parent), raw(std::move(raw)) {
    // The parameter has been moved from, so the member is read. Only the first colon splits, and
    // not at position 0: "a:b:c" gives key "a" and value "b:c", while ":3" has no key and stays
    // whole as the value.
    size_t colon = this->raw.find(':');
    if (colon != std::string::npos && colon > 0) {
        key = this->raw.substr(0, colon);
        value = this->raw.substr(colon + 1);
    } else {
        value = this->raw;
    }
    // A value that is no number is not an error yet; CheckedInt and CheckedFloat complain only
    // when a command asks for one.
    intValue = ReadInt(value);
    floatValue = ReadFloat(value);
    segments = Split(value, ';');
}

int32_t SGToken::CheckedInt() const {
    if (!intValue)
        throw ScriptedGeneratorParsingError(
            *parent, fmt::format("Expected integer argument for '{}', got '{}'", key.value_or(""), value));
    return *intValue;
}

float SGToken::CheckedFloat() const {
    if (!floatValue)
        throw ScriptedGeneratorParsingError(
            *parent, fmt::format("Expected decimal argument for '{}', got '{}'", key.value_or(""), value));
    return *floatValue;
}

SGLine::SGLine(std::string raw, int32_t number, bool skipParse) : raw(std::move(raw)), number(number) {
    if (skipParse) return;
    std::string text = TrimStart(this->raw);
    if (!text.empty() && text[0] == '<') {
        size_t close = text.find('>');
        if (close == std::string::npos)
            throw ScriptedGeneratorParsingError(*this, "Conditional <...> prefix is not closed");
        // For "<1|D2> up 3" the bracket closes at index 5, so the conditions are the 4 characters
        // "1|D2" and the words are read from "up 3".
        ParseConditions(text.substr(1, close - 1));
        text = TrimStart(std::string_view(text).substr(close + 1));
    }
    // The line's own number is not the splitter's: its messages say "LINE 0".
    for (auto& word : Util::FancySplit(text, ' ', -1))
        tokens.emplace_back(*this, std::move(word));
}

void SGLine::ParseConditions(const std::string& prefix) {
    for (const auto& part : Split(prefix, '|')) {
        size_t letters = 0;
        while (letters < part.size() && IsLetter(part[letters]))
            ++letters;
        for (size_t i = letters; i < part.size(); ++i)
            if (!IsDigit(part[i]))
                throw ScriptedGeneratorParsingError(*this, "Invalid conditional formatting: " + prefix);
        std::string kind = part.substr(0, letters);
        std::string digits = part.substr(letters);
        // The digits were checked above, so reading fails only on overflow. The plain exception
        // gets its line number when ScriptedGenerator::ParseLine wraps it.
        auto readNumber = [&] {
            auto parsed = ReadInt(digits);
            if (!parsed) throw std::out_of_range("Condition number " + digits + " is too large");
            return *parsed;
        };
        // "2" sets option 2 and "D2" difficulty 2, while "F" and "R" take no digits. An empty part
        // matches no branch and is refused.
        if (kind.empty() && !digits.empty())
            selectionOption = readNumber();
        else if (kind == "D" && !digits.empty())
            difficultyLevel = readNumber();
        else if (kind == "F" && digits.empty())
            firstPlay = true;
        else if (kind == "R" && digits.empty())
            firstPlay = false;
        else
            throw ScriptedGeneratorParsingError(*this, "Unknown condition: " + part);
    }
}

ScriptedGeneratorError::ScriptedGeneratorError(const SGLine& line, const std::string& message,
                                               std::exception_ptr inner)
    : engine::Error(message),
      lineNumber(line.Number()),
      message(message),
      lineText(fmt::format("Error in command [{}] \"{}\": {}", line.Number(), line.Raw(), message)),
      text(lineText),
      inner(std::move(inner)) {}

void ScriptedGeneratorError::SetScriptName(const std::string& name) {
    // Built from lineText rather than from text, so a second call replaces the name instead of
    // stacking another in front.
    text = name.empty() ? lineText : name + ": " + lineText;
}

const SGToken& TokenQueue::DequeueExpected(const std::string& description) {
    // Dequeue alone would throw a bare std::out_of_range at the end of the list; this check names
    // the script line and the argument.
    if (!HasNext())
        throw ScriptedGeneratorParsingError(*line, description.empty()
                                                       ? "Expected another argument"
                                                       : "Expected another argument (" + description + ")");
    return Dequeue();
}

}  // namespace game

#pragma once
#include "engine/base/errors.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class SGLine;

/// One word of a generator script line. A word may be a key and a value ("width:3"); the value
/// is read as a whole and as a decimal number once, when the word is made.
class SGToken {
public:
    SGToken(const SGLine& parent, std::string raw);

    const SGLine& Parent() const { return *parent; }
    const std::string& Raw() const { return raw; }
    const std::optional<std::string>& Key() const { return key; }
    const std::string& Value() const { return value; }
    bool HasKey() const { return key && !key->empty(); }
    bool HasInt() const { return intValue.has_value(); }
    int32_t IntValue() const { return intValue.value_or(0); }
    bool HasFloat() const { return floatValue.has_value(); }
    float FloatValue() const { return floatValue.value_or(0); }
    /// The value split at every ";", empty pieces kept.
    const std::vector<std::string>& Segments() const { return segments; }

    /// The whole number, or a parsing error on the token's line.
    int32_t CheckedInt() const;
    float CheckedFloat() const;

private:
    const SGLine* parent;
    std::string raw;
    std::optional<std::string> key;
    std::string value;
    std::optional<int32_t> intValue;
    std::optional<float> floatValue;
    std::vector<std::string> segments;
};

/// One line of a generator script: its number and text, the conditions of its "<...>" prefix
/// and its words. A line is never copied, since its words point back at it.
class SGLine {
public:
    /// With skipParse the line only carries its number and text into an error message.
    SGLine(std::string raw, int32_t number, bool skipParse = false);
    SGLine(const SGLine&) = delete;
    SGLine& operator=(const SGLine&) = delete;

    int32_t Number() const { return number; }
    const std::string& Raw() const { return raw; }
    const std::vector<SGToken>& Tokens() const { return tokens; }
    std::optional<int32_t> SelectionOption() const { return selectionOption; }
    std::optional<int32_t> DifficultyLevel() const { return difficultyLevel; }
    /// True: only on a stage's first play; false: only on a rerun.
    std::optional<bool> FirstPlay() const { return firstPlay; }
    int32_t SelectionGroup = 0;

private:
    void ParseConditions(const std::string& prefix);

    std::string raw;
    int32_t number;
    std::vector<SGToken> tokens;
    std::optional<int32_t> selectionOption;
    std::optional<int32_t> difficultyLevel;
    std::optional<bool> firstPlay;
};

/// A fault of a generator script, on one of its lines: "Error in command [3] "up 200": Invalid
/// coordinate numbers". Once the script's name is known it leads the text, so that the author
/// learns the file and the line from one message.
class ScriptedGeneratorError : public engine::Error {
public:
    ScriptedGeneratorError(const SGLine& line, const std::string& message,
                           std::exception_ptr inner = nullptr);

    const char* what() const noexcept override { return text.c_str(); }
    /// The text without the script's name.
    const std::string& LineText() const { return lineText; }
    const std::string& Message() const { return message; }
    int32_t LineNumber() const { return lineNumber; }
    const std::exception_ptr& Inner() const { return inner; }
    void SetScriptName(const std::string& name);

private:
    int32_t lineNumber;
    std::string message;
    std::string lineText;
    std::string text;
    std::exception_ptr inner;
};

/// A line that does not parse.
class ScriptedGeneratorParsingError : public ScriptedGeneratorError {
public:
    using ScriptedGeneratorError::ScriptedGeneratorError;
};

/// A line that fails while a pass runs.
class ScriptedGeneratorRuntimeError : public ScriptedGeneratorError {
public:
    using ScriptedGeneratorError::ScriptedGeneratorError;
};

/// A read cursor over a list that it does not own.
template <typename T>
class WrapperQueue {
public:
    explicit WrapperQueue(const std::vector<T>& items) : items(&items) {}

    bool HasNext() const { return position < items->size(); }
    int32_t Count() const { return static_cast<int32_t>(items->size()); }
    const T& Peek() const { return items->at(position); }
    const T& Dequeue() { return items->at(position++); }

private:
    const std::vector<T>* items;
    size_t position = 0;
};

/// The words of one line, read from the front by a command as it parses its arguments.
class TokenQueue : public WrapperQueue<SGToken> {
public:
    explicit TokenQueue(const SGLine& line) : WrapperQueue(line.Tokens()), line(&line) {}

    /// The next word, or "Expected another argument (description)" when none is left.
    const SGToken& DequeueExpected(const std::string& description);
    const SGLine& Line() const { return *line; }

private:
    const SGLine* line;
};

}  // namespace game

/*
 * Turns script text into a list of commands and gives those commands their tools for reading
 * arguments. The constructor sends each line through the command factory and sorts numbered
 * options into groups, from which Execute later picks. Initialize hands a command its words, and
 * its Parse can check them against parameter definitions, by position or by key. A fault in any
 * line ends the construction with an error that names the script and the line.
 */
#include "levelgen/script/scripted_generator.h"

#include "levelgen/script/script_state.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <stdexcept>

namespace game {

using Command = ScriptedGenerator::AGeneratorCommand;

ScriptedGenerator::CommandParameterDefinition::CommandParameterDefinition(
    std::string name, std::string description, bool required, bool mustBeInt, bool mustBeFloat,
    std::optional<std::vector<std::string>> acceptedValues)
    : UniqueTag(std::move(name)),
      description(std::move(description)),
      IsRequired(required),
      mustBeInt(mustBeInt),
      mustBeFloat(mustBeFloat),
      acceptedValues(std::move(acceptedValues)) {
    // A std::logic_error, since the mistake lies in a command's own parameter table and not in a
    // script.
    if (mustBeInt && mustBeFloat)
        throw std::logic_error("Parameter can't be both int and float, please use one of these at most.");
}

const SGToken& ScriptedGenerator::CommandParameterDefinition::Consume(const SGLine& line,
                                                                      TokenQueue& queue) const {
    // The checks look at the value without its key, so for "width:3" they test "3". The returned
    // reference points into the line's words and is valid as long as the line lives.
    const SGToken& token = queue.DequeueExpected(UniqueTag);
    std::string target = IsNamed() ? "for '" + UniqueTag + "'" : "";
    if (acceptedValues && std::ranges::find(*acceptedValues, token.Value()) == acceptedValues->end())
        throw ScriptedGeneratorParsingError(
            line, fmt::format("Argument '{}' {} is invalid, expected [{}]", token.Value(), target,
                              fmt::join(*acceptedValues, ", ")));
    if (mustBeInt && !token.HasInt())
        throw ScriptedGeneratorParsingError(
            line, fmt::format("Argument '{}' {} is supposed to be an integer number", token.Value(), target));
    if (mustBeFloat && !token.HasFloat())
        throw ScriptedGeneratorParsingError(
            line, fmt::format("Argument '{}' {} is supposed to be a decimal number", token.Value(), target));
    return token;
}

ScriptedGenerator::ScriptedGenerator(std::vector<std::string> lines, RoomGenerator* rgen,
                                     std::string scriptName)
    : source(std::move(lines)), rgen(rgen), name(std::move(scriptName)) {
    try {
        for (size_t i = 0; i < source.size(); ++i)
            ParseLine(source[i], static_cast<int32_t>(i + 1));
    } catch (ScriptedGeneratorError& error) {
        commands.clear();
        selectionGroups.clear();
        // Errors thrown while parsing know only their line; the script's name is added here, in
        // one place.
        error.SetScriptName(name);
        throw;
    }
}

ScriptedGenerator::~ScriptedGenerator() = default;

void ScriptedGenerator::ParseLine(const std::string& raw, int32_t number) {
    try {
        auto command = GeneratorCommandFactory::Parse(*this, number, raw);
        // A line that yields no command is dropped here, so its conditions don't take part in the
        // option groups.
        if (!command) return;
        commands.push_back(std::move(command));
        // The command owns its line, so the group index is written into the very object that
        // LineRuns reads later.
        JoinOptionGroup(commands.back()->Line());
    } catch (const ScriptedGeneratorError&) {
        throw;
    } catch (const std::exception& error) {
        // Parsing the text again could fail again, so this line skips it. It may die at the end of
        // the block, as the error copies its number and text.
        SGLine bare(raw, number, true);
        throw ScriptedGeneratorParsingError(bare, std::string("Exception during parsing: ") + error.what(),
                                            std::current_exception());
    }
}

// Options are introduced in rising order; a "1" after a higher option opens the next group.
void ScriptedGenerator::JoinOptionGroup(SGLine& line) {
    // Each entry of selectionGroups holds the highest option seen in its group, which ends up as
    // the number of options to draw from. Options 1, 1, 2, 1, 2, 3 leave the entries 2 and 3, and
    // the lines get the groups 0, 0, 0, 1, 1, 1.
    if (!line.SelectionOption()) return;
    int32_t option = *line.SelectionOption();
    if (selectionGroups.empty()) {
        if (option != 1) throw ScriptedGeneratorParsingError(line, "Conditional option must start with 1");
        selectionGroups.push_back(1);
    } else {
        int32_t last = selectionGroups.back();
        // A "1" directly after a "1" adds to the same option, so a group needs a second option
        // before the next group can start.
        if (option == 1 && last != 1)
            selectionGroups.push_back(1);
        else if (option == last + 1)
            selectionGroups.back() = option;
        else if (option != last)
            throw ScriptedGeneratorParsingError(
                line,
                fmt::format(
                    "Invalid option number {} - expected either {}{} (to add a new command to the current "
                    "option), or {} (add another option to the current group)",
                    option, last >= 2 ? "1 (to start a new option group), " : "", last, last + 1));
    }
    line.SelectionGroup = static_cast<int32_t>(selectionGroups.size()) - 1;
}

void Command::Initialize(ScriptedGenerator& generator, std::unique_ptr<SGLine> parsedLine) {
    gen = &generator;
    // The line has to be in place before the queue, which keeps a pointer to it and to its words.
    line = std::move(parsedLine);
    tokens = std::make_unique<TokenQueue>(*line);
    // The first word is skipped, so Parse sees only what follows it.
    tokens->Dequeue();
    Parse(generator, *tokens);
    // Parse has to take every word it accepts; a command with an empty Parse, such as SGC_Origin,
    // thereby refuses any argument.
    if (tokens->HasNext()) Fail("Too many arguments, starting with '" + tokens->Peek().Raw() + "'");
}

RoomGenerator& Command::RGen() const {
    if (!gen->RGen()) throw engine::NullReferenceError("The script has no stage generator");
    return *gen->RGen();
}

ScriptedGeneratorState& Command::State() const {
    // Execute creates the state, so a command that asks for it while being parsed ends up here.
    if (!gen->State()) throw engine::NullReferenceError("The script is not running");
    return *gen->State();
}

// Always throws, and callers count on that: ConsumeNamedArgs uses its looked-up definition right
// after the check that calls this.
void Command::Fail(const std::string& message, std::exception_ptr inner) const {
    throw ScriptedGeneratorParsingError(*line, message, std::move(inner));
}

void Command::FailAtRuntime(const std::string& message) const {
    // Execute lets this type through with its message unchanged, while other exceptions get "Error
    // during execution: " in front.
    throw ScriptedGeneratorRuntimeError(*line, message);
}

std::vector<const SGToken*> Command::ConsumedOrderedArgs(const Definitions& definitions, bool breakOnChange) {
    // The word at position i is checked against definition i. The result can be shorter than the
    // definitions when optional ones at the end are left out, so a caller must check its size
    // before reading those.
    std::vector<const SGToken*> taken;
    while (tokens->HasNext()) {
        const SGToken& next = tokens->Peek();
        if (next.HasKey() || taken.size() >= definitions.size()) {
            // The word was only peeked at, so it stays in the queue for the next reader. With two
            // definitions, "5 2 width:3" gives 5 and 2 and leaves "width:3" for ConsumeNamedArgs.
            if (breakOnChange) break;
            Fail("Expected pure arguments in format, got a key-value '" + next.Raw() + "'");
        }
        taken.push_back(&definitions[taken.size()].Consume(*line, *tokens));
    }
    // Positions can't be skipped, so the minimum is the place of the last required parameter: with
    // the first and third of three required, one word fails with "at least 3".
    size_t lastRequired = 0;
    bool missing = false;
    for (size_t i = 0; i < definitions.size(); ++i) {
        if (!definitions[i].IsRequired) continue;
        lastRequired = i + 1;
        if (i >= taken.size()) missing = true;
    }
    if (missing)
        Fail(fmt::format("Too few arguments provided, expected at least {}",
                         std::max<size_t>(lastRequired, 1)));
    return taken;
}

std::map<std::string, const SGToken*> Command::ConsumeNamedArgs(const Definitions& definitions,
                                                                bool breakOnChange) {
    // The pointers lead into the line's own words and hold as long as the command keeps its line.
    std::map<std::string, const SGToken*> taken;
    while (tokens->HasNext()) {
        const SGToken& next = tokens->Peek();
        if (!next.HasKey()) {
            if (breakOnChange) break;
            Fail("Expected arguments in 'key:value' format, got '" + next.Value() + "'");
        }
        const std::string& key = *next.Key();
        if (taken.contains(key)) Fail("Argument for '" + key + "' appears multiple times, this is invalid");
        // Keys must match a definition's tag exactly, including case.
        auto definition = std::ranges::find(definitions, key, &CommandParameterDefinition::UniqueTag);
        if (definition == definitions.end()) Fail("Unknown parameter: " + key);
        taken[key] = &definition->Consume(*line, *tokens);
    }
    // Keys may come in any order, so a missing one is known only after the last word is read.
    for (const auto& definition : definitions)
        if (definition.IsRequired && !taken.contains(definition.UniqueTag))
            Fail("Required argument for '" + definition.UniqueTag + "' wasn't provided");
    return taken;
}

}  // namespace game

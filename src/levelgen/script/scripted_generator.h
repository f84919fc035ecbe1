#pragma once
#include "levelgen/script/script_line.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class RoomGenerator;
class ScriptedGeneratorState;

/// A stage laid out by hand: the lines of a world's "generator-script", parsed into commands once
/// when the stage is set up, then run four times, once by each script executor (map, resources,
/// tiles, spawning). Every command runs in every pass and acts only in the passes it belongs to,
/// so all passes walk the cursor over the same places.
class ScriptedGenerator {
public:
    class AGeneratorCommand;

    /// One argument of a command that reads its words through a table (see `AGeneratorCommand`).
    struct CommandParameterDefinition {
        CommandParameterDefinition(std::string name, std::string description, bool required, bool mustBeInt,
                                   bool mustBeFloat,
                                   std::optional<std::vector<std::string>> acceptedValues = {});

        bool IsNamed() const { return !UniqueTag.empty(); }
        /// Takes the next word and checks it against the definition.
        const SGToken& Consume(const SGLine& line, TokenQueue& queue) const;

        std::string UniqueTag;
        std::string description;
        bool IsRequired;
        bool mustBeInt;
        bool mustBeFloat;
        std::optional<std::vector<std::string>> acceptedValues;
    };
    using Definitions = std::vector<CommandParameterDefinition>;

    /// Parses every line; the first bad one throws a `ScriptedGeneratorParsingError` whose text
    /// starts with the script's name.
    ScriptedGenerator(std::vector<std::string> lines, RoomGenerator* rgen, std::string scriptName = "");
    ~ScriptedGenerator();
    ScriptedGenerator(const ScriptedGenerator&) = delete;
    ScriptedGenerator& operator=(const ScriptedGenerator&) = delete;

    /// Runs one pass. A command's fault ends the pass as a `ScriptedGeneratorRuntimeError`.
    void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled);

    const std::vector<std::string>& Source() const { return source; }
    const std::vector<std::unique_ptr<AGeneratorCommand>>& Commands() const { return commands; }
    /// For each option group, its number of options.
    const std::vector<int32_t>& SelectionGroups() const { return selectionGroups; }
    /// The option of each group that the last pass ran.
    const std::vector<int32_t>& ChosenOptions() const { return chosenOptions; }
    RoomGenerator* RGen() const { return rgen; }
    /// The running pass's state; absent between passes.
    ScriptedGeneratorState* State() const { return state.get(); }
    const std::string& Name() const { return name; }

private:
    void ParseLine(const std::string& raw, int32_t number);
    void JoinOptionGroup(SGLine& line);
    bool LineRuns(const SGLine& line) const;

    std::vector<std::string> source;
    std::vector<std::unique_ptr<AGeneratorCommand>> commands;
    std::vector<int32_t> selectionGroups;
    std::vector<int32_t> chosenOptions;
    RoomGenerator* rgen;
    std::unique_ptr<ScriptedGeneratorState> state;
    std::string name;
};

/// One line of a script as a command. A command is made with its defaults, then `Initialize`
/// reads its words: the keyword is dropped, `Parse` takes what it needs, and a word left over is
/// an error.
class ScriptedGenerator::AGeneratorCommand {
public:
    virtual ~AGeneratorCommand() = default;

    void Initialize(ScriptedGenerator& generator, std::unique_ptr<SGLine> line);

    virtual void Parse(ScriptedGenerator& generator, TokenQueue& tokens) = 0;
    virtual void Execute(bool mapEnabled, bool tilesEnabled, bool spawningEnabled, bool resourcesEnabled) = 0;

    RoomGenerator& RGen() const;
    ScriptedGenerator& Gen() const { return *gen; }
    /// The running pass's state; only while a pass runs.
    ScriptedGeneratorState& State() const;
    SGLine& Line() const { return *line; }
    TokenQueue& Tokens() { return *tokens; }

protected:
    /// The words for the positional definitions, in order. A keyed word, or one past the last
    /// definition, ends them when breakOnChange is set and is an error otherwise.
    std::vector<const SGToken*> ConsumedOrderedArgs(const Definitions& definitions, bool breakOnChange);
    /// The key:value words for the named definitions, by key.
    std::map<std::string, const SGToken*> ConsumeNamedArgs(const Definitions& definitions,
                                                           bool breakOnChange);

    [[noreturn]] void Fail(const std::string& message, std::exception_ptr inner = nullptr) const;
    [[noreturn]] void FailAtRuntime(const std::string& message) const;

private:
    ScriptedGenerator* gen = nullptr;
    std::unique_ptr<SGLine> line;
    std::unique_ptr<TokenQueue> tokens;
};

/// Makes the command of one line by its keyword.
namespace GeneratorCommandFactory {
/// The parsed command, or none for a comment or a line without words.
std::unique_ptr<ScriptedGenerator::AGeneratorCommand> Parse(ScriptedGenerator& generator, int32_t number,
                                                            const std::string& raw);
}  // namespace GeneratorCommandFactory

}  // namespace game

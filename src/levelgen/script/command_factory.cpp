/*
 * Turns one line of a level script into a ready command object. Parse filters out comments and
 * blank lines, looks up the first word in a fixed keyword table, builds the matching command and
 * hands it the tokenized line through Initialize. The caller owns the result.
 */
#include "levelgen/script/script_commands.h"

#include <functional>
#include <map>

namespace game {
namespace {

using MakeCommand = std::function<std::unique_ptr<SGCommand>()>;

// Wraps the construction of T in a callable so the table can hold all commands as one type. Each
// call gives a fresh object, which matters because a command keeps its own parsed arguments.
template <typename T>
MakeCommand Maker() {
    return [] { return std::make_unique<T>(); };
}

// Built on the first call and kept until the program ends, so iterators into it stay valid. Keys
// match exactly, including case: "autoWalls" is found, "autowalls" is not.
const std::map<std::string, MakeCommand, std::less<>>& Keywords() {
    static const std::map<std::string, MakeCommand, std::less<>> keywords{
        {"autoWalls", Maker<SGC_AutoWalls>()},
        {"down", Maker<SGC_Down>()},
        {"drop", Maker<SGC_Drop>()},
        {"hub", Maker<SGC_Hub>()},
        {"left", Maker<SGC_Left>()},
        {"move", Maker<SGC_Set>()},
        {"nop", Maker<SGC_Nop>()},
        {"origin", Maker<SGC_Origin>()},
        {"outside", Maker<SGC_Outside>()},
        {"path", Maker<SGC_Path>()},
        {"pop", Maker<SGC_Pop>()},
        {"print", Maker<SGC_Print>()},
        {"promote", Maker<SGC_Promote>()},
        {"push", Maker<SGC_Push>()},
        {"put", Maker<SGC_Put>()},
        {"resume", Maker<SGC_Resume>()},
        {"right", Maker<SGC_Right>()},
        {"rotate", Maker<SGC_Rotate>()},
        {"set", Maker<SGC_Set>()},
        {"side", Maker<SGC_Side>()},
        {"spawn", Maker<SGC_Spawn>()},
        {"up", Maker<SGC_Up>()},
        {"wall", Maker<SGC_Wall>()},
        {"zombies", Maker<SGC_Zombies>()},
    };
    return keywords;
}

}  // namespace

// A comment starts at the very first character; an indented "//" is an unknown keyword.
std::unique_ptr<SGCommand> GeneratorCommandFactory::Parse(ScriptedGenerator& generator, int32_t number,
                                                          const std::string& raw) {
    if (raw.starts_with("//")) return nullptr;
    auto line = std::make_unique<SGLine>(raw, number);
    // A blank line has no first token, so this test must come before front() is read.
    if (line->Tokens().empty()) return nullptr;
    auto keyword = Keywords().find(line->Tokens().front().Value());
    if (keyword == Keywords().end()) throw ScriptedGeneratorParsingError(*line, "Unrecognized command");
    auto command = keyword->second();
    // The command takes over the line here; the error above still needs it and so must come first.
    command->Initialize(generator, std::move(line));
    return command;
}

}  // namespace game

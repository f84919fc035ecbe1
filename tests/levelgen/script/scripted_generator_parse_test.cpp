/*
 * Checks what a ScriptedGenerator makes of a script when it is constructed, with a null stage
 * since nothing is executed. The constructor turns each line into a typed command and gathers
 * numbered options into selection groups, and the first bad line ends it with a
 * ScriptedGeneratorParsingError. Tests of valid scripts cast the commands to their concrete types
 * and read the parsed fields; tests of bad ones compare the message.
 */
#include "enemies/boss_effects.h"
#include "engine/scene/application.h"
#include "levelgen/script/script_commands.h"
#include "levelgen/script/scripted_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

/// The message of the first bad line, or "" when the script parses.
std::string ParseFailure(const std::vector<std::string>& lines) {
    // Construction alone does the parsing, so the generator is thrown away at once. Message()
    // carries neither script name nor line number, which keeps the expected texts short.
    try {
        ScriptedGenerator generator(lines, nullptr, "worlds/test.json");
    } catch (const ScriptedGeneratorParsingError& error) {
        return error.Message();
    }
    return "";
}

TEST(ScriptedGenerator, SkipsCommentsAndEmptyLines) {
    // A line with only a condition has no tokens, so it makes no command, and its option opens no
    // group either.
    ScriptedGenerator generator({"// a note", "", "   ", "<1>", "//"}, nullptr);
    EXPECT_TRUE(generator.Commands().empty());
    EXPECT_TRUE(generator.SelectionGroups().empty());
    ScriptedGenerator counted({"// start", "", "up", "print \"two words\" and:more"}, nullptr);
    ASSERT_EQ(counted.Commands().size(), 2u);
    EXPECT_EQ(counted.Commands()[0]->Line().Number(), 3);
    // Print joins its arguments with a blank and takes only the value of "and:more". The cast is
    // to a reference, so a command of another type throws std::bad_cast instead of giving a null
    // pointer.
    EXPECT_EQ(dynamic_cast<const SGC_Print&>(*counted.Commands()[1]).message, "two words more");
}

TEST(ScriptedGenerator, NamesTheScriptAndTheLineOfTheFirstFault) {
    try {
        // Both the third and the fourth line are bad. The error names the third, so parsing stops
        // at the first fault; the comment between them still counts as a line.
        ScriptedGenerator generator({"origin", "// fine", "  <1> up 200", "jump"}, nullptr,
                                    "data/worlds/home.json");
        FAIL();
    } catch (const ScriptedGeneratorParsingError& error) {
        EXPECT_STREQ(
            error.what(),
            "data/worlds/home.json: Error in command [3] \"  <1> up 200\": Invalid coordinate numbers");
        EXPECT_EQ(error.LineNumber(), 3);
        EXPECT_TRUE(error.Inner());
    }
}

TEST(ScriptedGenerator, RefusesBadLines) {
    // Some rows are less obvious. A comment must start at the first character, and command names
    // are case-sensitive. In "up  2" the empty token between the blanks is taken for the number.
    // For print "a"b, char #10 is the b, counting from 1. Map positions run from 5 to 94, so 4 and
    // 95 are refused. The hp and effects parameters belong to bosses, hence the difference between
    // zombie_walker and $MINIBOSS.
    const struct {
        const char* line;
        // The whole text, compared character for character, so a changed wording in the parser has
        // to be changed here as well.
        const char* message;
    } cases[] = {
        {"jump", "Unrecognized command"},
        {"  // indented", "Unrecognized command"},
        {"Up", "Unrecognized command"},
        {"up  2", "Invalid coordinate numbers"},
        {"up 128", "Invalid coordinate numbers"},
        {"up 1 2", "Too many arguments, starting with '2'"},
        {"origin ", "Too many arguments, starting with ''"},
        {"push x", "Too many arguments, starting with 'x'"},
        {"print \"a\"b", "Exception during parsing: LINE 0: Expected separator or EOL at char #10"},
        {"<99999999999> nop", "Exception during parsing: Condition number 99999999999 is too large"},
        {"set 4 50", "Coordinates out of bounds"},
        {"move 50 95", "Coordinates out of bounds"},
        {"set 5", "Invalid coordinate numbers"},
        {"set x 5", "Invalid coordinate numbers"},
        {"hub", "Expected another argument ('start' or 'stop')"},
        {"side begin", "Expected 'start' or 'stop'"},
        {"rotate", "Expected another argument (rotation)"},
        {"rotate north", "Unknown direction 'north'"},
        {"wall across", "Unknown direction 'across'"},
        {"nop now", "NOP should have no arguments"},
        {"print", "No message to print!"},
        {"resume here", "This command shouldn't have any arguments"},
        {"autoWalls yes", "Invalid parameter 'yes, syntax is 'autoWalls on|off'"},
        {"zombies", "Expected another argument (state)"},
        {"zombies 1", "Invalid parameter '1, syntax is 'zombies on|off'"},
        {"path", "Too few arguments provided, expected at least 1"},
        {"path width:3", "Too few arguments provided, expected at least 1"},
        {"path 4 width:1 width:2", "Argument for 'width' appears multiple times, this is invalid"},
        {"path 4 width:1 3", "Expected arguments in 'key:value' format, got '3'"},
        {"path 4 5 6", "Expected arguments in 'key:value' format, got '6'"},
        {"path 4 depth:2", "Unknown parameter: depth"},
        {"path long", "Argument 'long'  is supposed to be an integer number"},
        {"path 4 width:wide", "Argument 'wide' for 'width' is supposed to be an integer number"},
        {"spawn", "Too few arguments provided, expected at least 1"},
        {"spawn zombie_walker effects:2", "Parameter 'effects' is invalid when not spawning a boss"},
        {"spawn zombie_walker hp:900", "Parameter 'hp' is invalid when not spawning a boss"},
        {"spawn $MINIBOSS hp:lots", "Argument 'lots' for 'hp' is supposed to be an integer number"},
        {"promote", "Expected another argument (name)"},
        {"drop", "Expected another argument (drop type)"},
        {"drop hats", "Unknown thing to spawn 'hats'"},
        {"drop dukats 5-2", "Invalid range '5-2'"},
        {"drop dukats 1-2-3", "Invalid range '1-2-3'"},
        {"drop gems x", "Invalid range 'x'"},
        {"drop gems -1", "Count can't be negative"},
        {"drop chest $MYTHIC", "Invalid chest class '$MYTHIC'"},
        {"drop chest $RARE 0", "Max count can't be zero or negative"},
        {"drop chest", "Expected another argument (chest type)"},
        {"drop item $MYTHIC", "Invalid item class '$MYTHIC'"},
        {"drop card $MYTHIC", "Invalid card class '$MYTHIC'"},
        {"drop powerup", "Expected another argument (powerup tag or class)"},
    };
    // Each line is a script of its own, so no row can depend on a command before it.
    for (const auto& c : cases)
        EXPECT_EQ(ParseFailure({c.line}), c.message) << c.line;
}

TEST(ScriptedGenerator, ReadsMovesAndRewards) {
    engine::Application app;  // the boss effects come from the content
    ScriptedGenerator generator({"down -3", "left", "set 5 94", "move 94 5", "drop chest $LEGENDARY 2",
                                 "drop dukats 2-5", "drop gems 0", "promote {boss_name}", "promote Old_Tom",
                                 "spawn $MINIBOSS 2 effects:bossfx_rotten;bossfx_charred hp:50"},
                                nullptr);
    const auto& commands = generator.Commands();
    // Up is the positive direction, so down by -3 is 3 up: (0, 3). A move without a number, like
    // "left", goes one tile.
    EXPECT_EQ(dynamic_cast<const SGC_Move&>(*commands[0]).delta, ByteCoord(0, 3));
    EXPECT_EQ(dynamic_cast<const SGC_Move&>(*commands[1]).delta, ByteCoord(-1, 0));
    // 5 and 94 are the outermost positions accepted on either axis, and "move" with two numbers
    // makes the same command as "set".
    EXPECT_EQ(dynamic_cast<const SGC_Set&>(*commands[2]).target, ByteCoord(5, 94));
    EXPECT_EQ(dynamic_cast<const SGC_Set&>(*commands[3]).target, ByteCoord(94, 5));
    const auto& chest = dynamic_cast<const SGC_Drop&>(*commands[4]);
    // The script's word and the chest type differ: $LEGENDARY is read as Epic.
    EXPECT_EQ(chest.chestType, MetaChest::ChestType::Epic);
    EXPECT_EQ(chest.countMax, 2);
    const auto& dukats = dynamic_cast<const SGC_Drop&>(*commands[5]);
    // A range fills both bounds, so 2-5 gives a minimum of 2 and a maximum of 5.
    EXPECT_EQ(std::pair(dukats.countMin, dukats.countMax), std::pair(2, 5));
    // Gems accept a count of 0, whereas a chest count of 0 is refused.
    EXPECT_EQ(dynamic_cast<const SGC_Drop&>(*commands[6]).countMax, 0);
    const auto& key = dynamic_cast<const SGC_Promote&>(*commands[7]);
    // Braces mark a key to be localized. They are stripped and the underscore in the key stays,
    // while in the plain name Old_Tom the underscore stands for a blank.
    EXPECT_TRUE(key.localize);
    EXPECT_EQ(key.customName, "boss_name");
    EXPECT_EQ(dynamic_cast<const SGC_Promote&>(*commands[8]).customName, "Old Tom");
    const auto& boss = dynamic_cast<const SGC_Spawn&>(*commands[9]);
    EXPECT_TRUE(boss.minibossMode);
    EXPECT_EQ(boss.count, 2);
    // The effects are optional, so they are asserted before being dereferenced, and their number
    // before at() reads them.
    ASSERT_TRUE(boss.bossEffects);
    ASSERT_EQ(boss.bossEffects->size(), 2u);
    // The list is split at semicolons and keeps the order of the script.
    EXPECT_EQ(boss.bossEffects->at(0)->tag, "bossfx_rotten");
    EXPECT_EQ(boss.bossEffects->at(1)->tag, "bossfx_charred");
    EXPECT_EQ(boss.bossCustomHealth, 50);
}

TEST(ScriptedGenerator, GroupsOptionsInRisingOrder) {
    const struct {
        // The option number of each conditional line, in order.
        std::vector<int> options;
        // The number of options in each group. For 1 1 2 2 3 1 2 the repeated numbers add commands
        // to the same option, 3 is the first group's last option, and the next 1 opens a second
        // group: 3 and 2.
        std::vector<int32_t> groups;
        // Empty when the script parses.
        const char* failure;
    } cases[] = {
        {{1, 1, 2, 2, 3, 1, 2}, {3, 2}, ""},
        {{1, 2, 1, 2, 3}, {2, 3}, ""},
        {{1, 1, 1}, {1}, ""},
        {{2}, {}, "Conditional option must start with 1"},
        {{1, 3},
         {},
         "Invalid option number 3 - expected either 1 (to add a new command to the current option), or 2 "
         "(add another "
         "option to the current group)"},
        {{1, 2, 3, 2},
         {},
         "Invalid option number 2 - expected either 1 (to start a new option group), 3 (to add a new command "
         "to the "
         "current option), or 4 (add another option to the current group)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (int option : c.options) {
            lines.push_back("<" + std::to_string(option) + "> nop");
            // A plain line after each conditional one shows that it doesn't end the group.
            lines.push_back("nop");
        }
        EXPECT_EQ(ParseFailure(lines), c.failure) << lines.size();
        // A non-empty message means that the script was refused, so there are no groups to look
        // at.
        if (*c.failure) continue;
        ScriptedGenerator generator(lines, nullptr);
        EXPECT_EQ(generator.SelectionGroups(), c.groups);
        // The last command is the plain nop, so the last conditional one is the second from the
        // end.
        const auto& lastOption = *generator.Commands()[generator.Commands().size() - 2];
        // Groups are numbered from 0, so the last line belongs to the number of groups minus one.
        EXPECT_EQ(lastOption.Line().SelectionGroup, static_cast<int32_t>(c.groups.size()) - 1);
    }
}

TEST(ScriptedGenerator, RefusesAParameterBothWholeAndDecimal) {
    // A std::logic_error and not a parsing error, because the mistake lies in the definition of a
    // command and not in a script.
    EXPECT_THROW(ScriptedGenerator::CommandParameterDefinition("n", "", false, true, true), std::logic_error);
}

}  // namespace
}  // namespace game

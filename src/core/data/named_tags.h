#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DataManager;

/// What kind of data a tag that the code names stands for.
enum class DataTagKind { World, Weapon, Character, Skin, Item, Talent, Perk };

/// A data tag that the code itself names (a default world, a fallback weapon, an old save's
/// names): the content must define it, and `--check-content` fails on one it lacks. Declared as
/// a static object beside the code that names the tag: `GAME_NAMED_TAG(World, "home_base");`.
class NamedDataTag {
public:
    NamedDataTag(DataTagKind kind, std::string_view tag, std::string_view file);

    struct Entry {
        DataTagKind kind;
        std::string tag;
        std::string file;
    };
    static const std::vector<Entry>& All();
    /// One line for each named tag that this data lacks: its kind, the tag and the file naming it.
    static std::vector<std::string> MissingFrom(DataManager& data);
};

}  // namespace game

#define GAME_NAMED_TAG_CONCAT2(a, b) a##b
#define GAME_NAMED_TAG_CONCAT(a, b) GAME_NAMED_TAG_CONCAT2(a, b)
#define GAME_NAMED_TAG(Kind, tag)                                                  \
    static const ::game::NamedDataTag GAME_NAMED_TAG_CONCAT(namedTag_, __LINE__) { \
        ::game::DataTagKind::Kind, tag, __FILE__                                   \
    }

#pragma once
#include "core/hash_list.h"
#include "engine/content/type_info.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Icons by tag: stats and traits, achievements, currencies, interface pieces, card backgrounds.
/// A sprite is named by its content path or icon name.
class SpriteCollection {
public:
    struct TaggedSprite {
        static void Describe(engine::TypeInfo<TaggedSprite>& type);
        std::string name;
        std::string sprite;
        std::string UniqueTag() const { return name; }
    };
    /// The sprite under the tag, or the default; a later entry of one name wins.
    std::string Get(std::string_view tag, std::string defaultValue = {});
    bool Has(std::string_view tag);

    std::vector<TaggedSprite> sprites;

private:
    std::optional<HashList<TaggedSprite>> spriteMap;
};

}  // namespace game

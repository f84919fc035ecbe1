/*
 * Finds sprites by tag through a hash list that the first Get or Has builds from `sprites` and
 * later calls reuse, so `sprites` has to be filled before the first lookup.
 */
#include "core/data/sprite_collection.h"

namespace game {

void SpriteCollection::TaggedSprite::Describe(engine::TypeInfo<TaggedSprite>& type) {
    type.Field("name", &TaggedSprite::name).Required();
    type.Field("sprite", &TaggedSprite::sprite);
}

std::string SpriteCollection::Get(std::string_view tag, std::string defaultValue) {
    if (!spriteMap) spriteMap.emplace(sprites);
    const TaggedSprite* found = spriteMap->Find(tag);
    return found ? found->sprite : defaultValue;
}

bool SpriteCollection::Has(std::string_view tag) {
    if (!spriteMap) spriteMap.emplace(sprites);
    return spriteMap->ContainsKey(tag);
}

}  // namespace game

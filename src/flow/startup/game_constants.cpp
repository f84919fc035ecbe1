/*
 * Ties the constants that name worlds and an item to their kind of game data.
 */
#include "flow/startup/game_constants.h"

#include "core/data/named_tags.h"

namespace game {

GAME_NAMED_TAG(World, GameConstants::DefaultWorldTag);
GAME_NAMED_TAG(World, GameConstants::IntroWorldTag);
GAME_NAMED_TAG(World, GameConstants::HomeBaseWorldTag);
GAME_NAMED_TAG(Item, GameConstants::StartingPowerup);

}  // namespace game

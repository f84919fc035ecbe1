/*
 * Stamps a shop's record with the stage time of a visit.
 */
#include "flow/session/game_shop_tracker.h"

#include "flow/manager/game_manager.h"

namespace game {

void GameShopTracker::ShopVisited(const GameManager& manager) {
    Visited = manager.StageTime();
}

}  // namespace game

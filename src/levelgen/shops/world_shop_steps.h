#pragma once
// The steps of a world shop that need the game manager: included where a kind of shop is
// instantiated, so that the shop's header stays light.
#include "flow/manager/game_manager.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "levelgen/shops/world_shop.h"

namespace game {

template <typename T>
void WorldShop<T>::RegisterTracker(const std::string& type) {
    ShopTracker = std::make_shared<GameShopTracker>(type);
    if (PlaySession* session = CurrentRun::Get()) session->IncrementShops(ShopTracker);
}

template <typename T>
void WorldShop<T>::EnterShop(PlaySession& session) {
    if (auto manager = Manager()) manager->template NotifyShopEnter<Picker, WorldShop<T>>(session, *this);
}

}  // namespace game

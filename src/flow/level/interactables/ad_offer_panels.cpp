/*
 * Registers the two advertisement question panels as kinds of HomeBasePanel.
 */
#include "flow/level/interactables/ad_offer_panels.h"

#include "engine/content/type_info.h"

namespace game {

ENGINE_REGISTER(MedicCabinetPanel, HomeBasePanel);
ENGINE_REGISTER(PowerUpChestPanel, HomeBasePanel);

}  // namespace game

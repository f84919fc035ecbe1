/*
 * Formats effect multipliers for the equipment stat rows and fills the row of a weapon's perk. The
 * perk may be null, which leaves its texts empty and its colour white.
 */
#include "core/data/equipment_traits.h"

#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "core/util.h"

namespace game {

std::string EquipmentTrait::GetMultiplierLabel(float multiplier, float scale, float nextScale,
                                               bool percentage, bool zeroBased) {
    float a = zeroBased ? multiplier * scale : Util::GetScaledModifier(multiplier, scale);
    float b = zeroBased ? multiplier * nextScale : Util::GetScaledModifier(multiplier, nextScale);
    if (!percentage) {
        // No caller asks for the plain form; it shows the value itself.
        return Util::AmericanCulture.Format(a, "0.##");
    }
    // A zero-based value is itself the share, so 0.2 at scale 1.5 reads "30%" without a sign.
    // Otherwise the distance from 1 counts: 1.11 reads "+11%", and 0.9 reads "-10%" with the minus
    // coming from the number.
    float p = zeroBased ? a * 100.0f : (a - 1.0f) * 100.0f;
    std::string sign = !zeroBased && p >= 0 ? "+" : "";
    std::string gain;
    // Equal scales mean there is no gain to show. The difference is raised by 1 to make it a
    // factor, as 1.005 for half a percent.
    if (scale != nextScale)
        gain = "<color=#00ff00ff>" + Util::GetRelativePercentage(b - a + 1.0f, false) + "%</color>";
    return sign + Util::AmericanCulture.Format(p, "0.#") + "%" + gain;
}

std::string UniquePerkTrait::TooltipTitle() const {
    return Perk ? Perk->name : std::string();
}
std::string UniquePerkTrait::TooltipText() const {
    return "UNIQUE PERK: " + (Perk ? Perk->description : std::string());
}
std::string UniquePerkTrait::MainIcon() const {
    return Perk ? Perk->icon : std::string();
}
std::string UniquePerkTrait::Background() const {
    return DataManager::Instance().UIElements().Get("button");
}
glm::vec4 UniquePerkTrait::BackgroundColor() const {
    return Perk ? Perk->color : glm::vec4(1, 1, 1, 1);
}

}  // namespace game

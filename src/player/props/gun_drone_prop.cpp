// The gun drone's stats, and the rows that a pet item with a gun drone shows.
#include "player/props/gun_drone_prop.h"

#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "engine/base/number_format.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

constexpr const char* Green = "<color=#00ff00ff>";
constexpr const char* EndColor = "</color>";

const GunDroneProp* DroneOf(const EquipmentItem* item) {
    const auto* pet = dynamic_cast<const PetEquipment*>(item);
    // Templates are made in the application's dormant scene; without one there are none to read.
    if (!pet || pet->petTemplate.empty() || !engine::Application::Exists()) return nullptr;
    const std::string path = "templates/" + pet->petTemplate;
    if (!engine::Content::Exists(path)) return nullptr;
    return engine::Content::LoadTemplate(path)->root->GetComponent<GunDroneProp>().Get();
}

}  // namespace

void GunDroneProp::Describe(engine::TypeInfo<GunDroneProp>& type) {
    type.Field("baseStats", &GunDroneProp::baseStats);
    type.Field("statsLevelIncrement", &GunDroneProp::statsLevelIncrement);
    type.Field("maxLevel", &GunDroneProp::maxLevel);
}

WeaponStats GunDroneProp::StatsAt(int32_t level) const {
    WeaponStats stats;
    baseStats.CopyTo(stats);
    statsLevelIncrement.Modify(stats, std::clamp(level, 0, maxLevel));
    return stats;
}

void PetEquipment::GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits, int32_t level) {
    if (!DroneOf(this)) return;
    // The rows point at the item without owning it: items live as long as the game's data.
    LevelOf<std::shared_ptr<EquipmentItem>> source{
        std::shared_ptr<EquipmentItem>(std::shared_ptr<EquipmentItem>(), this), level};
    traits.push_back(std::make_shared<PetDamageTrait>(source));
    traits.push_back(std::make_shared<PetFireRateTrait>(source));
}

const GunDroneProp* PetTrait::Drone() const {
    return DroneOf(Source.Item.get());
}

WeaponStats PetTrait::StatsAt(int32_t level) const {
    const GunDroneProp* drone = Drone();
    return drone ? drone->StatsAt(level) : WeaponStats{};
}

std::string PetTrait::Badge() const {
    return Source.Item ? Source.Item->icon : std::string();
}

float PetTrait::BadgeScale() const {
    return Source.Item ? 2 * Source.Item->shopIconScale : 2;
}

std::string PetDamageTrait::MainLabel() const {
    const WeaponStats base = StatsAt(0);
    const int32_t min = base.Damages().MinDamage(), max = base.Damages().MaxDamage();
    std::string label = fmt::format("{}-{}", min, max);
    if (Source.Level > 0) {
        const WeaponStats now = StatsAt(Source.Level);
        const int32_t sumNow = now.Damages().MinDamage() + now.Damages().MaxDamage();
        const float gain = static_cast<float>(sumNow) * 0.5f - static_cast<float>(min + max) * 0.5f;
        label += std::string(" ") + Green + "+" + engine::FormatNumber(gain, "0.0") + EndColor;
    }
    return label;
}

std::string PetDamageTrait::TooltipText() const {
    return "Base damage of your pet.\n(" +
           DamageTypeUtil::GetLocalizedName(StatsAt(0).Damages().GetHighestDamageType()) + ")";
}

std::string PetDamageTrait::MainIcon() const {
    return DataManager::Instance().GetDamageTypeIcon(
        static_cast<int32_t>(StatsAt(0).Damages().GetHighestDamageType()));
}

std::string PetFireRateTrait::MainLabel() const {
    const float base = StatsAt(0).fireRate;
    std::string label = engine::FormatNumber(base, "0.0");
    if (Source.Level > 0)
        label += std::string(" ") + Green + "+" +
                 engine::FormatNumber(StatsAt(Source.Level).fireRate - base, "0.0") + EndColor;
    return label + " APS";
}

std::string PetFireRateTrait::MainIcon() const {
    return DataManager::Instance().Icons().Get("speed");
}

ENGINE_REGISTER(GunDroneProp, GameComponent);

}  // namespace game

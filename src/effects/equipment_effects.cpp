// What a passive equipment item does to the player's character: the item is the designers' data,
// the effects and the character are the run's.
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "effects/actor_effect.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"

#include <fmt/format.h>

namespace game {
namespace {

/// The effect at an item's content path, or null when there is none of that kind there.
std::shared_ptr<ActorEffect> EffectAt(const std::string& path) {
    if (path.empty() || !engine::Content::Exists(path)) return nullptr;
    return std::dynamic_pointer_cast<ActorEffect>(engine::Content::Load(path));
}

/// The effect, or null after logging that the item names none.
std::shared_ptr<ActorEffect> ItemEffect(const PassiveEquipment& item, const std::string& path) {
    auto effect = EffectAt(path);
    if (!effect) engine::LogError("The equipment '{}' names '{}', which is no effect", item.uniqueTag, path);
    return effect;
}

void CheckEquipmentEffects(engine::ContentReport& report) {
    const auto& items = DataManager::Instance().Equipment().ItemList;
    size_t passive = 0;
    for (const auto& item : items) {
        const auto* worn = dynamic_cast<const PassiveEquipment*>(item.get());
        if (!worn) continue;
        const size_t at = passive++;
        auto check = [&](const std::vector<std::string>& paths, const char* key) {
            for (size_t i = 0; i < paths.size(); ++i)
                try {
                    if (EffectAt(paths[i])) continue;
                    report.Error("data/equipment.json", fmt::format("/passives/{}/{}/{}", at, key, i),
                                 "no effect '" + paths[i] + "'");
                } catch (const engine::ContentError& error) {
                    report.Error(error.file, error.path, error.message);
                }
        };
        check(worn->fixedEffects, "fixedEffects");
        check(worn->scalableEffects, "scalableEffects");
    }
}

const engine::ContentCheck equipmentEffectsCheck("equipment effects", CheckEquipmentEffects);

}  // namespace

bool PassiveEquipment::Equip(engine::Object* player, int32_t itemLevel, bool firstTime) {
    auto* actor = dynamic_cast<Actor*>(player);
    if (!actor) return true;
    for (const auto& path : fixedEffects)
        if (auto effect = ItemEffect(*this, path))
            actor->ApplyEffect(effect, 0, firstTime, nullptr, glm::vec3(0), 1, 1);
    for (const auto& path : scalableEffects)
        if (auto effect = ItemEffect(*this, path))
            actor->ApplyEffect(effect->GetScaled(ScaleAt(itemLevel)), 0, firstTime, nullptr, glm::vec3(0), 1,
                               1);
    return true;
}

bool PassiveEquipment::Unequip(engine::Object*) {
    // The effects end when the character clears and reads its effects again.
    return true;
}

void PassiveEquipment::GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                                          int32_t level) {
    // The rows point at the item without owning it: items live as long as the game's data.
    const EquipmentLevel source{std::shared_ptr<EquipmentItem>(std::shared_ptr<EquipmentItem>(), this),
                                level};
    for (const auto& path : fixedEffects)
        if (auto effect = ItemEffect(*this, path)) effect->GatherTraits(source, traits, 1, 1);
    for (const auto& path : scalableEffects)
        if (auto effect = ItemEffect(*this, path))
            effect->GatherTraits(source, traits, ScaleAt(level), ScaleAt(level + 1));
}

}  // namespace game

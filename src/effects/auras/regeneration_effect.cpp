/*
 * Restores part of the owner's maximum health in whole points, one portion at a time.
 * InternalUpdate runs a countdown while the owner lives, then holds a due portion until the owner
 * is mobile and has gone long enough unharmed. Scale changes the rate itself, while GatherTraits
 * works out a scaled figure for display and leaves the setting alone.
 */
#include "effects/auras/regeneration_effect.h"

#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/text/number_text.h"
#include "core/util.h"
#include "engine/content/type_info.h"
#include "engine/scene/time.h"

#include <cmath>

namespace game {

void RegenerationEffect::Describe(engine::TypeInfo<RegenerationEffect>& type) {
    type.Field("percentPerSecond", &RegenerationEffect::percentPerSecond);
    type.Field("timeWithoutDamage", &RegenerationEffect::timeWithoutDamage);
}

void RegenerationEffect::InternalUpdate() {
    Actor* owner = Owner.Get();
    if (!owner || !owner->Alive()) return;
    timeout -= engine::Time::Delta();
    // Once due, the heal waits, frame by frame, for a quiet moment.
    if (timeout > 0 || owner->TimeWithoutDamage < timeWithoutDamage || !owner->IsMobile()) return;
    // Rounds up, so a small health pool still gains: 5 per cent of 10 is 0.5 and heals 1 point.
    const auto points =
        static_cast<int32_t>(std::ceil(percentPerSecond / 100 * static_cast<float>(owner->MaxHealth())));
    owner->Heal(points, false, false);
    // Assigned, not added, so time spent waiting for a quiet moment is not paid back as a burst of
    // heals.
    timeout = 1;
}

std::string RegenerationEffect::GenerateInfoText() {
    return "Regenerate " + numtext::Float(percentPerSecond) + "% health each second";
}

void RegenerationEffect::GatherTraits(const EquipmentLevel& equipment,
                                      std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                      float) {
    const float percent = percentPerSecond * scale;
    CustomTrait::Look look;
    look.mainIcon = DataManager::Instance().Icons().Get("heal", "heal");
    look.mainIconColor = {1, 0.2f, 0.4f, 1};
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(std::make_shared<CustomTrait>(
        equipment, numtext::General(percent, 15) + " HP/s", "Regeneration",
        "Heal " + Util::NiceRound(percent) + "% of your health per second, after not taking damage for " +
            Util::NiceRound(timeWithoutDamage) + "s",
        look));
}

ENGINE_REGISTER(RegenerationEffect, ActorEffect);

}  // namespace game

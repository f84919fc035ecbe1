// What a perk does to the player's character: the perk is the designers' data, the effect and the
// character are the run's.
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "effects/actor_effect.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "flow/manager/game_manager.h"

#include <fmt/format.h>

namespace game {
namespace {

/// The effect at a perk's content path, or null when there is none of that kind there.
std::shared_ptr<ActorEffect> EffectAt(const std::string& path) {
    if (!engine::Content::Exists(path)) return nullptr;
    return std::dynamic_pointer_cast<ActorEffect>(engine::Content::Load(path));
}

void CheckPerkEffects(engine::ContentReport& report) {
    PerkIndex& perks = DataManager::Instance().Perks();
    auto check = [&](const std::vector<PerkIndex::Perk>* list, const char* key) {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string& path = (*list)[i]->actorEffect;
            if (path.empty()) continue;
            try {
                const auto effect = EffectAt(path);
                // A perk's effect is cleared with the perks when they are read again; one that
                // does not say so would pile up at every pick.
                if (effect && !effect->IsPerk && list == &perks.perks)
                    report.Error(path + ".json", "/IsPerk", "the effect of a perk must set \"IsPerk\"");
                if (effect) continue;
                report.Error("data/perks.json", fmt::format("/{}/{}/actorEffect", key, i),
                             "no effect '" + path + "'");
            } catch (const engine::ContentError& error) {
                report.Error(error.file, error.path, error.message);
            }
        }
    };
    check(&perks.perks, "perks");
    check(&perks.upgrades, "upgrades");
}

const engine::ContentCheck perkEffectsCheck("perk effects", CheckPerkEffects);

}  // namespace

bool PerkDescriptor::Apply(GameManager* gameManager, PlaySession* session, bool firstTime, int32_t level) {
    if (healingPoints > 0 && firstTime && session) HealRunPlayer(*session);
    if (actorEffect.empty()) return true;
    const std::shared_ptr<ActorEffect> effect = EffectAt(actorEffect);
    if (!effect) {
        engine::LogError("The perk '{}' names '{}', which is no effect", uniqueTag, actorEffect);
        return true;
    }
    Actor* player = gameManager ? gameManager->PlayerCharacter<Actor>().Get() : nullptr;
    if (player) player->ApplyEffect(effect, 0, firstTime, nullptr, glm::vec3(0), level, 1);
    return true;
}

}  // namespace game

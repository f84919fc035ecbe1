/*
 * Reads a stage's fixed rewards from its script and hands them out by number, falling back to
 * random draws once a list has no entry for that number. Initialize must run first, since both
 * reward methods work from the lists it fills. Chest draws also keep a running mark in the
 * director, while powerup lookups depend on the number alone. The trigger notifier is the other
 * half: it filters colliders by actor, then passes its tag and its own tile to the current
 * director.
 */
#include "enemies/stage_director.h"
#include "effects/powerups/powerup.h"

#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/random/util_random.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"

namespace game {
namespace {

// A missing key or a value that is no array gives an empty list. Entries that are not strings are
// dropped and later ones move up: ["a", 5, "b"] puts "b" at position 1, and position is what the
// reward number selects.
std::vector<std::string> TagsUnder(const nlohmann::ordered_json& script, const char* key) {
    std::vector<std::string> tags;
    auto list = script.find(key);
    if (list == script.end() || !list->is_array()) return tags;
    for (const auto& tag : *list)
        if (tag.is_string()) tags.push_back(tag.get<std::string>());
    return tags;
}

}  // namespace

void StageDirector::Describe(engine::TypeInfo<StageDirector>&) {}
ENGINE_REGISTER(StageDirector, GameComponent);

void StageDirector::Initialize(RoomGenerator& generator) {
    Generator = &generator;
    TriggerAwake();
    customItems = TagsUnder(generator.StageScript(), "fixedItems");
    customPowerups = TagsUnder(generator.StageScript(), "fixedPowerups");
    // Runs last so that a derived director finds Generator and both fixed lists already filled.
    InternalInitialize();
}

std::string StageDirector::FixedPowerupFor(int32_t current) const {
    return current >= 0 && current < static_cast<int32_t>(customPowerups.size())
               ? customPowerups[static_cast<size_t>(current)]
               : std::string();
}

std::shared_ptr<Powerup> StageDirector::GetPowerupRewardFor(engine::Ref<ZombieController>, int32_t current,
                                                            int32_t) {
    PowerupIndex& index = PowerupIndex::Instance();
    if (current >= 0 && current < static_cast<int32_t>(customPowerups.size()))
        return index.GetPowerup(customPowerups[static_cast<size_t>(current)]);
    // Without a current run the draw is the ordinary random one.
    const PlaySession* session = CurrentRun::Get();
    return session && session->IsCool ? index.GetRandomCoolPowerup() : index.GetRandomPowerup();
}

ItemIndex::Item StageDirector::GetLootFor(engine::Ref<LootChest>, ItemRarity rarity, FastRandom* rnd,
                                          int32_t current, int32_t) {
    ItemIndex& items = DataManager::Instance().Items();
    // The mark makes only the first draw of a chest fixed. With two fixed items, chest 0 passes on
    // -1 < 0 and sets the mark to 0; its second draw fails on 0 < 0 and goes to the weighted pick.
    // The mark only rises, so chests must draw in ascending order: after chest 1 has drawn, chest
    // 0 gets no fixed item.
    if (current >= 0 && current < static_cast<int32_t>(customItems.size()) && lastGeneratedItemID < current) {
        lastGeneratedItemID = current;
        return items.GetItem(customItems[static_cast<size_t>(current)], true);
    }
    const auto* picked = Util::PickByFrequency(items.GetItemsOfRarity(rarity), rnd);
    // Null when the pick yields nothing, so callers must be ready for no item.
    return picked ? *picked : nullptr;
}

void DirectorTriggerNotifier::Describe(engine::TypeInfo<DirectorTriggerNotifier>& type) {
    type.Field("TriggerTag", &DirectorTriggerNotifier::TriggerTag);
    type.Field("NotifyEnter", &DirectorTriggerNotifier::NotifyEnter);
    type.Field("NotifyLeave", &DirectorTriggerNotifier::NotifyLeave);
    type.Field("Player", &DirectorTriggerNotifier::Player);
    type.Field("TeamGood", &DirectorTriggerNotifier::TeamGood);
    type.Field("TeamBad", &DirectorTriggerNotifier::TeamBad);
    type.Field("TeamNeutral", &DirectorTriggerNotifier::TeamNeutral);
}
ENGINE_REGISTER(DirectorTriggerNotifier, engine::Component);

bool DirectorTriggerNotifier::Counts(engine::Collider& other) const {
    // Searches upwards, so a collider on a child node counts for the actor above it.
    auto actor = other.Owner().GetComponentInParent<Actor>();
    if (!actor) return false;
    // Player is on by default and returns at once, so a team flag takes effect only after Player
    // is cleared.
    if (Player) return static_cast<bool>(actor.As<PlayerController>());
    if (TeamGood) return actor->team == Team::Good;
    if (TeamBad) return actor->team == Team::Bad;
    if (TeamNeutral) return actor->team == Team::Neutral;
    return false;
}

void DirectorTriggerNotifier::OnTriggerEnter(engine::Collider& other) {
    if (NotifyEnter && Counts(other)) Notify(true);
}

void DirectorTriggerNotifier::OnTriggerExit(engine::Collider& other) {
    if (NotifyLeave && Counts(other)) Notify(false);
}

void DirectorTriggerNotifier::Notify(bool entered) {
    auto manager = GameRegistry::GetInstance();
    if (!manager) return;
    auto director = manager->Director();
    auto generator = manager->Generator();
    if (!director || !generator) return;
    // The tile is the one under the notifier itself, not under the actor that crossed the volume.
    LevelTile* tile = &generator->GetTile(generator->WorldToTile(Owner().WorldPosition()));
    if (entered)
        director->TriggerOn(TriggerTag, tile);
    else
        director->TriggerOff(TriggerTag, tile);
}

}  // namespace game

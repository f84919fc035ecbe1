/*
 * Loads the zombie actions from one content file and answers lookups by tag. The index is loaded
 * on the first request and kept in the application's own storage, and the tag map is filled from
 * the loaded list on the first lookup. Actions added to the list after that lookup are not found.
 */
#include "enemies/zombie_behaviour_index.h"

#include "enemies/zombie_action.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"

namespace game {

void ZombieBehaviourIndex::Describe(engine::TypeInfo<ZombieBehaviourIndex>& type) {
    type.Field("ZombieActions", &ZombieBehaviourIndex::ZombieActions);
}
ENGINE_REGISTER(ZombieBehaviourIndex, engine::Asset);

namespace {
constexpr const char* BehavioursFile = "data/zombie-behaviours";
// Read by the start and the check, before any run needs it.
[[maybe_unused]] const bool kReadBehaviours = engine::FixedContent::Add<ZombieBehaviourIndex>(BehavioursFile);
}  // namespace

ZombieBehaviourIndex& ZombieBehaviourIndex::Instance() {
    struct Slot {
        std::shared_ptr<ZombieBehaviourIndex> index;
    };
    Slot& slot = engine::AppStatic<Slot>();
    if (!slot.index) slot.index = engine::Content::Load<ZombieBehaviourIndex>(BehavioursFile);
    return *slot.index;
}

std::shared_ptr<ZombieAction> ZombieBehaviourIndex::GetAction(const std::string& tag) {
    // A flag, not the map's emptiness, marks the work as done, so an empty list is scanned once
    // too.
    if (!built) {
        built = true;
        for (const auto& action : ZombieActions)
            if (action) map[action->UniqueTag] = action;
    }
    auto found = map.find(tag);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace game

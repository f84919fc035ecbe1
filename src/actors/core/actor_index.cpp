/*
 * Turns the content's flat list of actor templates into lookups by tag, by team and for player
 * characters, and passes an animator's IK callback on to the actor. The lookups call CheckInit
 * first, which fills the maps once from the Actor on each template's root. Instance loads the
 * index on first use, while a separate content check builds the listed templates and those in the
 * actors folder.
 */
#include "actors/core/actor_index.h"

#include "actors/core/actor.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <set>

namespace game {

void ActorIndex::Describe(engine::TypeInfo<ActorIndex>& type) {
    // The list alone is described to the content system; CheckInit derives the maps from it.
    type.Field("actorPrefabs", &ActorIndex::actorPrefabs);
}

namespace {
constexpr const char* ActorsFile = "data/actor-index";
// Read by the start and the check, before any run needs it.
[[maybe_unused]] const bool kReadActors = engine::FixedContent::Add<ActorIndex>(ActorsFile);

/// Every actor is built once, as a spawner builds it: the ones the index names and the rest below
/// templates/actors, which stage scripts and bosses name.
const engine::ContentCheck actorsBuilt("actors", [](engine::ContentReport& report) {
    std::vector<std::shared_ptr<engine::Template>> actors =
        engine::Content::Load<ActorIndex>(ActorsFile)->ActorPrefabs();
    for (const auto& file : engine::ListContentFiles("templates/actors", ".json")) {
        // A file that cannot be read is reported where every template is read.
        try {
            // Cuts the five characters of ".json", as templates are loaded by name without
            // extension.
            actors.push_back(engine::Content::LoadTemplate(file.substr(0, file.size() - 5)));
        } catch (const engine::ContentError&) {
        }
    }
    // Compares addresses, so a template object reached through both the index and the folder is
    // built once.
    std::set<const engine::Template*> built;
    for (const auto& actor : actors)
        if (actor && built.insert(actor.get()).second) engine::Content::CheckBuild(*actor, report);
});
}  // namespace

ActorIndex& ActorIndex::Instance() {
    struct Slot {
        std::shared_ptr<ActorIndex> index;
    };
    Slot& slot = engine::AppStatic<Slot>();
    if (!slot.index) slot.index = engine::Content::Load<ActorIndex>(ActorsFile);
    return *slot.index;
}

Actor* ActorIndex::ActorOf(const engine::Template& actorTemplate) {
    return actorTemplate.root ? actorTemplate.root->GetComponent<Actor>().Get() : nullptr;
}

void ActorIndex::CheckInit() {
    if (built) return;
    // Later changes to actorPrefabs don't reach the maps, because the list is walked a single
    // time.
    built = true;
    for (const auto& prefab : actorPrefabs) {
        const Actor* actor = prefab ? ActorOf(*prefab) : nullptr;
        if (!actor) continue;
        // A repeated tag is refused by the tag map alone; the template still joins its team's list
        // and, for a player type, the player characters.
        if (!actorMap.emplace(actor->uniqueTag, prefab).second)
            engine::LogError("[ACTORS] Two actor templates share the tag '{}'; the first one stays.",
                             actor->uniqueTag);
        teamMap[actor->team].push_back(prefab);
        if (actor->type == ActorType::Player) playerCharacters.push_back(prefab);
    }
}

std::shared_ptr<engine::Template> ActorIndex::GetActor(std::string_view uniqueTag) {
    CheckInit();
    // The map's transparent std::less<> allows a search by string_view without building a string.
    const auto found = actorMap.find(uniqueTag);
    return found == actorMap.end() ? nullptr : found->second;
}

const std::vector<std::shared_ptr<engine::Template>>& ActorIndex::GetTeam(Team team) {
    // Gives the returned reference something lasting to point to; using find instead of operator[]
    // keeps unknown teams out of the map.
    static const std::vector<std::shared_ptr<engine::Template>> EmptyList;
    CheckInit();
    const auto found = teamMap.find(team);
    return found == teamMap.end() ? EmptyList : found->second;
}

const std::vector<std::shared_ptr<engine::Template>>& ActorIndex::PlayerCharacters() {
    CheckInit();
    return playerCharacters;
}

void IKAim::Describe(engine::TypeInfo<IKAim>& type) {
    type.Field("parentController", &IKAim::parentController).Required();
    type.Field("modelAnimator", &IKAim::modelAnimator).Required();
    type.Implements<engine::AnimatorIKReceiver>();
}

void IKAim::OnAnimatorIK(engine::Animator& animator, int layer) {
    // The callback arrives with a layer index; aiming in one layer keeps it from being applied
    // repeatedly.
    if (layer != 1) return;
    if (Actor* actor = parentController.Get()) actor->UpdateIK(modelAnimator ? *modelAnimator : animator);
}

ENGINE_REGISTER(ActorIndex, engine::Asset);
ENGINE_REGISTER(IKAim, engine::Component);

}  // namespace game

#pragma once
#include "actors/core/damage.h"
#include "engine/animation/animator.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Template;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class Actor;

/// The actor templates by tag and by team, for the level generator, spawners and stage scripts.
class ActorIndex : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ActorIndex>& type);
    /// The index of the game's content ("data/actor-index"), loaded on first use.
    static ActorIndex& Instance();

    const std::vector<std::shared_ptr<engine::Template>>& ActorPrefabs() const { return actorPrefabs; }
    /// The template whose actor has that unique tag, or null.
    std::shared_ptr<engine::Template> GetActor(std::string_view uniqueTag);
    /// The templates of that team in list order; the same empty list for a team without any.
    const std::vector<std::shared_ptr<engine::Template>>& GetTeam(Team team);
    const std::vector<std::shared_ptr<engine::Template>>& PlayerCharacters();
    /// The actor on a template's root, or null.
    static Actor* ActorOf(const engine::Template& actorTemplate);

    std::vector<std::shared_ptr<engine::Template>> actorPrefabs;

private:
    void CheckInit();
    bool built = false;
    std::map<std::string, std::shared_ptr<engine::Template>, std::less<>> actorMap;
    std::map<Team, std::vector<std::shared_ptr<engine::Template>>> teamMap;
    std::vector<std::shared_ptr<engine::Template>> playerCharacters;
};

/// On an actor's model: the animator's aiming pass of layer 1 aims the actor's weapon and head.
class IKAim : public engine::Component, public engine::AnimatorIKReceiver {
public:
    static void Describe(engine::TypeInfo<IKAim>& type);
    void OnAnimatorIK(engine::Animator& animator, int layer) override;

    engine::Ref<Actor> parentController;
    engine::Ref<engine::Animator> modelAnimator;
};

}  // namespace game

#pragma once
#include "engine/content/asset.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

class ZombieAction;

/// Every zombie action of the content by its tag, for tools and stage scripts that name one.
class ZombieBehaviourIndex : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ZombieBehaviourIndex>& type);
    /// The index of the game's content ("data/zombie-behaviours"), loaded on first use.
    static ZombieBehaviourIndex& Instance();

    /// The action with that tag, or none; a later action with the same tag replaces an earlier one.
    std::shared_ptr<ZombieAction> GetAction(const std::string& tag);

    std::vector<std::shared_ptr<ZombieAction>> ZombieActions;

private:
    bool built = false;
    std::map<std::string, std::shared_ptr<ZombieAction>> map;
};

}  // namespace game

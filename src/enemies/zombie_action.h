#pragma once
#include "core/random/util_random.h"
#include "engine/content/asset.h"
#include "engine/content/content.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class ActorAction;
class ZombieController;

/// Whether a zombie's special action asks for something: yes, no, or either way.
enum class RequirementMode : int32_t { Yes = 0, No = 1, Optional = 2 };
BOOST_DESCRIBE_ENUM(RequirementMode, Yes, No, Optional)

/// A special action that a zombie's AI may choose: the actor action it performs and the
/// conditions under which it may (mobility, target and range, health, being on screen). Shared by
/// every zombie that lists it; the AI keeps the timestamps and repeat counts.
class ZombieAction : public engine::Asset, public IFrequency {
public:
    static void Describe(engine::TypeInfo<ZombieAction>& type);

    virtual bool IsEligibleFor(const ZombieController& zombie) const;
    /// An extra test of derived rules; none here.
    virtual bool CustomCheck(const ZombieController& zombie) const { return true; }
    /// Whether the action was started (or queued).
    virtual bool PerformBy(ZombieController& zombie) const;
    float Frequency() const override { return frequency; }

    std::string UniqueTag;
    std::shared_ptr<ActorAction> Action;
    bool AllowQueuing = false;
    int32_t MaxRepeats = 0;
    float frequency = 1;
    bool needsVisibility = true;
    bool NotifyStageDirector = false;
    float TimeoutMin = 4;
    RequirementMode RequiresMobility = RequirementMode::Optional;
    RequirementMode RequiresTarget = RequirementMode::Optional;
    bool RequiresTargetInRange = false;
    float RequiredRangeMin = 0;
    float RequiredRangeMax = 5;
    bool RequiresHealthInRange = false;
    float RequiredHealthPercentageMin = 0;
    float RequiredHealthPercentageMax = 1;
    /// Particle effects whose pools are prepared when a zombie with this action wakes.
    std::vector<std::shared_ptr<engine::Template>> PreparedEffects;
};

}  // namespace game

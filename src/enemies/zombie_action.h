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
class SteeredActor;

/// Whether a special action asks for something: yes, no, or either way.
enum class RequirementMode : int32_t { Yes = 0, No = 1, Optional = 2 };
BOOST_DESCRIBE_ENUM(RequirementMode, Yes, No, Optional)

/// A special action that an AI may choose for its body: the actor action it performs and the
/// conditions under which it may (mobility, target and range, being on screen). Shared by every
/// body that lists it; the AI keeps the timestamps and repeat counts. A drone's rules are these.
class ActionRule : public engine::Asset, public IFrequency {
public:
    static void Describe(engine::TypeInfo<ActionRule>& type);

    virtual bool IsEligibleFor(const SteeredActor& body) const;
    /// An extra test of derived rules; none here.
    virtual bool CustomCheck(const SteeredActor& body) const { return true; }
    /// Whether the action was started (or queued).
    virtual bool PerformBy(SteeredActor& body) const;
    float Frequency() const override { return frequency; }

    std::string UniqueTag;
    std::shared_ptr<ActorAction> Action;
    bool AllowQueuing = false;
    int32_t MaxRepeats = 0;
    float frequency = 1;
    bool needsVisibility = true;
    /// Read by a zombie's rules only: a drone's actions never tell the stage director.
    bool NotifyStageDirector = false;
    float TimeoutMin = 4;
    RequirementMode RequiresMobility = RequirementMode::Optional;
    RequirementMode RequiresTarget = RequirementMode::Optional;
    bool RequiresTargetInRange = false;
    float RequiredRangeMin = 0;
    float RequiredRangeMax = 5;
    /// Particle effects whose pools are prepared when a body with this action wakes.
    std::vector<std::shared_ptr<engine::Template>> PreparedEffects;
};

/// A zombie's special action: a rule that may also ask for the zombie's health to lie in a range,
/// and that may tell the stage director when it is performed.
class ZombieAction : public ActionRule {
public:
    static void Describe(engine::TypeInfo<ZombieAction>& type);

    bool IsEligibleFor(const SteeredActor& body) const override;
    bool PerformBy(SteeredActor& body) const override;

    bool RequiresHealthInRange = false;
    float RequiredHealthPercentageMin = 0;
    float RequiredHealthPercentageMax = 1;
};

/// A drone's special action: the shared rule, with no health range.
class DroneAction : public ActionRule {};

}  // namespace game

#pragma once
#include "core/fast_random.h"
#include "core/random/util_random.h"
#include "engine/content/asset.h"
#include "engine/content/content.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class ActorEffect;
class ZombieAction;

/// One modifier a boss can be composed of: a stat change or aura, extra special actions, a colour
/// for one of its material colours and one attachment on a body marker, and a word of its name.
class BossEffect : public engine::Asset, public IFrequency {
public:
    static void Describe(engine::TypeInfo<BossEffect>& type);

    /// Where the effect's word goes in the boss's name; hidden ones add no word and no attachment.
    enum class Position : int32_t { Hidden = 0, Main = 1, Prefix = 2, Suffix = 3 };
    /// Which material colour of the boss takes `color`.
    enum class ColorizationTarget : int32_t {
        None = 0,
        Tint = 1,
        PrimaryColor = 2,
        Detail1 = 3,
        Detail2 = 4,
        Detail3 = 5
    };

    /// The asset's name.
    const std::string& UniqueTag() const { return tag; }
    /// "BOSSFX_" + placement + "_" + the text in capitals with spaces and hyphens as underscores.
    std::string LocalizationKey() const;
    std::map<std::string, std::string> GenerateLocalizationEntries() const;
    float Frequency() const override { return frequency; }

    std::string tag;
    Position placement = Position::Hidden;
    std::string textContent;
    float frequency = 1;
    glm::vec4 color{1, 1, 1, 1};
    ColorizationTarget colorTarget = ColorizationTarget::None;
    std::shared_ptr<engine::Template> headAttachment, leftHandAttachment, rightHandAttachment,
        backpackAttachment, beltAttachment;
    std::shared_ptr<ActorEffect> effect;
    std::vector<std::shared_ptr<ZombieAction>> actions;
};
BOOST_DESCRIBE_ENUM(BossEffect::Position, Hidden, Main, Prefix, Suffix)
BOOST_DESCRIBE_ENUM(BossEffect::ColorizationTarget, None, Tint, PrimaryColor, Detail1, Detail2, Detail3)

/// The catalogue of boss effects and boss names. Every stage reshuffles it with the stage's seeded
/// generator before anything else draws, and the boss spawners then take effects in round-robin
/// order, so that one seed gives one stage. The shuffled state lives as long as the application.
class BossEffectIndex : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<BossEffectIndex>& type);
    /// The catalogue of the game's content ("data/boss-effects"), loaded on first use.
    static BossEffectIndex& Instance();

    /// Refills the shuffled lists from the catalogue (built first when it is not) and shuffles
    /// them with `rnd`: prefixes, suffixes, main, others, then the names.
    void ShuffleWith(FastRandom& rnd, bool resetCounters);
    /// Uniform over every effect.
    std::shared_ptr<BossEffect> GetRandomEffect();
    /// The next effect of that placement in the shuffled order, or none for an empty placement.
    std::shared_ptr<BossEffect> GetRandomEffect(BossEffect::Position placement);
    /// The localized text of the next "BOSS_NAME_" key.
    std::string GetRandomName();
    std::shared_ptr<BossEffect> GetEffect(const std::string& tag);
    bool IsBuilt() const { return built; }

    std::vector<std::shared_ptr<BossEffect>> BossEffects;
    std::vector<std::string> BossNames;

private:
    void CheckMap();
    void CreateMap();

    bool built = false;
    std::map<std::string, std::shared_ptr<BossEffect>> map;
    std::vector<std::shared_ptr<BossEffect>> prefixes, suffixes, main, others;
    std::vector<std::shared_ptr<BossEffect>> shuffledPrefixes, shuffledSuffixes, shuffledMain, shuffledOthers;
    std::vector<std::string> shuffledNames;
    int32_t prefixRobin = 0, suffixRobin = 0, mainRobin = 0, othersRobin = 0, nameRobin = 0;
};

}  // namespace game

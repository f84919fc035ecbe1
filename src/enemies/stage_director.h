#pragma once
#include "core/data/items.h"
#include "core/fast_random.h"
#include "engine/physics/collider.h"
#include "flow/manager/game_component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Collider;
}

namespace game {

class LevelTile;
class LootChest;
class RoomGenerator;
class Powerup;
class ZombieController;

/// The stage's place for rules that differ between stages. The level kit chooses it and the room
/// generator makes one for every stage: it hears before and after generation, when actors enter
/// and leave named trigger volumes, and when zombies perform their special actions, and it chooses
/// what the stage's zombies and chests hand out. This one serves ordinary stages: its only own
/// rule is the stage script's fixed rewards. Boss arenas derive their own.
class StageDirector : public GameComponent {
public:
    static void Describe(engine::TypeInfo<StageDirector>& type);
    bool SingleInstance() const override { return true; }

    /// Binds the director to the generator that made it and reads the stage script's fixed
    /// rewards ("fixedItems", "fixedPowerups").
    void Initialize(RoomGenerator& generator);

    /// Whether the director ends the stage itself instead of the last zombie's death.
    virtual bool ManualStageEnd() const { return false; }
    virtual void InternalInitialize() {}
    /// Before the generation tasks are prepared.
    virtual void PreGeneration() {}
    /// After the level was generated and baked.
    virtual void PrepareStage() {}
    virtual void TriggerOn(const std::string& triggerTag, LevelTile* tile) {}
    virtual void TriggerOff(const std::string& triggerTag, LevelTile* tile) {}
    virtual void ZombieAction(const std::string& actionTag, engine::Ref<ZombieController> zombie) {}
    /// The `current`-th powerup reward of the stage: the fixed one while the list lasts, then a random
    /// one (a cool one in a cool run), drawn without the stage's seed.
    virtual std::shared_ptr<Powerup> GetPowerupRewardFor(engine::Ref<ZombieController> zombie,
                                                         int32_t current, int32_t count);
    /// The fixed powerup tag for the `current`-th powerup reward, or "" when the list is used up.
    std::string FixedPowerupFor(int32_t current) const;
    /// The item for one draw of a chest: chest number `current` gets the fixed item of its number
    /// for its first draw, every other draw is a weighted pick of the rarity.
    virtual ItemIndex::Item GetLootFor(engine::Ref<LootChest> chest, ItemRarity rarity, FastRandom* rnd,
                                       int32_t current, int32_t count);

    engine::Ref<RoomGenerator> Generator;
    std::vector<std::string> customItems;
    std::vector<std::string> customPowerups;
    int32_t lastGeneratedItemID = -1;
};

/// A trigger volume in a tile template that tells the stage's director who entered or left it,
/// under its tag. The first flag that is set decides who counts.
class DirectorTriggerNotifier : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<DirectorTriggerNotifier>& type);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::string TriggerTag;
    bool NotifyEnter = true;
    bool NotifyLeave = true;
    bool Player = true;
    bool TeamGood = false;
    bool TeamBad = false;
    bool TeamNeutral = false;

    /// Whether the actor that the collider belongs to is one the notifier reports: the first flag
    /// set decides, in the order of the fields; with none set nobody counts.
    bool Counts(engine::Collider& other) const;

private:
    void Notify(bool entered);
};

}  // namespace game

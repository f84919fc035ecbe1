#pragma once
#include "core/scene_util.h"
#include "enemies/stage_director.h"
#include "engine/base/curve.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_speed.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace game {

class AutoTurret;
class BossController;
class EnemySpawner;
class LevelTile;

/// The director of a boss stage: an arena of four hub tiles on the main path where the boss waits
/// out of play until the player steps in. Stepping in locks the arena, shows the boss to the
/// camera and starts the fight; while the boss lives, the arena's spawners keep the number of
/// zombies up; once it dies the arena opens, the camera sweeps round it in slow motion and the
/// zombies left fall.
class GenericBossStageDirector : public StageDirector, public IGameSpeedControl {
public:
    static void Describe(engine::TypeInfo<GenericBossStageDirector>& type);

    bool IsControllingGameSpeed() const override { return isControllingGameSpeed; }
    float TargetedGameSpeed() const override { return targetedGameSpeed; }
    virtual void OnBattleStarted() {}
    virtual void OnBattleEnded() {}

    void PrepareStage() override;
    void TriggerOn(const std::string& triggerTag, LevelTile* tile) override;

    engine::Ref<BossController> Boss() const { return boss; }
    LevelTile* HubRoot() const { return hubRoot; }
    bool BattleStarted() const { return battleStarted; }
    bool BattleEnded() const { return battleEnded; }
    float BattleTime() const { return battleTime; }
    const std::vector<engine::Ref<EnemySpawner>>& Spawners() const { return spawners; }

    /// Two points for each direction, from which the camera sweeps round the target.
    static std::vector<std::array<glm::vec3, 2>> ConstructSweeps(glm::vec3 target,
                                                                 const std::vector<glm::vec3>& directions);
    /// The first sweep that sees the target most often along its way.
    static std::array<glm::vec3, 2> PickBestSweep(const std::vector<std::array<glm::vec3, 2>>& sweeps,
                                                  glm::vec3 target);
    /// Where the introduction's camera stands to show the whole of a boss beneath the announcer's
    /// band that carries its name. The boss stands at `ground` facing the camera, and its body
    /// fills the box from `low` to `high`, measured from `ground` across the picture, up, and away
    /// from the camera. The camera stands south of it, `rise` metres up for each metre back, as
    /// near as its lens (`verticalFov` degrees, `aspect` its width over its height) allows and
    /// `slack` times as far off, and tips up or down to hold the body in that part of the picture.
    static PositionRotation FrameWholeBoss(glm::vec3 low, glm::vec3 high, glm::vec3 ground, float rise,
                                           float slack, float verticalFov, float aspect, float duration);

    std::string SpawnerName;
    int32_t MinCount = 10;
    float SpawnMaxCooldown = 5;
    std::string BossSpawnPointName = "boss-spawn-point";
    bool KillOffRemainingAtEnd = true;
    bool DoBossIntro = true;
    bool HideBossBeforeIntro = false;

protected:
    void InternalUpdate() override;

private:
    void EndBattle();
    engine::Routine BossIntroBehaviour();
    void KillOffRemaining();
    /// The arena's tiles that exist: none without a hub root.
    std::vector<LevelTile*> ArenaTiles() const;
    void SetBossActive(bool active);

    bool battleEnded = false;
    bool battleStarted = false;
    float battleTime = 0;
    engine::Ref<BossController> boss;
    /// Where the boss last stood, for the closing shot once its body is gone.
    glm::vec3 bossGround{0};
    LevelTile* hubRoot = nullptr;
    bool isControllingGameSpeed = false;
    float spawnCooldown = 0;
    std::vector<engine::Ref<EnemySpawner>> spawners;
    engine::Ref<engine::Node> spawnPoint;
    float targetedGameSpeed = 1;
    std::vector<engine::Ref<engine::Node>> hiddenEscort;
};

/// The camp's boss howls for help: every spawner of the arena lets one zombie out, one after
/// another.
class CampDirector : public GenericBossStageDirector {
public:
    static void Describe(engine::TypeInfo<CampDirector>& type);
    void ZombieAction(const std::string& actionTag, engine::Ref<ZombieController> zombie) override;

private:
    engine::Routine SummonRoutine(std::vector<engine::Ref<EnemySpawner>> order);
};

/// The rooftops' arena has a turret in its middle that the boss spins up each time it draws power
/// from a converter.
class RooftopDirector : public GenericBossStageDirector {
public:
    static void Describe(engine::TypeInfo<RooftopDirector>& type);
    void PrepareStage() override;
    void ZombieAction(const std::string& actionTag, engine::Ref<ZombieController> zombie) override;
    void OnBattleStarted() override;
    void OnBattleEnded() override;
    bool TurretSpinning() const { return turretSpinning; }
    engine::Ref<AutoTurret> CentralTurret() const { return centralTurret; }

    engine::Curve TurretSpinningCurve;
    bool StartStop = true;
    float TurretSpinningLength = 5;
    float SpinOverclock = 3;
    float FireRateOverclock = 3;

protected:
    void InternalUpdate() override;

private:
    engine::Ref<AutoTurret> centralTurret;
    float nominalSpinSpeed = 0;
    bool turretSpinning = false;
    float turretSpinningPhase = 0;
};

/// The desert's, the golf course's and the graveyard's arenas need nothing beyond the common rules.
class DesertDirector : public GenericBossStageDirector {
public:
    static void Describe(engine::TypeInfo<DesertDirector>&) {}
};
class GolfDirector : public GenericBossStageDirector {
public:
    static void Describe(engine::TypeInfo<GolfDirector>&) {}
};
class GraveyardDirector : public GenericBossStageDirector {
public:
    static void Describe(engine::TypeInfo<GraveyardDirector>&) {}
};

}  // namespace game

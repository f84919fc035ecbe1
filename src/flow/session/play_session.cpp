/*
 * Sets up a run, either new from a world, difficulty and seed or restored from saved JSON, and
 * answers questions about its stage, progress and cost. Both ways start from the same defaults,
 * fix the world and then derive what depends on it, such as the warp route and the designer. The
 * route is rebuilt from the seed, so a restored run gets the same one. Live values such as the
 * player and the stage time come from the game manager and fall back to null or 0 without one.
 */
#include "flow/session/play_session.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/world_progress.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "core/util.h"
#include "effects/powerups/powerup.h"
#include "enemies/session_designer.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "flow/manager/game_manager.h"
#include "flow/startup/game_constants.h"
#include "player/player_controller.h"

#include <algorithm>

namespace game {

namespace {

// Gives the place in the progression list, or -1 for a world that is not part of it.
int ProgressionIndexOf(const std::string& tag) {
    const auto& list = DataManager::Instance().ProgressionWorlds();
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Tag == tag) return i;
    return -1;
}

}  // namespace

const WorldDescriptor& PlaySession::WorldByTag(const std::string& tag) {
    const auto& all = DataManager::Instance().AllWorlds();
    // An unknown tag throws, so the constructors that use this never go on with a null world.
    if (!all.ContainsKey(tag)) throw engine::KeyError("No world with the tag '" + tag + "'");
    return *all.At(tag);
}

// Runs first in both construction paths: a restore then overwrites these values with the saved
// ones, and `WorldProgressAt` needs the account to be set.
void PlaySession::SetDefaults(UserAccount& account) {
    Level = 1;
    PowerupPercentage = 100;
    LastStageChestCollected = StageBossArrivalTime = LastStageBossKilledTime = -1;
    eventKeys.clear();
    ActivePerks.clear();
    StageBosses.clear();
    sessionWeapons.clear();
    worldWeaponsDealtDamage = std::map<std::string, int>{};
    Account = &account;
    worldVariant = account.OnboardingVariant();
    dropMultiplier = 1;
}

PlaySession::PlaySession(const std::string& world, const DifficultyScaling& difficulty, int powerupPercentage,
                         bool dirtyCheating, int sessionSeed, UserAccount& account,
                         PlayerController* playerController, bool tooYoungToDie,
                         const std::string& startingPowerup) {
    SetDefaults(account);
    IsTooYoungToDie = tooYoungToDie;
    // Set early because the warp flags, the stage limits and the progress lookup below read it.
    World = &WorldByTag(world);
    IsWarp = World->Warp;
    IsWarpExperimental = World->WarpExperimental;
    originalDifficulty = difficulty.Clone();
    SessionSeed = sessionSeed;
    // Depends on `World` and `SessionSeed`, which are both set by now.
    if (IsWarpExperimental) BuildWarpPoints();
    // Starting perk picks: a player without stats yet gets them at the first stage.
    initialPerksChecked = playerController && playerController->CurrentStats;
    // The flag is true only when player and stats both exist, so the pointers are read only then.
    UnclaimedPerks = initialPerksChecked ? playerController->CurrentStats->startingPerks : 0;
    if (UserData::GetBool("cheat.boost.enable", false)) {
        TriggerCheats();
        RememberedHealth = 100;
        Stage = std::max(0, UserData::GetInt("cheat.boost.stage", 7));
        // A warp run is not held to the world's stage count; other runs stop at the last stage.
        if (!IsWarp) Stage = std::min(Stage, World->StageCount() - 1);
        Level = std::clamp(UserData::GetInt("cheat.boost.level", 20), 1, 20);
        // The highest experience that still belongs to the level: level 1 gets 99, one short of
        // the cap of 100.
        XP = LevelThresholds::Caps()[static_cast<std::size_t>(Level)] - 1;
    }
    // Comes after the boost, which may have moved `Stage`. `WorldTag` is filled in only further
    // down, so the lookup uses the tag of `World`.
    IsRerun = Stage < WorldProgressAt(difficulty.ID);
    // A starting powerup is taken only on a rerun, and a tag the index does not know leaves the
    // remembered fields as they were.
    if (!startingPowerup.empty() && IsRerun) {
        if (auto powerup = PowerupIndex::Instance().GetPowerup(startingPowerup)) {
            RememberedPowerupTag = powerup->uniqueTag;
            RememberedPowerupUses = powerup->maxUses;
        }
    }
    Difficulty = difficulty;
    PowerupAdPicks = World->IntroWorld ? 0 : 1;
    // The developer boost's mark stays: the run cheats when either applies.
    IsCheating = IsCheating || dirtyCheating;
    WorldTag = World->Tag;
    WorldID = ProgressionIndexOf(WorldTag);
    PowerupPercentage = powerupPercentage;
    // With no main weapon equipped, the selected weapon fields keep their initial values.
    if (auto equipped = account.EquipmentInventory->GetEquippedItem(EquipmentSlotType::MainWeapon)) {
        SelectedWeaponLevel = equipped->level;
        SelectedWeaponTag = equipped->definition->uniqueTag;
    }
    IsCool = World->IntroWorld;
    FreshStart = true;
    if (UserData::GetBool("cheat.cool", false)) {
        IsCool = true;
        TriggerCheats();
    }
    if (UserData::GetBool("cheat.tooYoungToDie", false)) {
        IsTooYoungToDie = true;
        engine::LogInfo("Too Young To Die(tm) mode");
    }
    if (IsCool) engine::LogInfo("Engaging Cool Mode(tm)");
    // The stored number is this run's id, and the next one is saved at once: a stored 41 gives
    // this run 41 and the following run 42.
    SessionID = UserData::GetInt("session.UID", 0);
    UserData::SetInt("session.UID", SessionID + 1);
    UserData::Save();
    UpdateCounterPrefixes();
    // Planning receives the whole run, so it waits until world, difficulty, stage and seed are in
    // place.
    if (auto designer = SessionDesigner::ForWorld(*World)) designer->Plan(*this);
    engine::LogInfo("Difficulty scale = {}", engine::FormatNumber(DifficultyScale(), "0.00"));
}

// Builds the run through the first constructor and sets the stage last, so `startStage` also wins
// over a stage chosen by the developer boost.
PlaySession::PlaySession(const std::string& world, const DifficultyScaling& difficulty, int startStage,
                         int powerupPercentage, bool dirtyCheating, int sessionSeed, UserAccount& account,
                         PlayerController* playerController, bool tooYoungToDie,
                         const std::string& startingPowerup)
    : PlaySession(world, difficulty, powerupPercentage, dirtyCheating, sessionSeed, account, playerController,
                  tooYoungToDie, startingPowerup) {
    SessionWeaponCheck();
    CheckpointStart = true;
    Stage = startStage;
}

PlaySession::PlaySession(const Json& json, UserAccount& account) {
    SetDefaults(account);
    // Has to follow the defaults and come before the lines below, which dereference `World`.
    DeserializeFromJSON(json);
    // A saved run keeps its plan: it is not made again.
    Designer = SessionDesigner::ForWorld(*World);
    IsWarpExperimental = World->WarpExperimental;
    if (IsWarpExperimental) BuildWarpPoints();
}

PlaySession::~PlaySession() = default;

// Picks one subworld for the start and one per checkpoint. The shuffled list is used up first and
// random repeats fill the rest: 3 subworlds and 5 checkpoints give 6 points, the last 3 of them
// drawn at random.
void PlaySession::BuildWarpPoints() {
    std::vector<std::string> shuffled = World->SubworldTags;
    // An empty list would leave no first point to take and make the modulo below divide by zero.
    if (shuffled.empty())
        throw engine::Error("The experimental warp world '" + World->Tag + "' has no subworlds");
    // Shuffle and later draws share this one generator, so changing their number or order changes
    // the route of saved runs.
    FastRandom random(SessionSeed);
    Util::Shuffle(shuffled, random);
    warpPoints.clear();
    warpPoints.push_back(shuffled[0]);
    int count = static_cast<int>(shuffled.size());
    int checkpoints = static_cast<int>(World->WarpCheckpoints.size());
    for (int k = 1; k <= checkpoints; ++k) {
        // The draw is made unsigned before the modulo, because a negative number would give a
        // negative index.
        if (k < count)
            warpPoints.push_back(shuffled[static_cast<std::size_t>(k)]);
        else
            warpPoints.push_back(shuffled[static_cast<std::size_t>(static_cast<unsigned>(random.NextInt()) %
                                                                   static_cast<unsigned>(count))]);
    }
}

int PlaySession::WorldProgressAt(int difficultyID) const {
    // Without an account, or with a difficulty outside the table, the answer is -1; no stage lies
    // below that, so such a run is no rerun.
    if (!Account || difficultyID < 0 || difficultyID >= static_cast<int>(Account->WorldProgress.size()))
        return -1;
    return Account->WorldProgress[static_cast<std::size_t>(difficultyID)]->GetProgress(
        WorldTag.empty() && World ? World->Tag : WorldTag);
}

PlayerController* PlaySession::Player() const {
    return GMgr ? GMgr->PlayerCharacter().Get() : nullptr;
}

float PlaySession::StageTime() const {
    return GMgr ? GMgr->StageTime() : 0;
}

float PlaySession::RealPlaySessionTime() const {
    // The stored total plus what the present manager has measured so far.
    return RealTotalWorldTime + (GMgr ? GMgr->RealPlayTime() : 0);
}

int PlaySession::StageCount() const {
    return World ? World->StageCountFor(worldVariant) : 1;
}

bool PlaySession::HasNextStageInCurrentWorld() const {
    // Stages count from 0: of 10 stages, stage 8 has a next one and stage 9 has none.
    return Stage + 1 < StageCount();
}

bool PlaySession::HasAnyNextStage() const {
    if (HasNextStageInCurrentWorld()) return true;
    const auto& list = DataManager::Instance().ProgressionWorlds();
    // Past the world's last stage there is more to come unless this is the final world of the
    // progression. An empty list, or a world outside it, also counts as having more.
    return list.Count() == 0 || list[list.Count() - 1]->Tag != WorldTag;
}

bool PlaySession::IsEndBossStage() const {
    // The empty table is ruled out first, since its size minus one would wrap around.
    if (!World || !World->HasEndBoss || World->BaseStageCount.empty()) return false;
    std::size_t variant = std::min<std::size_t>(static_cast<std::size_t>(std::max(worldVariant, 0)),
                                                World->BaseStageCount.size() - 1);
    // The end boss comes right after the base stages: a base count of 10 puts it at stage 10,
    // counted from 0.
    return Stage == World->BaseStageCount[variant];
}

bool PlaySession::IntroMode() const {
    return World && World->IntroWorld;
}

bool PlaySession::IsHomeBase() const {
    return World && (World->HomeBase || World->Tag == GameConstants::HomeBaseWorldTag);
}

int PlaySession::FlatProgressionID() const {
    return World ? DataManager::Instance().GetFlatProgressionID(*World, Difficulty.ID) : -1;
}

// Each difficulty continues where the one before it ended. With 10 progression worlds and a
// modifier of 1, the world at index 2 has scale 3 on difficulty 0 and 13 on difficulty 1.
float PlaySession::DifficultyScale() const {
    float p = static_cast<float>(DataManager::Instance().ProgressionWorlds().Count());
    float d = static_cast<float>(Difficulty.ID);
    if (!World) return 1;
    // Worlds outside the progression are rated like its first world; this test comes first, so it
    // also covers warp worlds without an index.
    if (World->ProgressionIndex < 0) return World->DifficultyModifier * (d * p + 1);
    // Integer division: the scale rises by 1 for each full `WarpRankStages` stages, and the
    // world's modifier plays no part.
    if (IsWarp) return d * p + 1 + static_cast<float>(Stage / WarpRankStages);
    return World->DifficultyModifier * (static_cast<float>(World->ProgressionIndex) + 1 + d * p);
}

int PlaySession::ReviveCost() const {
    return Difficulty.GetReviveCostForStage(Stage);
}

int PlaySession::MaxReviveCost() const {
    return Difficulty.GetReviveCostForStage(IsWarp ? 50 : StageCount());
}

// Null when there is no plan, when it is not an array or when it has no entry for this stage. The
// pointer leads into `DesignerData` and holds only while that stays unchanged.
const Json* PlaySession::StageDesignerData() const {
    if (!DesignerData || !DesignerData->is_array() || Stage < 0 ||
        Stage >= static_cast<int>(DesignerData->size()))
        return nullptr;
    return &(*DesignerData)[static_cast<std::size_t>(Stage)];
}

std::vector<std::pair<std::string, int>> PlaySession::ZombieDamageDealtSorted() const {
    std::vector<std::pair<std::string, int>> sorted(zombieDamageDealt.begin(), zombieDamageDealt.end());
    // Highest damage first; equal amounts keep the order of the source container.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

}  // namespace game

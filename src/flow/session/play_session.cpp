#include "flow/session/play_session.h"
#include "effects/powerups/powerup.h"
#include "enemies/boss_controller.h"
#include "enemies/session_designer.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"

#include "account/account.h"
#include "account/progress/world_progress.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/abilities/player_ability.h"
#include "actors/core/actor.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "effects/powerups/powerup.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/numeric.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "services/analytics.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int ProgressionIndexOf(const std::string& tag) {
    const auto& list = DataManager::Instance().ProgressionWorlds();
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Tag == tag) return i;
    return -1;
}

}  // namespace

const WorldDescriptor& PlaySession::WorldByTag(const std::string& tag) {
    const auto& all = DataManager::Instance().AllWorlds();
    if (!all.ContainsKey(tag)) throw engine::KeyError("No world with the tag '" + tag + "'");
    return *all.At(tag);
}

// Construction.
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
    World = &WorldByTag(world);
    IsWarp = World->Warp;
    IsWarpExperimental = World->WarpExperimental;
    originalDifficulty = difficulty.Clone();
    SessionSeed = sessionSeed;
    if (IsWarpExperimental) BuildWarpPoints();
    // Starting perk picks: a player without stats yet gets them at the first stage.
    initialPerksChecked = playerController && playerController->CurrentStats;
    UnclaimedPerks = initialPerksChecked ? playerController->CurrentStats->startingPerks : 0;
    if (UserData::GetBool("cheat.boost.enable", false)) {
        TriggerCheats();
        RememberedHealth = 100;
        Stage = std::max(0, UserData::GetInt("cheat.boost.stage", 7));
        if (!IsWarp) Stage = std::min(Stage, World->StageCount() - 1);
        Level = std::clamp(UserData::GetInt("cheat.boost.level", 20), 1, 20);
        XP = LevelThresholds::Caps()[static_cast<std::size_t>(Level)] - 1;
    }
    IsRerun = Stage < WorldProgressAt(difficulty.ID);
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
    if (auto equipped = account.EquipmentInventory->Equipped(EquipmentSlotType::MainWeapon)) {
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
    SessionID = UserData::GetInt("session.UID", 0);
    UserData::SetInt("session.UID", SessionID + 1);
    UserData::Save();
    UpdateCounterPrefixes();
    if (auto designer = SessionDesigner::ForWorld(*World)) designer->Plan(*this);
    engine::LogInfo("Difficulty scale = {}", engine::FormatNumber(DifficultyScale(), "0.00"));
}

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
    DeserializeFromJSON(json);
    // A saved run keeps its plan: it is not made again.
    Designer = SessionDesigner::ForWorld(*World);
    IsWarpExperimental = World->WarpExperimental;
    if (IsWarpExperimental) BuildWarpPoints();
}

PlaySession::~PlaySession() = default;

void PlaySession::BuildWarpPoints() {
    std::vector<std::string> shuffled = World->SubworldTags;
    if (shuffled.empty())
        throw engine::Error("The experimental warp world '" + World->Tag + "' has no subworlds");
    FastRandom random(SessionSeed);
    Util::Shuffle(shuffled, random);
    warpPoints.clear();
    warpPoints.push_back(shuffled[0]);
    int count = static_cast<int>(shuffled.size());
    int checkpoints = static_cast<int>(World->WarpCheckpoints.size());
    for (int k = 1; k <= checkpoints; ++k) {
        if (k < count)
            warpPoints.push_back(shuffled[static_cast<std::size_t>(k)]);
        else
            warpPoints.push_back(shuffled[static_cast<std::size_t>(static_cast<unsigned>(random.NextInt()) %
                                                                   static_cast<unsigned>(count))]);
    }
}

int PlaySession::WorldProgressAt(int difficultyID) const {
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
    return RealTotalWorldTime + (GMgr ? GMgr->RealPlayTime() : 0);
}

int PlaySession::StageCount() const {
    return World ? World->StageCountFor(worldVariant) : 1;
}

bool PlaySession::HasNextStageInCurrentWorld() const {
    return Stage + 1 < StageCount();
}

bool PlaySession::HasAnyNextStage() const {
    if (HasNextStageInCurrentWorld()) return true;
    const auto& list = DataManager::Instance().ProgressionWorlds();
    return list.Count() == 0 || list[list.Count() - 1]->Tag != WorldTag;
}

bool PlaySession::IsEndBossStage() const {
    if (!World || !World->HasEndBoss || World->BaseStageCount.empty()) return false;
    std::size_t variant = std::min<std::size_t>(static_cast<std::size_t>(std::max(worldVariant, 0)),
                                                World->BaseStageCount.size() - 1);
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

float PlaySession::DifficultyScale() const {
    float p = static_cast<float>(DataManager::Instance().ProgressionWorlds().Count());
    float d = static_cast<float>(Difficulty.ID);
    if (!World) return 1;
    if (World->ProgressionIndex < 0) return World->DifficultyModifier * (d * p + 1);
    if (IsWarp) return d * p + 1 + static_cast<float>(Stage / WarpRankStages);
    return World->DifficultyModifier * (static_cast<float>(World->ProgressionIndex) + 1 + d * p);
}

int PlaySession::ReviveCost() const {
    return Difficulty.GetReviveCostForStage(Stage);
}

int PlaySession::MaxReviveCost() const {
    return Difficulty.GetReviveCostForStage(IsWarp ? 50 : StageCount());
}

const Json* PlaySession::StageDesignerData() const {
    if (!DesignerData || !DesignerData->is_array() || Stage < 0 ||
        Stage >= static_cast<int>(DesignerData->size()))
        return nullptr;
    return &(*DesignerData)[static_cast<std::size_t>(Stage)];
}

std::vector<std::pair<std::string, int>> PlaySession::ZombieDamageDealtSorted() const {
    std::vector<std::pair<std::string, int>> sorted(zombieDamageDealt.begin(), zombieDamageDealt.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

// Stage lifecycle.
void PlaySession::StartStage(GameManager& gmgr, PlayerController* player) {
    auto tracker = SessionTracker::Current();
    if (tracker && !IsHomeBase()) {
        SavedGame::SaveRun(*this, tracker.get(), SavedGame::DefaultKey);
        engine::LogInfo("Session auto-saved.");
    }
    Account::SaveMyAccount();
    shopTrackers.clear();
    int progress = WorldProgressAt(Difficulty.ID);
    HasWatchedRewardedAd = IsStageFinished = false;
    WarpRankGemReward = StageDukats = StageGems = StageChestsColected = StageItemsUsed = StageBossesKilled =
        0;
    StageKills = 0;
    LastStageChestCollected = StageBossArrivalTime = LastStageBossKilledTime = -1;
    stageWeaponsDealtDamage = std::map<std::string, int>{};
    stageProjectilesFired.clear();
    stageProjectilesHit.clear();
    stagePowerupsUsed.clear();
    zombieDamageDealt.clear();
    IsRerun = Stage < progress;
    GMgr = &gmgr;
    if (player) player->ReadStats(true, false);
    if (!IsCheating && Stage > UserData::GetInt("account.maxStage", 0)) {
        UserData::SetInt("account.maxStage", Stage);
        UserData::Save();
    }
    AnalyticsManager::EV_StageStart(GMgr.Get(), *this);
    AnnounceStage();
    UpdateCounterPrefixes();
    // The stage's planned enrichers get their start of the stage.
    if (auto generator = gmgr.Generator(); Designer && generator && !IsHomeBase()) {
        const Json* data = StageDesignerData();
        Designer->StageStartHook(*generator, *this, data ? *data : Json::object());
    }
    Account::SaveMyAccount();
}

void PlaySession::AnnounceStage() const {
    if (IsHomeBase() || !World) return;
    RunScreens& screens = RunScreens::Of(GMgr);
    auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return text;
    };
    int stageCount = StageCount();
    // A stage script may name its stage; that name replaces the numbered title.
    auto generator = GMgr ? GMgr->Generator() : engine::Ref<RoomGenerator>();
    const std::string custom = generator ? generator->CustomStageTitle() : std::string();
    std::string title =
        custom.empty() ? upper(LocMan::Format("STAGE_NUMBER_ANNOUNCE", Stage + 1, stageCount)) : custom;
    std::string worldName = World->UIName();
    std::string setting = worldName + " (" + Difficulty.LocName() + ")";
    if (IsWarp) {
        int rank = Stage / WarpRankStages + 1;
        if (Stage % WarpRankStages == 0)
            screens.AnnounceStage(LocMan::Format("WARP_RANK_ANNOUNCE_EXC", rank),
                                  LocMan::Format("WARP_STAGE_ANNOUNCE", 1, 5),
                                  LocMan::Get("STAGE_ANNOUNCE_GET_STARTED"), 2);
        else if (Stage % WarpRankStages == 4)
            screens.AnnounceStage(upper(LocMan::Format("WARP_STAGE_ANNOUNCE", 5, 5)),
                                  LocMan::Format("WARP_RANK_ANNOUNCE", rank),
                                  LocMan::Get("STAGE_ANNOUNCE_ALMOST_THERE"), 2);
        else
            screens.AnnounceStage(upper(LocMan::Format("WARP_STAGE_ANNOUNCE", Stage % WarpRankStages + 1, 5)),
                                  LocMan::Format("WARP_RANK_ANNOUNCE", rank),
                                  LocMan::Get("STAGE_ANNOUNCE_GO"), 2);
        return;
    }
    if (IsWarpExperimental) {
        for (const auto& checkpoint : World->WarpCheckpoints)
            if (checkpoint.StageID == Stage + 1) {
                if (checkpoint.Checkpoint) {
                    screens.AnnounceStage(title, setting, upper(LocMan::Get("STAGE_ANNOUNCE_CHECKPOINT")),
                                          0.5f);
                    return;
                }
                break;
            }
    }
    const std::string finalTitle = custom.empty() ? LocMan::Get("STAGE_ANNOUNCE_FINAL") : custom;
    if (IsEndBossStage())
        screens.AnnounceStage(finalTitle, worldName, LocMan::Get("STAGE_ANNOUNCE_BOSS"), 0.5f);
    else if (Stage + 1 == stageCount)
        screens.AnnounceStage(finalTitle, worldName, LocMan::Get("STAGE_ANNOUNCE_ALMOST_THERE"), 0.5f);
    else if (Stage == 0)
        screens.AnnounceStage(title, setting, LocMan::Get("STAGE_ANNOUNCE_GET_STARTED"), 2);
    else
        screens.AnnounceStage(title, setting, LocMan::Get("STAGE_ANNOUNCE_GO"), 0.5f);
}

void PlaySession::FinishStage() {
    if (IsStageFinished) return;
    IsStageFinished = true;
    CheckpointStart = HealOnStart = StageForcedCheckpoint = false;
    TotalWorldTime += GMgr ? GMgr->StageTime() : 0;
    RealTotalWorldTime += GMgr ? GMgr->RealPlayTime() : 0;
    for (auto& weapon : sessionWeapons)
        weapon.StageEndReload();
    try {
        AnalyticsManager::EV_StageComplete(GMgr.Get(), *this, true);
        if (!StageBosses.empty()) AnalyticsManager::EV_BossLevelReport(GMgr.Get(), *this);
        for (const auto& shop : shopTrackers) {
            if (!shop) continue;
            if (shop->PurchasedViaAd) HasWatchedRewardedAd = true;
            if (shop->Visited < 0)
                AnalyticsManager::EV_Kiosk(GMgr.Get(), *this, shop->Type, shop->PurchasedItems, shop->Items,
                                           shop->PurchasedViaAd, shop->PurchasedViaGems,
                                           shop->ConvertedGemsToDukats, shop->Visited, false);
        }
    } catch (const std::exception& error) {
        engine::LogError("Analytics error : {}", error.what());
    }
    if (GMgr) GMgr->ClearTimer();
    if (PlayerController* player = Player()) RememberedHealth = player->Health;
    if ((Stage + 2) % 10 == 0) PowerupAdPicks += 1;
    if (PlayerController* player = Player()) {
        if (auto held = player->Weapon()) UpdatePickedWeapon(SessionWeapon::Of(*held));
        LeftoverSoftCurrencyDebt = player->SoftCurrencyDebt();
        const bool carries = player->CurrentPowerup && player->CurrentPowerup->UsesRemaining() > 0;
        RememberedPowerupTag = carries ? player->CurrentPowerup->UniqueTag() : std::string();
        RememberedPowerupUses = carries ? player->CurrentPowerup->UsesRemaining() : 0;
    }
    if (auto tracker = SessionTracker::Current()) tracker->NotifyStageCompleted(Stage);
    if (Account && Difficulty.ID < static_cast<int>(Account->WorldProgress.size())) {
        WorldProgress& progress = *Account->WorldProgress[static_cast<std::size_t>(Difficulty.ID)];
        int recorded = progress.GetProgress(WorldTag);
        if (!IsWarp) {
            if (recorded < Stage + 1) progress.UpdateWorldProgress(WorldTag, Stage + 1, true, false);
        } else if (Stage % WarpRankStages == WarpRankStages - 1 && Stage / WarpRankStages >= recorded) {
            engine::LogInfo("Best rank so far: {}", Stage / WarpRankStages + 1);
            progress.UpdateWorldProgress(WorldTag, Stage / WarpRankStages + 1, true, false);
            WarpRankGemReward = Util::CeilPercent(100 + 20 * (Stage / WarpRankStages), Difficulty.Gem);
            Account->Wallet->AddAmount(
                Currency::Gem(), WarpRankGemReward,
                "warp_D" + std::to_string(Difficulty.ID) + "_S" + std::to_string(Stage));
            AnalyticsManager::CUR_EarnCurrency(Currency::Gem(), WarpRankGemReward, FlowPoint::Gameplay,
                                               "WARP_GEM_REWARD");
            engine::LogInfo("Rank reward: {}", WarpRankGemReward);
        }
    }
    if (Stage + 1 == StageCount() && Account) {
        std::string d = Lower(Difficulty.Name);
        static constexpr void (*WorldCompletions[])() = {
            AnalyticsManager::EV_FirstWorldCompleted, AnalyticsManager::EV_SecondWorldCompleted,
            AnalyticsManager::EV_ThirdWorldCompleted, AnalyticsManager::EV_FourthWorldCompleted,
            AnalyticsManager::EV_FifthWorldCompleted, AnalyticsManager::EV_SixthWorldCompleted};
        if (WorldID >= 0 && WorldID <= 5) WorldCompletions[WorldID]();
        Account->Counters().PutNewTime("worldTime." + d + "." + WorldTag + "." + SelectedWeaponTag,
                                       RealTotalWorldTime);
        Account->Counters().IncrementIntCounter("worldCompletion.difficulty." + d + "." + WorldTag, 1);
        Account->Counters().IncrementIntCounter(
            "worldCompletion.weapon." + SelectedWeaponTag + "." + WorldTag, 1);
        Account->Counters().IncrementIntCounter("worldCompletion.general." + WorldTag, 1);
    }
    StageBosses.clear();
}

void PlaySession::FailStage() {
    if (IsStageFinished) return;
    IsStageFinished = true;
    CheckpointStart = false;
    TotalWorldTime += GMgr ? GMgr->StageTime() : 0;
    RealTotalWorldTime += GMgr ? GMgr->RealPlayTime() : 0;
    try {
        AnalyticsManager::EV_StageComplete(GMgr.Get(), *this, false);
        AnalyticsManager::EV_GameSessionEnd(*this, SessionTracker::Current().get());
    } catch (const std::exception& error) {
        engine::LogError("Analytics error : {}", error.what());
    }
    if (GMgr) GMgr->ClearTimer();
    if (auto tracker = SessionTracker::Current()) {
        tracker->NotifyPlayerDied();
        tracker->NotifyDone();
    }
}

void PlaySession::IncrementStage() {
    if (!IsStageFinished) return;
    Stage += 1;
    IsRerun = Stage < WorldProgressAt(Difficulty.ID);
    AdjustWarpDifficulty();
    if (perkListsBuilt) UpdateEligiblePerks();
    IsStageFinished = false;
}

void PlaySession::AdjustWarpDifficulty() {
    Difficulty = IsWarp ? originalDifficulty.Emwarpen(std::max(0, Stage - 19)) : originalDifficulty.Clone();
}

void PlaySession::UpdateCounterPrefixes() {
    std::string d = Lower(Difficulty.Name);
    std::string w = WorldTag;
    CounterKillPrefix = "kills." + d + "." + w + ".";
    CounterItemUse = "itemUse." + d + "." + w + ".";
    CounterItemPickup = "itemPickup." + d + "." + w + ".";
    CounterActions = "actions." + d + "." + w + ".";
    CounterSpecialPrefix = "specials." + d + "." + w + ".";
}

std::string PlaySession::Signature() const {
    std::string signature =
        "D" + std::to_string(Difficulty.ID) + "_W" + std::to_string(WorldID) + "_S" + std::to_string(Stage);
    if (PowerupPercentage > 100) signature += "_PP";
    return signature;
}

MetaChest PlaySession::GenerateStageChest(MetaChest::ChestType rarity) const {
    MetaChest chest;
    chest.Type = rarity;
    chest.Defered = true;
    chest.SpecialTag = "STAGE_" + Signature();
    if (Account)
        chest.Progression =
            ProgressionSnapshot::CreateFor(*Account, World ? World->Tag : "", Difficulty.ID, Stage);
    return chest;
}

void PlaySession::IncrementChestPickup() {
    StageChestsColected++;
    ChestsCollected++;
    LastStageChestCollected = StageTime();
}

void PlaySession::IncrementPowerupsUsed(const std::string& powerupTag) {
    PowerupChargesUsed++;
    stagePowerupsUsed[powerupTag] += 1;
}

void PlaySession::DamageDealt(int damage, const std::string& weaponTag) {
    if (!stageWeaponsDealtDamage || !worldWeaponsDealtDamage) return;
    (*stageWeaponsDealtDamage)[weaponTag] += damage;
    (*worldWeaponsDealtDamage)[weaponTag] += damage;
}

void PlaySession::StageBossGenerated(const BossController* boss) {
    if (boss) StageBosses.push_back(boss->uniqueTag);
    StageBossArrivalTime = StageTime();
}

void PlaySession::RegisterFirstZombieKill() {
    if (!Account) return;
    StatCounter* kills = Account->Counters().GetCounter("kills", true);
    if (kills && kills->HasValue() && kills->IntValue() == 1) FirstZombieKilledTime = SessionTime();
}

void PlaySession::BossKilled() {
    BossesKilled++;
    StageBossesKilled++;
    LastStageBossKilledTime = StageTime();
}

void PlaySession::IncrementResurrections(bool ad) {
    Resurrections++;
    if (ad)
        HasRevivedViaAd = HasWatchedRewardedAd = true;
    else
        HasRevivedViaGems = true;
}

void PlaySession::IncrementShops(std::shared_ptr<GameShopTracker> tracker) {
    shopTrackers.push_back(std::move(tracker));
    ShopsGenerated++;
}

void PlaySession::RollPowerup(const std::string& powerupTag) {
    HasWatchedRewardedAd = true;
    PowerupAdPicks = std::max(0, PowerupAdPicks - 1);
    if (PlayerController* player = Player())
        player->HandlePowerupPickup(PowerupIndex::Instance().GetPowerup(powerupTag), "ad", 0);
}

void PlaySession::TriggerCheats() {
    if (IsCheating) return;
    IsCheating = true;
    engine::LogInfo("Started cheating!");
}

void PlaySession::InformCrashReporter() const {
    Lifecycle::SetCrashReportProperty("world", WorldTag);
    Lifecycle::SetCrashReportProperty("difficulty", std::to_string(Difficulty.ID));
    Lifecycle::SetCrashReportProperty("stage", std::to_string(Stage));
    Lifecycle::SetCrashReportProperty("weapon", SelectedWeaponTag);
    Lifecycle::SetCrashReportProperty("rerun", IsRerun ? "True" : "False");
}

void PlaySession::ClearCrashReporter() {
    for (const char* key : {"world", "difficulty", "stage", "weapon", "rerun"})
        Lifecycle::SetCrashReportProperty(key, "");
}

// Experience and perks.
int PlaySession::AwardXP(int xp, bool autoPick) {
    if (PlayerController* player = Player(); player && player->CurrentStats)
        xp = engine::RoundToInt(static_cast<float>(xp) * player->CurrentStats->xpMultiplier);
    XP += xp;
    while (XP >= NextLevelXP() && Level < MaxRunLevel) {
        Level += 1;
        UnclaimedPerks += 1;
        if (auto actor = GMgr ? GMgr->PlayerCharacter<Actor>() : engine::Ref<Actor>();
            actor && actor->CurrentStats)
            actor->Heal(actor->CurrentStats->levelUpHeal, false, true);
        UpdateEligiblePerks();
        if (GMgr) GMgr->NotifyLevelUp(*this, autoPick);
    }
    return xp;
}

int PlaySession::NextLevelXP() const {
    return LevelThresholds::Caps()[static_cast<std::size_t>(std::clamp(Level, 0, LevelThresholds::LevelCap))];
}

int PlaySession::PreviousLevelXP() const {
    return LevelThresholds::Caps()[static_cast<std::size_t>(
        std::clamp(Level - 1, 0, LevelThresholds::LevelCap))];
}

int PlaySession::AwardWeaponXP(int xp) {
    PlayerController* player = Player();
    auto weapon = player ? player->Weapon() : engine::Ref<WeaponController>();
    if (weapon && Account && Account->EquipmentInventory)
        if (auto item = DataManager::Instance().Equipment().Get(weapon->uniqueTag))
            Account->EquipmentInventory->AddEquipmentMastery(*item, xp, true);
    return xp;
}

void PlaySession::CheckInitialPerks() {
    PlayerController* player = Player();
    if (!player || !player->CurrentStats || initialPerksChecked) return;
    initialPerksChecked = true;
    UnclaimedPerks += player->CurrentStats->startingPerks;
}

void PlaySession::EnsurePerkLists() {
    if (!perkListsBuilt) UpdateEligiblePerks();
}

void PlaySession::UpdateEligiblePerks() {
    perkListsBuilt = true;
    eligiblePerks.clear();
    eligibleCoolPerks.clear();
    dummyPerks.clear();
    const auto& all = DataManager::Instance().Perks().perks;
    for (const auto& perk : all) {
        if (!perk) continue;
        if (CanActivatePerk(*perk, false)) {
            eligiblePerks.push_back(perk.get());
            if (perk->isCool) eligibleCoolPerks.push_back(perk.get());
            dummyPerks.push_back(perk.get());
        } else if (CanActivatePerk(*perk, true)) {
            dummyPerks.push_back(perk.get());
        }
    }
    while (dummyPerks.size() < 2 && !all.empty())
        dummyPerks.push_back(
            all[static_cast<std::size_t>(Util::EngineRange(0, static_cast<int>(all.size())))].get());
    std::string names;
    for (const auto* perk : eligiblePerks)
        names += (names.empty() ? "" : ", ") + perk->name;
    engine::LogInfo("PERKS UPDATE: {}", names);
    shuffledPerks = eligiblePerks;
    Util::Shuffle(shuffledPerks, Util::SharedRandom());
    eligibleRobin = 0;
    shuffledCoolPerks = eligibleCoolPerks;
    Util::Shuffle(shuffledCoolPerks, Util::SharedRandom());
    eligibleCoolRobin = 0;
}

const std::vector<const PerkDescriptor*>& PlaySession::EligiblePerks() {
    EnsurePerkLists();
    return eligiblePerks;
}

const std::vector<const PerkDescriptor*>& PlaySession::DummyPerks() {
    EnsurePerkLists();
    return dummyPerks;
}

bool PlaySession::CanActivatePerk(const PerkDescriptor& perk, bool ignoreLevels) const {
    for (const auto& required : perk.requirements)
        if (std::find(ActivePerks.begin(), ActivePerks.end(), required) == ActivePerks.end()) return false;
    for (const auto& active : ActivePerks)
        for (const auto& conflict : perk.conflicts)
            if (active.rfind(conflict, 0) == 0) return false;
    if (!ignoreLevels) {
        if (Stage < perk.minStage) return false;
        if (std::max(0, FlatProgressionID()) < perk.minProgression) return false;
        if (IntroMode() && !perk.allowInIntro) return false;
        if (IsWarp && !perk.allowInWarp) return false;
        const PlayerController* player = Player();
        const int bonus = player && player->CurrentStats ? player->CurrentStats->startingPerks : 0;
        if (Level + bonus < perk.minLevel) return false;
    }
    if (perk.consumable) return true;
    if (std::find(ActivePerks.begin(), ActivePerks.end(), perk.uniqueTag) != ActivePerks.end()) return false;
    // Without a character yet, the run has neither an ability nor an additional pool.
    static const std::vector<std::string> noPool;
    const PlayerController* player = Player();
    std::optional<std::string> ability;
    if (player && player->Ability()) ability = player->Ability()->Tag;
    if (!perk.IsApplicableTo(ability, player ? player->AdditionalPerkPool : noPool)) return false;
    if (perk.perkLevel < 1) return true;
    for (const auto& active : ActivePerks) {
        std::string prefix;
        int level = PerkDescriptor::GetPerkLevel(active, &prefix);
        if (prefix == perk.commonName) return perk.perkLevel == level + 1;
    }
    return perk.perkLevel == 1;
}

const PerkDescriptor* PlaySession::GetRandomEligibleCoolPerk() {
    EnsurePerkLists();
    if (shuffledCoolPerks.empty()) return nullptr;
    eligibleCoolRobin = (eligibleCoolRobin + 1) % static_cast<int>(shuffledCoolPerks.size());
    return shuffledCoolPerks[static_cast<std::size_t>(eligibleCoolRobin)];
}

const PerkDescriptor* PlaySession::GetRandomEligiblePerk(
    bool includeHealing, const std::vector<const PerkDescriptor*>* exclusionList) {
    EnsurePerkLists();
    if (shuffledPerks.empty()) return nullptr;
    std::vector<const PerkDescriptor*> candidates;
    for (const auto* perk : shuffledPerks)
        if (!exclusionList ||
            std::find(exclusionList->begin(), exclusionList->end(), perk) == exclusionList->end())
            candidates.push_back(perk);
    auto nextRobin = [this] {
        eligibleRobin = (eligibleRobin + 1) % static_cast<int>(shuffledPerks.size());
        return shuffledPerks[static_cast<std::size_t>(eligibleRobin)];
    };
    auto weighted = [&]() -> const PerkDescriptor* {
        std::vector<FrequencyOf<const PerkDescriptor*>> table;
        for (const auto* perk : candidates)
            table.emplace_back(perk, perk->Frequency());
        auto* picked = Util::PickByFrequency(table, &Util::SharedRandom());
        return picked ? picked->Item : nullptr;
    };
    if (includeHealing) return IsCool ? nextRobin() : weighted();
    for (std::size_t attempt = 0; attempt < candidates.size(); ++attempt) {
        const PerkDescriptor* perk = IsCool ? nextRobin() : weighted();
        if (perk && !perk->IsHealingPerk()) return perk;
    }
    return nullptr;
}

std::vector<const PerkDescriptor*> PlaySession::GetEligibleSelection(int count, bool injectHealing) {
    EnsurePerkLists();
    std::vector<const PerkDescriptor*> healing;
    for (const auto& perk : DataManager::Instance().Perks().perks)
        if (perk && perk->IsHealingPerk() && CanActivatePerk(*perk, false)) healing.push_back(perk.get());
    float healthFraction = 1;
    if (PlayerController* player = Player())
        healthFraction = player->MaxHealth() > 0 ? player->HealthFraction() : 1;
    bool covered = healthFraction > 0.75f;
    std::vector<const PerkDescriptor*> selection;
    auto contains = [&](const PerkDescriptor* perk) {
        return std::find(selection.begin(), selection.end(), perk) != selection.end();
    };
    if (IsCool)
        for (int i = 0; i < count; ++i)
            if (const PerkDescriptor* perk = GetRandomEligibleCoolPerk(); perk && !contains(perk)) {
                selection.push_back(perk);
                if (perk->IsHealingPerk()) covered = true;
            }
    for (std::size_t tries = 0; tries < eligiblePerks.size() && static_cast<int>(selection.size()) < count;
         ++tries) {
        const PerkDescriptor* perk = GetRandomEligiblePerk(!covered, &selection);
        if (perk && !contains(perk)) {
            selection.push_back(perk);
            if (perk->IsHealingPerk()) covered = true;
        }
    }
    Util::Shuffle(selection, Util::SharedRandom());
    bool hasHealing =
        std::any_of(selection.begin(), selection.end(), [](auto* perk) { return perk->IsHealingPerk(); });
    if (!hasHealing && !healing.empty() &&
        (static_cast<int>(selection.size()) < count ||
         (injectHealing && !covered && PerksClaimed >= 1 && healthFraction < 0.5f))) {
        engine::LogInfo("Injecting a healing perk!");
        const PerkDescriptor* injected = Util::PickAtRandom(healing);
        if (selection.empty())
            selection.push_back(injected);
        else
            selection[0] = injected;
    }
    return selection;
}

bool PlaySession::AddPerk(const PerkDescriptor& perk, GameManager* gmgr, bool firstTime, bool fromLevelUp) {
    if (!CanActivatePerk(perk, false)) return false;
    if (perk.perkLevel > 1)
        for (int k = 1; k < perk.perkLevel; ++k)
            std::erase(ActivePerks, perk.commonName + "_" + std::to_string(k));
    PerksClaimed += 1;
    if (fromLevelUp && UnclaimedPerks > 0) UnclaimedPerks -= 1;
    if (perk.consumable) {
        if (!const_cast<PerkDescriptor&>(perk).Apply(gmgr, this, firstTime, 1)) return false;
        UpdateEligiblePerks();
        return true;
    }
    ActivePerks.push_back(perk.uniqueTag);
    if (PlayerController* player = Player()) player->ReadPerks(&perk);
    UpdateEligiblePerks();
    return true;
}

void PlaySession::IncrementRerolls(bool ad) {
    rerolls += 1;
    if (ad) HasWatchedRewardedAd = true;
}

// Run weapons.
SessionWeapon* PlaySession::GetSessionWeapon(const std::string& weaponTag) {
    for (auto& weapon : sessionWeapons)
        if (weapon.WeaponTag == weaponTag) return &weapon;
    return nullptr;
}

bool PlaySession::HasSessionWeapon(const std::string& weaponTag) const {
    return std::any_of(sessionWeapons.begin(), sessionWeapons.end(),
                       [&](const SessionWeapon& weapon) { return weapon.WeaponTag == weaponTag; });
}

std::string PlaySession::DefaultWeaponTag() const {
    if (PlayerController* player = Player()) return player->DefaultWeapon;
    if (!Account) return {};
    auto character = DataManager::Instance().Characters().Get(Account->CharacterInventory->ActiveCharacter);
    return character ? character->defaultWeapon : std::string();
}

void PlaySession::UpdatePickedWeapon(const SessionWeapon& weapon) {
    if (SessionWeapon* held = GetSessionWeapon(weapon.WeaponTag)) {
        if (weapon.TotalAmmoCount != 0 || weapon.MagAmmoCount != 0) {
            held->UpdateAmmo(weapon.TotalAmmoCount, weapon.MagAmmoCount);
        } else {
            held->UpdateAmmo(0, 0);
            // An empty weapon is put away for the default one.
            Feedback::Of(GMgr).PutAwayEmptyWeapon();
        }
        return;
    }
    sessionWeapons.push_back(weapon);
    if (sessionWeapons.size() > 2) {
        std::string defaultTag = DefaultWeaponTag();
        auto dropped =
            std::find_if(sessionWeapons.begin(), sessionWeapons.end(), [&](const SessionWeapon& held) {
                return held.WeaponTag != weapon.WeaponTag && held.WeaponTag != defaultTag;
            });
        if (dropped != sessionWeapons.end()) {
            const std::string droppedTag = dropped->WeaponTag;
            sessionWeapons.erase(dropped);
            Feedback::Of(GMgr).RemoveCarriedWeapon(droppedTag);
        }
    }
    if (const SessionWeapon* added = GetSessionWeapon(weapon.WeaponTag))
        Feedback::Of(GMgr).AddCarriedWeapon(*added);
}

int PlaySession::LastMagAmmoCount(const std::string& weaponTag, int currentMagazineSize) const {
    for (const auto& weapon : sessionWeapons)
        if (weapon.WeaponTag == weaponTag) return weapon.MagAmmoCount;
    return currentMagazineSize;
}

int PlaySession::LastTotalAmmoCount(const std::string& weaponTag, int totalAmmo,
                                    int currentMagazineSize) const {
    for (const auto& weapon : sessionWeapons)
        if (weapon.WeaponTag == weaponTag) return weapon.TotalAmmoCount;
    // A limited reserve stops at 0; an unlimited one stays negative.
    if (totalAmmo < 0) return totalAmmo;
    return std::max(0, totalAmmo - currentMagazineSize);
}

void PlaySession::RefillAmmo() {
    for (auto& weapon : sessionWeapons) {
        weapon.MagAmmoCount = weapon.MagazineSize;
        if (weapon.TotalAmmoCount >= 0)
            weapon.TotalAmmoCount = std::max(0, weapon.MaxAmmoCount - weapon.MagazineSize);
    }
}

bool PlaySession::HasFullAmmo() const {
    for (const auto& weapon : sessionWeapons)
        if (weapon.TotalAmmoCount >= 0 && weapon.MagAmmoCount + weapon.TotalAmmoCount < weapon.MaxAmmoCount)
            return false;
    return true;
}

void PlaySession::SessionWeaponCheck() {
    const std::string defaultTag = DefaultWeaponTag();
    for (auto& weapon : sessionWeapons) {
        if (weapon.WeaponTag == defaultTag) continue;
        const int level = Account && Account->EquipmentInventory
                              ? Account->EquipmentInventory->GetEquipmentLevel(weapon.WeaponTag)
                              : 1;
        const auto stats = WeaponStatsFor(weapon.WeaponTag, level);
        if (!stats || stats->magazineSize == weapon.MagazineSize) continue;
        const bool wasFull = weapon.IsMagFull();
        weapon.MagazineSize = stats->magazineSize;
        if (!wasFull) continue;
        if (weapon.TotalAmmoCount < 0) {
            weapon.MagAmmoCount = weapon.MagazineSize;
            continue;
        }
        // A larger magazine takes only what the reserve holds; the reserve stops at 0.
        const int wanted = weapon.MagazineSize - weapon.MagAmmoCount;
        const int taken = std::clamp(wanted, -weapon.MagAmmoCount, weapon.TotalAmmoCount);
        weapon.MagAmmoCount += taken;
        weapon.TotalAmmoCount -= taken;
    }
}

void PlaySession::SetCheckpointStart() {
    CheckpointStart = true;
    SessionWeaponCheck();
}

std::vector<std::pair<int, int>> PlaySession::CurrentStageWeaponSwitch() const {
    std::vector<std::pair<int, int>> weights;
    auto generator = GMgr ? GMgr->Generator() : engine::Ref<RoomGenerator>();
    if (!generator) return weights;
    static constexpr std::pair<const char*, GeneralRarity> kKeys[] = {
        {"common", GeneralRarity::Common},
        {"rare", GeneralRarity::Rare},
        {"epic", GeneralRarity::Epic},
        {"legendary", GeneralRarity::Legendary}};
    for (const auto& [key, rarity] : kKeys)
        if (const int weight = generator->GetWeaponGraphValue(key, false, 0.5f); weight > 0)
            weights.emplace_back(static_cast<int>(rarity), weight);
    return weights;
}

std::vector<const EquipmentItem*> PlaySession::GetWeaponSwitchOffers(
    int count, const std::vector<const EquipmentItem*>& excluded,
    const std::vector<std::pair<int, int>>* dropOverrides, bool allowNulls) {
    auto& index = DataManager::Instance().Equipment();
    int latestWorld = 0;
    if (Account)
        if (auto latest = Account->GetLatestUnlockedWorld(0)) latestWorld = latest->ProgressionIndex;
    // Weapons the shop sells are offered only to those who own them; special and ability weapons never.
    auto offerable = [&](const EquipmentItem& item) {
        const auto* weapon = dynamic_cast<const WeaponEquipment*>(&item);
        if (!weapon || weapon->abilityWeapon || item.specialUse || item.minWorldUnlocked > latestWorld)
            return false;
        // A weapon without a template of its own could not be held.
        if (!WeaponTemplateFor(item.uniqueTag)) return false;
        return !item.showInShop || (Account && Account->EquipmentInventory &&
                                    Account->EquipmentInventory->IsOwned(item.uniqueTag));
    };
    std::vector<FrequencyOf<int>> weights;
    for (const auto& [rarity, weight] : dropOverrides ? *dropOverrides : CurrentStageWeaponSwitch())
        weights.emplace_back(rarity, static_cast<float>(weight));
    std::vector<const EquipmentItem*> offers;
    auto takeOf = [&](int rarity) -> const EquipmentItem* {
        std::vector<const EquipmentItem*> candidates;
        for (const auto& item :
             index.GetItemsFor(EquipmentSlotType::MainWeapon, static_cast<GeneralRarity>(rarity)))
            if (item && offerable(*item)) candidates.push_back(item.get());
        Util::Shuffle(candidates, Util::SharedRandom());
        for (const EquipmentItem* item : candidates) {
            const bool offered = std::find(offers.begin(), offers.end(), item) != offers.end();
            const bool carried = std::any_of(
                excluded.begin(), excluded.end(),
                [item](const EquipmentItem* other) { return other && other->uniqueTag == item->uniqueTag; });
            if (!offered && !carried) return item;
        }
        return nullptr;
    };
    for (int slot = 0; slot < count; ++slot) {
        const FrequencyOf<int>* picked = weights.empty() ? nullptr : Util::PickByFrequency(weights, nullptr);
        if (!picked) continue;
        const int rarity = std::clamp(picked->Item, static_cast<int>(GeneralRarity::Common),
                                      static_cast<int>(GeneralRarity::Unique));
        const EquipmentItem* found = nullptr;
        for (int r = rarity; r >= static_cast<int>(GeneralRarity::Common) && !found; --r)
            found = takeOf(r);
        for (int r = rarity; r <= static_cast<int>(GeneralRarity::Unique) && !found && !allowNulls; ++r)
            found = takeOf(r);
        if (found) offers.push_back(found);
    }
    offers.resize(static_cast<std::size_t>(std::max(0, count)), nullptr);
    return offers;
}

}  // namespace game

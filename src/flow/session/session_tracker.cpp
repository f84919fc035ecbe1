/*
 * Follows one run from start to end and judges what it achieved against the progress the account
 * had when it began. Start makes a tracker, or adopts one that Load read from a save, and
 * publishes it as the application's current one. While the run goes on, NotifyStageCompleted
 * raises the last completed stage. State and Achievement then derive their answers from that
 * stage, the starting progress and the end flags, storing no result of their own. One member table
 * serves both saving and loading, so the two cannot drift apart.
 */
#include "flow/session/session_tracker.h"

#include "account/account.h"
#include "account/progress/world_progress.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/saved_members.h"

namespace game {

namespace {

struct TrackerStatics {
    std::shared_ptr<SessionTracker> current;
};

TrackerStatics& Statics() {
    return engine::AppStatic<TrackerStatics>();
}

int ProgressionWorldCount() {
    return DataManager::Instance().ProgressionWorlds().Count();
}

// Built once on first use. The pointers to the world and the difficulty are not in the table;
// DeserializeFromJSON finds them again from the stored tag and ID. Changing a name here makes
// existing saves unreadable, since a required member would be missing.
const SavedForm<SessionTracker>& StoredForm() {
    using T = SessionTracker;
    // Being static, it can be used in the lambda below without a capture.
    static constexpr const char* What = "the tracker";
    static const SavedForm<T> form = [] {
        SavedForm<T> f;
        f.ExactNames();
        auto required = [&f](const char* name, auto T::* field) { RequiredMember(f, What, name, field); };
        required("worldID", &T::worldProgressionID);
        required("worldTag", &T::worldTag);
        required("difficultyID", &T::difficultyID);
        required("warp", &T::IsWarp);
        required("powerPlay", &T::IsPowerPlay);
        required("maxStage", &T::maxStage);
        // Kept as it was stored, once it reads as a wallet.
        f.Member(
            "walletCopy",
            [](T& tracker, const Json* value) {
                if (!value) throw engine::Error(std::string(What) + " lacks \"walletCopy\"");
                Wallet::FromJson(*value);
                tracker.StartingWallet = *value;
            },
            [](const T& tracker) { return tracker.StartingWallet; });
        required("completedStage", &T::LastCompletedStage);
        required("alive", &T::Survived);
        required("resurrected", &T::Resurrected);
        required("done", &T::IsDone);
        required("aborted", &T::IsAborted);
        DefaultedMember(f, "maxLevel", &T::MaxLevel, 0);
        DefaultedMember(f, "crashed", &T::IsCrashed, false);
        return f;
    }();
    return form;
}

}  // namespace

SessionTracker::SessionTracker() = default;
SessionTracker::~SessionTracker() = default;

// The check comes first because the static belongs to the application and cannot be asked for
// without one.
std::shared_ptr<SessionTracker> SessionTracker::Current() {
    return engine::Application::Exists() ? Statics().current : nullptr;
}

void SessionTracker::Track(PlaySession& playSession) {
    // For a session that no shared_ptr owns, this yields null, where shared_from_this would throw.
    kept = playSession.weak_from_this().lock();
}

void SessionTracker::Clear() {
    Statics().current.reset();
}

// The starting wallet and progress are captured here, so this has to run before the run changes
// either of them.
std::shared_ptr<SessionTracker> SessionTracker::Start(PlaySession& playSession) {
    auto tracker = std::make_shared<SessionTracker>();
    tracker->Track(playSession);
    tracker->World = playSession.World;
    if (playSession.World) {
        tracker->worldProgressionID = playSession.World->ProgressionIndex;
        tracker->worldTag = playSession.World->Tag;
        tracker->IsWarp = playSession.World->Warp;
    }
    tracker->difficultyID = playSession.Difficulty.ID;
    tracker->Difficuty = &DifficultyScaling::LevelClamped(playSession.Difficulty.ID);
    tracker->IsPowerPlay = playSession.PowerupPercentage > 100;
    UserAccount* account = playSession.Account;
    // A JSON copy, not a reference, so that later earnings and spending leave the starting amounts
    // as they were.
    if (account && account->Wallet) tracker->StartingWallet = account->Wallet->ToJson();
    int progress = -1;
    if (account && tracker->difficultyID >= 0 &&
        tracker->difficultyID < static_cast<int>(account->WorldProgress.size()))
        progress = account->WorldProgress[static_cast<std::size_t>(tracker->difficultyID)]->GetProgress(
            tracker->worldTag);
    // Progress 3 gives 2, so completing stage 3 is the first advance. Without an account or a
    // matching difficulty, progress is -1 and this becomes -2.
    tracker->maxStage = progress - 1;
    Statics().current = tracker;
    return tracker;
}

std::shared_ptr<SessionTracker> SessionTracker::Start(std::shared_ptr<SessionTracker> loaded,
                                                      PlaySession& playSession) {
    // A null `loaded` leaves a tracker that is already current in place.
    if (loaded) Statics().current = loaded;
    // A saved run whose tracker is missing or unreadable gets a fresh one, so that it is auto-saved.
    if (!Statics().current) return Start(playSession);
    Statics().current->Track(playSession);
    return Statics().current;
}

// Any failure while reading is logged and becomes null, which Start answers with the current
// tracker or a fresh one.
std::shared_ptr<SessionTracker> SessionTracker::Load(const Json& json) {
    try {
        auto tracker = std::make_shared<SessionTracker>();
        tracker->DeserializeFromJSON(json);
        return tracker;
    } catch (const std::exception& error) {
        engine::LogError("Failed to load SessionTracker from JSON: {}", error.what());
        return nullptr;
    }
}

void SessionTracker::NotifyStageCompleted(int stageId) {
    // The value only rises, so a repeated or late notice of an earlier stage changes nothing.
    LastCompletedStage = std::max(LastCompletedStage, stageId);
}

// Stages count from 0: a world of 10 is complete once stage 9 is. Without a world the count is
// taken as 1, so any completed stage is enough.
bool SessionTracker::HasCompletedWorld() const {
    if (IsWarp) return LastCompletedStage >= 4;
    int stageCount = World ? World->StageCount() : 1;
    return LastCompletedStage >= stageCount - 1;
}

// In a world of 10 stages, completing stage 4 gives 5, but completing stage 9 stays at 9 because
// no stage follows. A warp world has no such end.
int SessionTracker::LastAdvancedStage() const {
    if (IsWarp) return LastCompletedStage + 1;
    return HasCompletedWorld() ? LastCompletedStage : LastCompletedStage + 1;
}

bool SessionTracker::HasAdvancedMaxStage() const {
    // Warp progress is compared in blocks of five stages: completing stage 9 gives 10 / 5 = 2, and
    // stage 3 completes no block yet.
    if (IsWarp) return LastCompletedStage + 1 >= 5 && (LastCompletedStage + 1) / 5 >= maxStage;
    // The first test matters when maxStage is -2, where a negative last stage would otherwise pass
    // as an advance.
    return LastCompletedStage >= 0 && LastCompletedStage > maxStage;
}

bool SessionTracker::HasCompletedWorldFirstTime() const {
    return HasAdvancedMaxStage() && HasCompletedWorld();
}

bool SessionTracker::HasProgressedFirstTime() const {
    if (IsWarp) return maxStage == 0;
    return LastCompletedStage > 0 && maxStage == 0;
}

bool SessionTracker::HasCompletedDifficultyLevelFirstTime() const {
    return worldProgressionID == ProgressionWorldCount() - 1 && HasCompletedWorldFirstTime();
}

// The order decides: a run not done counts as started whatever its other flags say, and an abort
// or crash outranks survival.
SessionTracker::SessionState SessionTracker::State() const {
    if (!IsDone) return SessionState::Started;
    if (IsAborted || IsCrashed) return SessionState::Aborted;
    return Survived ? SessionState::EndedByCompletion : SessionState::EndedByDeath;
}

// Tested from the strongest result to the weakest, because each one implies those after it; the
// reverse order would never reach the unlocks.
SessionTracker::CompletionAchievement SessionTracker::Achievement() const {
    if (!IsDone || IsAborted || IsCrashed) return CompletionAchievement::Incomplete;
    if (HasCompletedDifficultyLevelFirstTime()) return CompletionAchievement::UnlockedNewDifficulty;
    if (HasCompletedWorldFirstTime()) return CompletionAchievement::UnlockedNewWorld;
    if (HasCompletedWorld()) return CompletionAchievement::JustCompletedWorld;
    return CompletionAchievement::Incomplete;
}

bool SessionTracker::CanNowAfford(const MoneyAmount& amount) const {
    if (!Account::IsAccountInitialized()) return false;
    auto starting = Wallet::FromJson(StartingWallet);
    // True only if the run made the difference: for a price of 150, starting with 100 and now
    // holding 200 qualifies, but starting with 160 does not. A starting wallet that reads as null
    // counts as unable to pay.
    return (!starting || !starting->HasAmount(amount)) && Account::MyAccount().Wallet->HasAmount(amount);
}

Json SessionTracker::SerializeToJSON() const {
    return StoredForm().Write(*this);
}

void SessionTracker::DeserializeFromJSON(const Json& json) {
    if (!json.is_object()) throw engine::Error("the tracker is not an object");
    // Read has to come first, as the lookups below use the tag and the ID it fills in.
    StoredForm().Read(json, *this);
    World = DataManager::Instance().AllWorlds().At(worldTag).get();
    // Start clamps the difficulty, but a saved one out of range is refused, before it can index
    // the levels. Load turns the exception into null.
    if (difficultyID < 0 || difficultyID >= DifficultyScaling::LevelCount)
        throw engine::Error("unknown difficulty " + std::to_string(difficultyID));
    Difficuty = DifficultyScaling::Levels()[static_cast<std::size_t>(difficultyID)];
}

}  // namespace game

/*
 * Turns game events into JSON lines and sends them to memory or to a log file, depending on
 * whether a folder is set. Event methods build their fields and hand them to Report, which writes,
 * holds or drops the line according to the player's consent. One mutex guards the folder, the
 * consent and both lists. Setting a folder discards any earlier answer, so consent has to be given
 * after it.
 */
#include "services/analytics.h"

#include "core/currency.h"
#include "engine/base/date_time.h"

#include <boost/describe/enum_to_string.hpp>

#include <fstream>
#include <mutex>
#include <optional>

namespace game {
namespace {

/// Reports wait for the player's answer to the consent question only where they go to a file:
/// the tests' memory keeps each at once.
constexpr std::size_t kKeptReports = 500;

struct AnalyticsState {
    std::mutex mutex;
    std::filesystem::path folder;
    /// None until the player answers (or an earlier answer is read): what comes before waits.
    std::optional<bool> consent = true;
    std::vector<nlohmann::ordered_json> recent;
    std::vector<nlohmann::ordered_json> held;
};

// Built on first use, so a report made during another unit's static initialisation still finds it
// ready.
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// The caller must already hold the state's mutex; this function does not lock.
void Write(AnalyticsState& state, nlohmann::ordered_json line) {
    if (state.folder.empty()) {
        state.recent.push_back(std::move(line));
        // The oldest report makes room: the 501st pushes out the first.
        if (state.recent.size() > kKeptReports) state.recent.erase(state.recent.begin());
        return;
    }
    auto file = state.folder / "analytics.log";
    std::error_code error;
    // The size is checked before appending, so a file of exactly 1048576 bytes still takes one
    // more line and is moved aside at the next write. The rename replaces an earlier
    // analytics.1.log, which keeps at most two files. The error code keeps file system failures
    // from throwing.
    if (std::filesystem::exists(file, error) &&
        std::filesystem::file_size(file, error) > AnalyticsManager::MaxFileBytes)
        std::filesystem::rename(file, state.folder / "analytics.1.log", error);
    // An indent of -1 keeps the report on one line, and the replace handler swaps invalid UTF-8
    // for a substitute character where dump would otherwise throw.
    std::ofstream(file, std::ios::app)
        << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

// The event and time come first because the JSON type keeps insertion order. A field named "event"
// or "time" would overwrite them.
nlohmann::ordered_json Line(const std::string& event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line = {{"event", event}, {"time", engine::DateTime::UtcNow().ToIsoString()}};
    for (auto& [key, value] : fields.items())
        line[key] = value;
    return line;
}

// Needs the mutex held by the caller. Waiting reports are written oldest first after a yes and
// dropped after a no; a repeated answer finds nothing waiting.
void Answer(AnalyticsState& state, bool given) {
    state.consent = given;
    auto held = std::move(state.held);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    state.held.clear();
    if (given)
        for (auto& line : held)
            Write(state, std::move(line));
}

}  // namespace

void AnalyticsManager::SetFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(State().mutex);
    auto& state = State();
    state.folder = folder;
    // A game that keeps its reports in a file asks first; the tests' memory takes them at once.
    if (folder.empty())
        state.consent = true;
    else
        state.consent.reset();
}

void AnalyticsManager::SetConsent(bool given) {
    std::lock_guard lock(State().mutex);
    Answer(State(), given);
}

// An unanswered question reads as no, although reports are then being held and not dropped.
bool AnalyticsManager::HasConsent() {
    std::lock_guard lock(State().mutex);
    return State().consent.value_or(false);
}

void AnalyticsManager::Report(const std::string& event, nlohmann::ordered_json fields) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // An optional without a value does not equal false, so this stops reports only after an actual
    // refusal.
    if (state.consent == false) return;
    // Stamped before the consent check below, so a held report keeps the time of its event, not of
    // the answer.
    auto line = Line(event, std::move(fields));
    if (!state.consent) {
        state.held.push_back(std::move(line));
        // Bounds the wait: past 500 held reports the earliest is lost.
        if (state.held.size() > kKeptReports) state.held.erase(state.held.begin());
        return;
    }
    Write(state, std::move(line));
}

// Returns a copy taken under the lock. Reports written to a file do not appear here.
std::vector<nlohmann::ordered_json> AnalyticsManager::RecentReports() {
    std::lock_guard lock(State().mutex);
    return State().recent;
}

// Forgets written and waiting reports in memory; the folder, the consent and the log files stay as
// they are.
void AnalyticsManager::Clear() {
    std::lock_guard lock(State().mutex);
    State().recent.clear();
    State().held.clear();
}

void AnalyticsManager::EV_WalletCashflow(int amount, const Currency& currency, const std::string& source,
                                         SessionOf session) {
    Report("wallet_cashflow", {{"amount", amount},
                               {"currency", currency.Key},
                               {"source", source},
                               {"session", SessionFields ? SessionFields(session) : nullptr}});
}

void AnalyticsManager::EV_GDPRValidated(bool approved) {
    // An approval may follow an earlier refusal: reports start again with this one, after those
    // that waited for it. A refusal drops those and is itself the last report written.
    auto& state = State();
    // Held across both calls, so no other thread's report can fall between the waiting ones and
    // this one.
    std::lock_guard lock(state.mutex);
    Answer(state, approved);
    // Written directly, because Report would lock the same mutex again and would also drop a
    // refusal.
    Write(state, Line("GDPRValidated", {{"approved", approved}}));
}

void AnalyticsManager::EV_LoadingScreen(const std::string& type) {
    Report("LoadingScreen", {{"Type", type}});
}

namespace {

// The number is zero-based and indexes the names unchecked, so it must be 0 to 5. For example, 2
// reports "ThirdWorldCompleted" with a worldID of 2.
void WorldCompleted(int worldID) {
    static constexpr const char* Names[] = {"FirstWorldCompleted", "SecondWorldCompleted",
                                            "ThirdWorldCompleted", "FourthWorldCompleted",
                                            "FifthWorldCompleted", "SixthWorldCompleted"};
    AnalyticsManager::Report(Names[worldID], {{"worldID", worldID}});
}

}  // namespace

// The placement is the enumerator's own name, such as "TalentShop"; a value without a described
// name is reported as "Gameplay".
void AnalyticsManager::CUR_EarnCurrency(const Currency& currency, int amount, FlowPoint point,
                                        const std::string& itemId) {
    Report("EarnCurrency", {{"currency", currency.Key},
                            {"amount", amount},
                            {"placement", boost::describe::enum_to_string(point, "Gameplay")},
                            {"item", itemId}});
}

// Carries the same fields as an earning, with the amount's sign untouched, so the event name is
// what tells the two apart.
void AnalyticsManager::CUR_SpendCurrency(const Currency& currency, int amount, FlowPoint point,
                                         const std::string& itemId) {
    Report("SpendCurrency", {{"currency", currency.Key},
                             {"amount", amount},
                             {"placement", boost::describe::enum_to_string(point, "Gameplay")},
                             {"item", itemId}});
}

void AnalyticsManager::EV_FirstWorldCompleted() {
    WorldCompleted(0);
}
void AnalyticsManager::EV_SecondWorldCompleted() {
    WorldCompleted(1);
}
void AnalyticsManager::EV_ThirdWorldCompleted() {
    WorldCompleted(2);
}
void AnalyticsManager::EV_FourthWorldCompleted() {
    WorldCompleted(3);
}
void AnalyticsManager::EV_FifthWorldCompleted() {
    WorldCompleted(4);
}
// Index 5 is the last name in the table; a further world needs a new entry there first.
void AnalyticsManager::EV_SixthWorldCompleted() {
    WorldCompleted(5);
}

// Both times are strings recorded as the caller formatted them, apart from the report's own time
// stamp.
void AnalyticsManager::EV_SpinWheel(const std::string& spinTime, bool viaAd, int multiplier,
                                    const std::string& wheelShownTime) {
    Report("SpinWheel",
           {{"spun", spinTime}, {"ad", viaAd}, {"multiplier", multiplier}, {"wheel_shown", wheelShownTime}});
}

void AnalyticsManager::EV_EnhancedButtonClick(const std::string& buttonTag) {
    Report("EnhancedButtonClick", {{"button", buttonTag}});
}

void AnalyticsManager::EV_UserPrompt(const std::string& promptType) {
    Report("UserPrompt", {{"prompt", promptType}});
}

// Takes no session, so the stage and world are whatever the caller passes.
void AnalyticsManager::EV_InGameTutorial(const std::string& step, int stage, int worldId) {
    Report("InGameTutorial", {{"step", step}, {"stage", stage}, {"world", worldId}});
}

}  // namespace game

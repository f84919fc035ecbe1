#pragma once
#include "app/options.h"
#include "bot.h"
#include "engine/base/log.h"
#include "script.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace app {
class GameApp;
}

namespace engine {
class Node;
template <typename T>
class Ref;
}  // namespace engine

namespace playtest {

/// Why a command could not be met.
class Unmet : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Plays a script on the real game at a fixed 60 steps a second, as fast as it can, acting only
/// through the pointer and the keys. A frame is drawn only when a `shot` wants it, or every frame
/// with `drawEveryFrame` (a window to watch). The commands, one a line:
///
///     wait SECONDS                      wait-for scene NAME | wait-for text "TEXT"   (60 s at most)
///     tap "TEXT or NODE NAME"           drag X Y X Y SECONDS (720 x 1280 units)   key NAME SECONDS
///     autoplay stages N | world | death (a bot plays; fails after 120 s without progress)
///     monkey N                          shot NAME               allow-error "TEXT"   relaunch
///     expect [gained] stage|level|kills|wallet.KEY|counter.TAG >=|>|<=|<|==|!= NUMBER
///     remember WHAT (for "expect gained WHAT": the change since then)
///     set time-scale VALUE | set days-ahead DAYS (the calendar)
///     start-run WORLD [STAGE [DIFFICULTY]]     immortal | mortal
///     autoplay seconds N (the bot plays for N seconds)
///     remember-hash NAME                expect hash ==|!= NAME (the state hash now, against NAME's)
///     restart [SEED] (a fresh game on an emptied data folder, as if the script began again)
class Player {
public:
    Player(app::Options options, std::string outFolder, std::uint32_t seed, bool drawEveryFrame);
    ~Player();

    /// Runs every command; false after printing the line that failed.
    bool Run(const std::vector<Command>& commands, const std::string& scriptName);
    /// The summary line: frames, stage, kills, errors, stateHash, peakRssMiB.
    std::string Summary() const;
    /// Shuts the game down and reports an error that it logged after the last frame of the script
    /// or while it shut down; false when there was one.
    bool Finish(const std::string& scriptName);

private:
    void Start();
    void Execute(const Command& command);
    void Frames(int count);
    /// Ends the play when the game logged an error that the script does not allow.
    void ThrowOnLoggedError();
    void SetHitChance(double chance, const std::string& value);
    void WaitUntil(const std::function<bool()>& met, const std::string& what);
    void Tap(const std::string& target);
    void Drag(glm::vec2 from, glm::vec2 to, double seconds);
    void Key(const std::string& name, int frames);
    void Monkey(int count);
    void Shot(const std::string& name);
    void Set(const Command& command);
    void StartRun(const Command& command);
    void Give(const std::string& itemTag, int count);
    /// Puts a piece of equipment or a weapon into the account's stock and on the character.
    void Equip(const std::string& itemTag);
    /// Gives the running run's player a perk, as a level-up pick would.
    void GivePerk(const std::string& perkTag);
    void Place(const std::string& path, bool ad, float right, const std::string& bossEffect = {});
    void SetHealth(double fraction, const std::string& value);
    void PickCharacter(const std::string& characterTag);
    /// Puts a chest of that type into the inbox, filled when it is opened.
    void GiveChest(const std::string& typeName);
    /// Cards or mastery points of a piece of equipment, as runs and chests bring them.
    void GiveEquipmentPoints(const std::string& kind, const std::string& itemTag, int amount);
    /// Adds that much of a currency ("gem", "dukat") to the wallet.
    void GiveMoney(const std::string& key, int amount);
    /// Opens every home-base plot up to a progression index as if bought, and puts those beside
    /// them on sale.
    void OpenBase(int upTo);
    void Expect(const Command& command);
    /// Starts a new game on an emptied data folder with this seed, as a new play of the script.
    void Restart(std::uint32_t seed);
    void Autoplay(const Command& command);
    /// Lets the character be hurt again from here on, at the health `immortal` kept it at.
    void EndImmortal();
    /// Keeps the player's character unharmed while `immortal` holds.
    void KeepImmortal();
    /// Holds the picture still while `set camera-shake off` holds: the shakes are asked for and
    /// fired as ever, and the camera shows none of them.
    void KeepCameraStill();
    /// Remembers the run's stage and kills, so that they can be read after the run ended.
    void NoteRun();
    /// The number a script can expect: stage, level, kills, wallet.KEY, counter.TAG.
    double Measure(const std::string& what) const;
    /// How many reports of that name the game has written into the data folder's analytics logs.
    double AnalyticsCount(const std::string& event) const;

    /// The visible node that shows this text or has this name, or none.
    engine::Node* FindVisible(const std::string& target) const;
    std::vector<engine::Node*> FindAllVisible(const std::string& target) const;
    glm::vec2 ToPixels(glm::vec2 reference) const;
    std::uint64_t StateHash() const;

    app::Options options;
    std::string outFolder;
    bool drawEveryFrame = false;
    bool immortal = false;
    /// A finger that `press` put down and `lift` has not lifted yet, and where it is.
    bool fingerHeld = false;
    glm::vec2 fingerAt{0};
    /// The share of its health that `immortal` keeps the player at, at least.
    float immortalHealth = 1;
    bool stillCamera = false;
    /// The last run seen: its stage, level and kills stay readable in the home base after it.
    struct RunRecord {
        int stage = 0, level = 0, kills = 0;
    } run;
    /// The seconds of play in which the running player has been hidden from the zombies.
    double hiddenSeconds = 0;
    /// How far the boss arena of the run started last has gone: 1 locked behind the player, 2
    /// opened again at the boss's death with the closing shot playing, 3 that shot over and the
    /// stage cleared.
    int arena = 0;
    std::unique_ptr<Bot> bot;
    std::mt19937 random;
    std::unique_ptr<app::GameApp> game;
    double clock = 0;
    std::int64_t frames = 0;
    /// The wall time of the last frames drawn (with --window), in milliseconds, oldest first.
    std::deque<double> drawnFrameMs;
    std::map<std::string, std::uint64_t> hashes;  ///< remembered by `remember-hash`
    std::vector<std::string> allowed;
    std::map<std::string, double> remembered;  ///< by "remember", for "expect gained"
    std::vector<std::string> errors;           ///< logged and not allowed
    int errorCount = 0;
    engine::Log::Listening listening;
};

}  // namespace playtest

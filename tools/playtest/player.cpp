/*
 * Runs the commands of a play script against a live game. `Run` starts the game and hands the
 * commands one by one to `Execute`; the commands that take game time come down to `Frames`, which
 * moves the tool's clock by one step, steps the game, notes the state of the run and throws if the
 * game quit or logged an error. Input is fed as pointer and key events, with a frame stepped after
 * each so that the game sees it. A command that cannot be met throws `Unmet`, which travels up to
 * `Run` and ends the play. `Summary` has to be read before `Finish`, which destroys the game.
 */
#include "player.h"

#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/counters.h"
#include "account/progress/user_events.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "app/game_app.h"
#include "core/currency.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "data_folder.h"
#include "effects/hits/hit_effects.h"
#include "effects/powerups/powerup_pickup.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_effects.h"
#include "enemies/boss_stage_director.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/events.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "flow/state_hash.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "presentation/hud/plot_price_tags.h"
#include "ui/tutorial/tutorial_cutout.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>

namespace playtest {

namespace {

// Lengths of time in a script become whole frames through this step: 0.25 s is 15 frames.
constexpr double kStep = 1.0 / 60;
constexpr double kWaitLimit = 60;    ///< game seconds that wait-for waits before it fails
constexpr double kStallLimit = 120;  ///< game seconds an autoplay may go without progress
constexpr glm::vec2 kReference{720, 1280};
constexpr std::size_t kTimedFrames = 600;  ///< the drawn frames that frame-ms and fps read: 10 s of play

/// A finite number: "nan" and "inf" read as numbers but no command can use them.
double Number(const Command& command, std::size_t index) {
    // Word 0 is the command's own name, so arguments count from 1 and the size must be above the
    // index.
    if (command.words.size() <= index) throw Unmet("'" + command.Name() + "' needs more arguments");
    const std::string& word = command.words[index];
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up: "12abc" reads as 12 but stops before the end of the word,
    // so it is refused.
    if (error != std::errc() || end != word.data() + word.size())
        throw Unmet("'" + word + "' is not a number");
    if (!std::isfinite(value)) throw Unmet("'" + word + "' is not a finite number");
    return value;
}

/// A whole number from `least` to `most`, for counts, stages and seeds.
std::int64_t Whole(const Command& command, std::size_t index, std::int64_t least, std::int64_t most,
                   const char* what) {
    // The range is compared while the value is still a double, because casting a double that does
    // not fit into an integer is undefined. 2.5 is refused since its floor is 2.
    const double value = Number(command, index);
    if (value != std::floor(value) || value < static_cast<double>(least) || value > static_cast<double>(most))
        throw Unmet(fmt::format("'{}' is not {} (a whole number from {} to {})", command.words[index], what,
                                least, most));
    return static_cast<std::int64_t>(value);
}

/// A length of game time as whole frames, at least none and at most as many as a count holds.
int FrameCount(const Command& command, std::size_t index) {
    const double seconds = Number(command, index);
    // About 35,791,394 s, the time at which the count of frames would no longer fit an int.
    constexpr double most = std::numeric_limits<int>::max() * kStep;
    if (seconds < 0 || seconds > most)
        throw Unmet(fmt::format("'{}' is not a time from 0 to {:.0f} s", command.words[index], most));
    // Rounds to the nearest frame: 0.02 s is 1.2 frames and becomes 1, while 0.005 s is 0.3 and
    // becomes 0. Callers that need at least one frame raise the result themselves.
    return static_cast<int>(std::lround(seconds / kStep));
}

constexpr std::int64_t kMostInt = std::numeric_limits<int>::max();
constexpr double kMostTimeScale = 100;

// The reference points into the command, so it holds for as long as the command does.
const std::string& Word(const Command& command, std::size_t index) {
    if (command.words.size() <= index) throw Unmet("'" + command.Name() + "' needs more arguments");
    return command.words[index];
}

// A line of the process's status ("VmHWM:" the peak resident memory, "VmRSS:" the present), in MiB.
double StatusMiB(std::string_view key) {
    // The kernel gives the value in kB after some blanks; `stod` skips the blanks and stops at the
    // unit, so "VmRSS:  204800 kB" gives 200. Where the file or the key does not exist the result
    // is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key)) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

double PeakRssMiB() {
    return StatusMiB("VmHWM:");
}

// Held while the log listener adds an error and while the checks read the list. It is not
// recursive, so nothing that may log an error can run under it.
std::mutex errorMutex;

}  // namespace

// Seeds the game and the tool's own random alike and begins to listen to the log, but starts no
// game: `Run` does that. Listening from here on means that errors logged during the game's start
// are caught as well.
Player::Player(app::Options optionsIn, std::string outFolderIn, std::uint32_t seed, bool drawEveryFrameIn)
    : options(std::move(optionsIn)),
      outFolder(std::move(outFolderIn)),
      drawEveryFrame(drawEveryFrameIn),
      random(seed) {
    options.seed = seed;
    // PLAYTEST_LOG=1 echoes every line the game logs on standard error.
    static const bool echo = std::getenv("PLAYTEST_LOG") != nullptr;
    // The listener stores and does not throw; `ThrowOnLoggedError` raises the error later, from
    // the tool's own code. An error holding an allowed text still counts in `errorCount` but is
    // not kept, so a passed play can report errors above 0 in its summary.
    listening = engine::Log::Listen([this](engine::LogLevel level, std::string_view message) {
        if (echo) std::fprintf(stderr, "log: %.*s\n", static_cast<int>(message.size()), message.data());
        if (level != engine::LogLevel::Error) return;
        std::lock_guard lock(errorMutex);
        ++errorCount;
        for (const auto& text : allowed)
            if (message.find(text) != std::string_view::npos) return;
        errors.emplace_back(message);
    });
}

// The bot goes first because it holds references to things in the game's scene. The calendar's
// clock is then cleared, since the one that `set days-ahead` installs reads this object's `clock`.
Player::~Player() {
    bot.reset();
    game.reset();
    engine::DateTime::SetClock({});
}

// The clock is handed over after the game's own start has succeeded. `clock` is not set back here,
// so time runs on over a relaunch; `Restart` zeroes it before it calls this.
void Player::Start() {
    game = std::make_unique<app::GameApp>(options);
    if (!game->Start()) throw Unmet("the game did not start");
    // The game's clock follows the steps, so that a script plays the same at any speed.
    game->App().SetClock([this] { return clock; });
}

// The path by which game time passes. The clock moves first, so the game reads this frame's time
// during the step; immortality and the still camera are put in place again before the game can act
// on them. The run is noted before the checks that may throw, so a frame that fails still shows in
// the summary. A count of 0 does nothing.
void Player::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        clock += kStep;
        KeepImmortal();
        KeepCameraStill();
        const auto start = std::chrono::steady_clock::now();
        game->Step(kStep, drawEveryFrame);
        if (drawEveryFrame) {
            // Only the step itself is timed, and only when it draws. The oldest time drops out
            // past 600, so the figures describe recent play.
            drawnFrameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (drawnFrameMs.size() > kTimedFrames) drawnFrameMs.pop_front();
        }
        ++frames;
        NoteRun();
        if (game->QuitRequested()) throw Unmet("the game quit");
        ThrowOnLoggedError();
    }
}

// The list is not emptied, so the message names the first error logged, whichever frame or command
// notices it.
void Player::ThrowOnLoggedError() {
    std::lock_guard lock(errorMutex);
    if (!errors.empty()) throw Unmet("an error was logged: " + errors.front());
}

// The condition is tested before any frame, so one already met takes no game time. The limit is 60
// s at 60 frames a second, 3600 frames; an error or a quit inside `Frames` ends the wait sooner.
void Player::WaitUntil(const std::function<bool()>& met, const std::string& what) {
    for (int waited = 0; !met(); ++waited) {
        if (waited >= static_cast<int>(kWaitLimit / kStep)) throw Unmet("waited 60 s for " + what);
        Frames(1);
    }
}

// Points in a script are given on a screen of 720 by 1280 whatever the picture's size. At 540x960
// the point (360, 640) becomes (270, 480).
glm::vec2 Player::ToPixels(glm::vec2 reference) const {
    return reference / kReference * glm::vec2(engine::Input::ScreenSize());
}

// Finds what shows exactly this text, then what bears it as a name, both in the order of the
// interface's entries. The layout is brought up to date first, so that visibility is judged on
// present positions. Entries that belong to the world are passed over. The result is empty when
// nothing matches.
std::vector<engine::Node*> Player::FindAllVisible(const std::string& target) const {
    auto& ui = engine::UiSystem::Get();
    ui.LayOut();
    std::vector<engine::Node*> shown, named;
    for (const auto& entry : ui.Entries()) {
        if (!ui.IsVisible(entry) || entry.world) continue;
        engine::Node* node = entry.rect->GetNode().Get();
        if (auto text = entry.graphic.As<engine::UiText>(); text && text->text == target)
            shown.push_back(node);
        // Climbs from the visible graphic to the nearest node of that name, so a button whose
        // graphics sit on its children is found too. Several graphics can lead to the same button,
        // hence the search for a duplicate before it is added.
        for (engine::Node* at = node; at; at = at->Parent().Get())
            if (at->name == target) {
                if (std::find(named.begin(), named.end(), at) == named.end()) named.push_back(at);
                break;
            }
    }
    shown.insert(shown.end(), named.begin(), named.end());
    return shown;
}

engine::Node* Player::FindVisible(const std::string& target) const {
    const auto found = FindAllVisible(target);
    return found.empty() ? nullptr : found.front();
}

// Goes through the candidates and taps the first that a tap would reach, which takes two frames.
// When all of them are covered it fails with what covered the first.
void Player::Tap(const std::string& target) {
    // What shows that text, or bears that name, and is not covered by something else: a player
    // taps what they see. Texts come before names.
    const auto candidates = FindAllVisible(target);
    if (candidates.empty()) throw Unmet("nothing visible shows or is named \"" + target + "\"");
    auto& ui = engine::UiSystem::Get();
    std::string covered;
    for (engine::Node* node : candidates) {
        auto rect = node->GetComponent<engine::RectTransform>();
        // The middle of what can be seen of it, inside any mask that hides part of it.
        engine::UiRect box{rect->WorldCenter(), {0, 0}};
        // The node's own entry tells where it is on the screen and how a mask cuts it. With a
        // clip, the middle of the part that shows is used, as the middle of the whole could lie
        // under the mask's edge.
        for (const auto& entry : ui.Entries())
            if (entry.rect == rect) {
                box = entry.clip ? entry.screenBounds.Intersect(*entry.clip) : entry.screenBounds;
                break;
            }
        // A node found by name may have no graphic and so no entry; its box stays empty and the
        // centre of its rectangle serves instead.
        const glm::vec2 point = box.size == glm::vec2(0) ? rect->WorldCenter() : box.Center();
        const engine::Ref<engine::Node> held(node);
        // What answers for this node: the handler of a click or, failing that, of a press.
        const auto control = [&] {
            auto found = engine::FindUiHandler(held, engine::kUiPointerClick);
            return found ? found : engine::FindUiHandler(held, engine::kUiPointerDown);
        }();
        const engine::Ref<engine::Node> hit = ui.Raycast(point);
        // With no handler there is nothing to compare the hit with, and the tap is fed as it
        // stands.
        if (control) {
            const auto reached = engine::FindUiHandler(hit, engine::kUiPointerClick);
            // A tutorial's cut-out covers the screen but lets a tap inside its hole through.
            const game::TutorialCutout* overlay = game::TutorialCutout::Instance();
            const bool throughHole = overlay && overlay->PassesTapTo(*control, point);
            // The control may have been found by its click or by its press, so the hit is tried
            // both ways. Only when neither leads to the control, and no cut-out lets the tap
            // through, does the candidate count as covered.
            if (!throughHole && reached != control &&
                engine::FindUiHandler(hit, engine::kUiPointerDown) != control) {
                if (covered.empty())
                    covered =
                        "\"" + target + "\" is covered by " + (hit ? hit->Path() : std::string("nothing"));
                continue;
            }
        }
        // Press and release fall into separate frames, so the game sees the finger down before it
        // sees it lifted.
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, point);
        Frames(1);
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, point);
        Frames(1);
        return;
    }
    // Reached only when every candidate was skipped as covered, so the message has been filled.
    throw Unmet(covered);
}

// The press has a frame of its own, then the finger moves in equal parts, the last of which ends
// at `to`, and the release takes one more frame. A drag of 0.25 s is 15 moves and 17 frames in
// all. At least one move is made, also for a time of 0.
void Player::Drag(glm::vec2 from, glm::vec2 to, double seconds) {
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    engine::Input::FeedPointer(0, engine::PointerPhase::Down, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Move,
                                   from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frames(1);
    }
    engine::Input::FeedPointer(0, engine::PointerPhase::Up, to);
    Frames(1);
}

// A key is held for at least one frame, so that a length of 0 is still seen as a press. The
// release takes a further frame.
void Player::Key(const std::string& name, int frames) {
    engine::Input::FeedKey(name, true);
    Frames(std::max(1, frames));
    engine::Input::FeedKey(name, false);
    Frames(1);
}

// Random taps and drags over the whole screen: of ten equally likely kinds, seven tap and three
// drag for a quarter of a second. Each number is drawn in a statement of its own, which fixes the
// order of the draws, so that one seed gives the same play. The bot draws from the same random, so
// an autoplay before this changes what follows.
void Player::Monkey(int count) {
    const glm::vec2 screen(engine::Input::ScreenSize());
    std::uniform_real_distribution<float> across(0, screen.x), down(0, screen.y);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int i = 0; i < count; ++i) {
        const float x = across(random);
        const float y = down(random);
        if (kind(random) < 7) {
            engine::Input::FeedPointer(0, engine::PointerPhase::Down, {x, y});
            Frames(1);
            engine::Input::FeedPointer(0, engine::PointerPhase::Up, {x, y});
            Frames(1);
        } else {
            const float toX = across(random);
            const float toY = down(random);
            Drag({x, y}, {toX, toY}, 0.25);
        }
        // A short pause between two touches lets the game go on with what the last one set off.
        Frames(3);
    }
}

// Steps no frame, so taking a picture leaves the tool's clock where it was. The folder is made
// when the first picture needs it.
void Player::Shot(const std::string& name) {
    std::filesystem::create_directories(outFolder);
    const std::string path = (std::filesystem::path(outFolder) / (name + ".png")).string();
    if (!game->SaveFrame(path)) throw Unmet("could not draw the frame into " + path);
}

// Both the key and its value are read up front, so a missing value is refused for every setting.
void Player::Set(const Command& command) {
    const std::string& key = Word(command, 1);
    const std::string& value = Word(command, 2);
    if (key == "time-scale") {
        const double scale = Number(command, 2);
        if (scale < 0 || scale > kMostTimeScale)
            throw Unmet(fmt::format("'{}' is not a time scale from 0 to {}", value, kMostTimeScale));
        // A scale of 0 is allowed. The tool's clock keeps its step whatever the scale, so waits
        // and limits still run out after the same number of frames.
        engine::Time::SetScale(static_cast<float>(scale));
        return;
    }
    if (key == "days-ahead") {
        // From here the calendar runs that many days ahead, and on with the script's steps.
        engine::DateTime::SetClock({});
        // Read after the clock was cleared, so the base is the real calendar and not an earlier
        // setting: 3 days ahead followed by 5 gives 5, not 8.
        const std::int64_t base = engine::DateTime::UtcNow().Ticks();
        const double from = clock;
        // The calendar ends with the year 9999 and starts with the year 1: a day outside it, or
        // within a year of its end, where the script's own time would run off it, is refused.
        const double days = Number(command, 2);
        // Worked out as a double, so that the range can be checked before the cast to whole ticks;
        // casting a number too large for them would be undefined. Days may be negative or broken:
        // 0.5 is twelve hours.
        const double ticks = days * static_cast<double>(engine::TimeSpan::TicksPerDay);
        const double earliest = static_cast<double>(engine::DateTime::MinValue().Ticks() - base);
        const double latest = static_cast<double>(engine::DateTime::MaxValue().Ticks() - base) -
                              365.0 * static_cast<double>(engine::TimeSpan::TicksPerDay);
        if (ticks < earliest || ticks > latest)
            throw Unmet(fmt::format("'{}' days ahead is off the calendar ({:.0f} to {:.0f})", value,
                                    earliest / static_cast<double>(engine::TimeSpan::TicksPerDay),
                                    latest / static_cast<double>(engine::TimeSpan::TicksPerDay)));
        const auto ahead = static_cast<std::int64_t>(ticks);
        // The base and the shift are copied, while `clock` is read at every call, so the calendar
        // moves with the steps: 600 frames later it stands 10 s later. The function holds this
        // object, which is why the destructor clears it.
        engine::DateTime::SetClock([this, base, from, ahead] {
            return base + ahead +
                   static_cast<std::int64_t>((clock - from) * engine::TimeSpan::TicksPerSecond);
        });
        return;
    }
    if (key == "hit-chance") {
        SetHitChance(Number(command, 2), value);
        return;
    }
    if (key == "health") {
        SetHealth(Number(command, 2), value);
        return;
    }
    if (key == "camera-shake") {
        // Only off: the rest of the play, until a restart, shows no shake.
        if (value != "off") throw Unmet("camera-shake can only be set off, not '" + value + "'");
        stillCamera = true;
        return;
    }
    if (key == "consent") {
        // The account forgets its answer to the consent question, as an account kept from before
        // the question was asked: the home base asks it again when a run comes back to it.
        if (value != "unanswered") throw Unmet("consent can only be set unanswered, not '" + value + "'");
        game::Account::MyAccount().GDPRConsentAnswer = game::UserAccount::GDPRConsent::NOT_ANSWERED;
        return;
    }
    // "true" and "1" turn the switch on; any other word stores it as off.
    if (key.starts_with("cheat.")) {
        // A developer switch of the stored settings, read by everyone who listens for settings.
        game::UserData::SetBool(key, value == "true" || value == "1");
        if (auto manager = game::GameManager::GetInstance()) manager->ReloadSettings();
        return;
    }
    throw Unmet("no setting '" + key +
                "' (known: time-scale, days-ahead, hit-chance, health, camera-shake, consent, cheat.*)");
}

// Picks the command by its name and runs it to the end before it returns; what goes wrong is
// thrown. The order of the `give` cases decides what a word means: chest, cards and mastery come
// first, then any currency's key, and what is left is taken for a belt item.
void Player::Execute(const Command& command) {
    const std::string& name = command.Name();
    if (name == "wait") {
        Frames(FrameCount(command, 1));
    } else if (name == "wait-for") {
        const std::string& kind = Word(command, 1);
        const std::string& what = Word(command, 2);
        // The conditions are looked at again before every frame of the wait. `no-text` is met at
        // once when the text is not showing, so to see a text come and go a script waits for
        // `text` first.
        if (kind == "scene")
            WaitUntil([&] { return game->App().ActiveScene().Name() == what; }, "scene " + what);
        else if (kind == "text")
            WaitUntil([&] { return FindVisible(what) != nullptr; }, "text \"" + what + "\"");
        else if (kind == "no-text")
            WaitUntil([&] { return FindVisible(what) == nullptr; }, "text \"" + what + "\" to go");
        else
            throw Unmet("wait-for takes 'scene', 'text' or 'no-text', not '" + kind + "'");
    } else if (name == "tap") {
        Tap(Word(command, 1));
    } else if (name == "drag") {
        const glm::vec2 from(Number(command, 1), Number(command, 2));
        const glm::vec2 to(Number(command, 3), Number(command, 4));
        // The time passes through `FrameCount`, which refuses a negative one and rounds it to
        // whole frames.
        Drag(ToPixels(from), ToPixels(to), FrameCount(command, 5) * kStep);
    } else if (name == "press") {
        // This finger stays down over the commands that follow until `lift`. Its last place is
        // kept in `fingerAt`, because the release has to be fed at a point as well.
        if (fingerHeld) throw Unmet("the finger is down already: lift it first");
        fingerAt = ToPixels(glm::vec2(Number(command, 1), Number(command, 2)));
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, fingerAt);
        fingerHeld = true;
        Frames(1);
        // Then, when asked, it moves on to a second point and stays down there.
        if (command.words.size() > 3) {
            // A word after the first point means that the whole second part is given: two more
            // coordinates and a time. The first one missing makes `Number` throw.
            const glm::vec2 from = fingerAt, to = ToPixels(glm::vec2(Number(command, 3), Number(command, 4)));
            const int steps = std::max(1, FrameCount(command, 5));
            for (int i = 1; i <= steps; ++i) {
                fingerAt = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
                engine::Input::FeedPointer(0, engine::PointerPhase::Move, fingerAt);
                Frames(1);
            }
        }
    } else if (name == "lift") {
        if (!fingerHeld) throw Unmet("no finger is down to lift");
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, fingerAt);
        fingerHeld = false;
        Frames(1);
    } else if (name == "key") {
        Key(Word(command, 1), FrameCount(command, 2));
    } else if (name == "monkey") {
        Monkey(static_cast<int>(Whole(command, 1, 0, kMostInt, "a count of taps")));
    } else if (name == "shot") {
        Shot(Word(command, 1));
    } else if (name == "allow-error") {
        allowed.push_back(Word(command, 1));
    } else if (name == "relaunch") {
        // The old game is gone before the new one is made, so the two never live side by side. The
        // data folder is left as it is, so the new game finds what the old one stored; `restart`
        // is the command that empties it.
        game.reset();
        Start();
    } else if (name == "restart") {
        // Without a number the seed of the present game is used again, so the same script can be
        // played twice and its hashes compared.
        Restart(command.words.size() > 1
                    ? static_cast<std::uint32_t>(
                          Whole(command, 1, 0, std::numeric_limits<std::uint32_t>::max(), "a seed"))
                    : options.seed.value_or(1));
    } else if (name == "remember-hash") {
        hashes[Word(command, 1)] = StateHash();
    } else if (name == "set") {
        Set(command);
    } else if (name == "start-run") {
        StartRun(command);
    } else if (name == "give" && Word(command, 1) == "chest") {
        GiveChest(Word(command, 2));
    } else if (name == "give" && (Word(command, 1) == "cards" || Word(command, 1) == "mastery")) {
        GiveEquipmentPoints(Word(command, 1), Word(command, 2),
                            static_cast<int>(Whole(command, 3, 1, kMostInt, "a count of points")));
    } else if (name == "give" && game::Currency::GetByKey(Word(command, 1))) {
        GiveMoney(Word(command, 1), command.words.size() > 2 ? static_cast<int>(Number(command, 2)) : 1);
    } else if (name == "give") {
        Give(Word(command, 1), command.words.size() > 2
                                   ? static_cast<int>(Whole(command, 2, 1, kMostInt, "a count of items"))
                                   : 1);
    } else if (name == "equip") {
        Equip(Word(command, 1));
    } else if (name == "base-open") {
        OpenBase(static_cast<int>(Whole(command, 1, 0, 200, "a progression index")));
    } else if (name == "place") {
        // A number in place of "ad" moves the object that many metres to the right, so that a
        // row of objects can stand side by side.
        // A boss effect's tag gives a boss that effect alone, as a stage's boss spawner may.
        const std::string extra = command.words.size() > 2 ? Word(command, 2) : "";
        const bool ad = extra == "ad";
        const bool effect = extra.starts_with("bossfx_");
        // A plain number shifts the object to the right; with no third word, with "ad" or with an
        // effect's tag it stays at 0, straight ahead of the player.
        Place(Word(command, 1), ad, extra.empty() || ad || effect ? 0.0f : std::stof(extra),
              effect ? extra : std::string());
    } else if (name == "perk") {
        GivePerk(Word(command, 1));
    } else if (name == "character") {
        PickCharacter(Word(command, 1));
    } else if (name == "immortal") {
        immortal = true;
    } else if (name == "mortal") {
        EndImmortal();
    } else if (name == "remember") {
        // Kept under the words as written, and a second `remember` of the same words replaces the
        // first.
        remembered[Word(command, 1)] = Measure(Word(command, 1));
    } else if (name == "print") {
        std::printf("playtest: %s = %.1f\n", Word(command, 1).c_str(), Measure(Word(command, 1)));
        // Flushed at once, so the value is not left in the buffer should the play end badly.
        std::fflush(stdout);
    } else if (name == "expect") {
        Expect(command);
    } else if (name == "autoplay") {
        Autoplay(command);
    } else {
        throw Unmet("unknown command '" + name + "'");
    }
}

namespace {

/// The game manager of the playing scene, once it is past its start-up.
engine::Ref<game::GameManager> ReadyManager() {
    auto manager = game::GameManager::GetInstance();
    // A manager counts as ready once its vitals are set up or its countdown to setting them up has
    // run out. Until then the result is empty, which the waits built on this take for "not yet".
    if (!manager || (!manager->AreVitalsInitialized() && manager->VitalInitCountdown() > 0)) return {};
    return manager;
}

/// Whether the run that is being played has just cleared the last stage of its world.
bool WorldCompleted() {
    auto tracker = game::SessionTracker::Current();
    return tracker && tracker->State() == game::SessionTracker::SessionState::EndedByCompletion;
}

/// A difficulty by its name ("Nightmare", in any case) or its number.
const game::DifficultyScaling& DifficultyNamed(const std::string& word) {
    for (const game::DifficultyScaling* difficulty : game::DifficultyScaling::Levels()) {
        std::string name = difficulty->Name;
        // The lengths are compared first because this form of `std::equal` reads as many letters
        // of the word as the name has.
        const bool same = name.size() == word.size() &&
                          std::equal(name.begin(), name.end(), word.begin(), [](char a, char b) {
                              // `std::tolower` is undefined for a negative char, so each letter is
                              // made unsigned first.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
        if (same || std::to_string(difficulty->ID) == word) return *difficulty;
    }
    std::string known;
    for (const game::DifficultyScaling* difficulty : game::DifficultyScaling::Levels())
        known += (known.empty() ? "" : ", ") + difficulty->Name;
    throw Unmet("no difficulty '" + word + "' (known: " + known + ")");
}

// Equality is exact. That suits counts, which are whole; a share or a time is better compared with
// a bound.
bool Compare(double value, const std::string& op, double number) {
    if (op == ">=") return value >= number;
    if (op == ">") return value > number;
    if (op == "<=") return value <= number;
    if (op == "<") return value < number;
    if (op == "==" || op == "=") return value == number;
    if (op == "!=") return value != number;
    throw Unmet("expect compares with >=, >, <=, <, == or !=, not '" + op + "'");
}

}  // namespace

// Starts a run directly, without the screens a player goes through. Stages count from 0, the first
// being the default, and the difficulty is the normal one unless named. The method returns when
// the run's first stage is ready to play, so the next command can act on it.
void Player::StartRun(const Command& command) {
    const std::string& worldTag = Word(command, 1);
    const int stage =
        command.words.size() > 2 ? static_cast<int>(Whole(command, 2, 0, kMostInt, "a stage number")) : 0;
    const game::DifficultyScaling& difficulty =
        command.words.size() > 3 ? DifficultyNamed(command.words[3]) : game::DifficultyScaling::Normal();
    WaitUntil([] { return static_cast<bool>(ReadyManager()); }, "a playing scene to start the run from");
    auto& worlds = game::DataManager::Instance().AllWorlds();
    if (!worlds.ContainsKey(worldTag)) throw Unmet("there is no world \"" + worldTag + "\"");
    const auto& world = *worlds.At(worldTag);
    // Forgets how far the last run's boss fight had come; otherwise `expect arena` would still
    // read it.
    arena = 0;
    if (world.HomeBase) {
        // The home base is no run: the way back to it, as a run that ended takes.
        const auto previous = ReadyManager();
        previous->GoToHomeBase();
        // The old manager may stay ready for a while after the scene change is asked for, so being
        // ready is not enough: the wait ends when a different manager is ready.
        WaitUntil(
            [&] {
                auto manager = ReadyManager();
                return manager && manager != previous;
            },
            "the home base");
        return;
    }
    // At least one stage is assumed, so a world that counts none can still be started at stage 0.
    // A world of 10 stages takes 0 to 9.
    if (stage < 0 || stage >= std::max(1, world.StageCount()))
        throw Unmet(fmt::format("the world \"{}\" has no stage {}", worldTag, stage));
    // As a run from the world choice starts, but at the stage asked for and with the tool's seed.
    const int seed = game::Util::NewRunSeed();
    auto session = std::make_shared<game::PlaySession>(world.Tag, difficulty, stage, 100, false, seed,
                                                       game::Account::MyAccount(), nullptr, world.IntroWorld,
                                                       game::GameConstants::StartingPowerup);
    // A run that begins past its first stage carries the health of one that played up to there,
    // so that it can be resumed as such a run can.
    if (stage > 0) session->RememberedHealth = 100;
    // The session is tracked, set as the current one and confirmed before the scene is loaded, so
    // that it is in place when the new scene comes up.
    game::SessionTracker::Start(*session);
    game::Lifecycle::SetSessionTracker(game::SessionTracker::Current());
    game::GameManager::SetSession(session, false);
    session->ConfirmedStart();
    // A new run, as the world choice starts one: a death of the run before it no longer keeps
    // this one from being resumed.
    game::UserData::SetBool("account.currentlyDead", false);
    game::UserData::Save();
    const auto previous = game::GameManager::GetInstance();
    previous->LoadScene(game::GameManager::GameplayScene);
    WaitUntil(
        [&] {
            auto manager = ReadyManager();
            // Both have to hold: a new manager that is ready, and this very session, told by its
            // address, still being the current one.
            return manager && manager != previous && game::GameManager::Session() == session.get();
        },
        "the run's first stage");
}

// Adds the units to the inventory and then puts as many on the belt. When the belt refuses them
// the command fails, though the units have been added by then.
void Player::Give(const std::string& itemTag, int count) {
    WaitUntil([] { return game::Account::IsAccountInitialized(); }, "the account");
    const auto item = game::DataManager::Instance().Items().GetItem(itemTag, false);
    if (!item) throw Unmet("there is no belt item \"" + itemTag + "\"");
    auto& inventory = *game::Account::MyAccount().ItemInventory;
    inventory.AddItem(*item, count);
    if (!inventory.EquipItem(*item, true, count))
        throw Unmet(fmt::format("the belt has no room for {} x{}", itemTag, count));
}

void Player::GiveChest(const std::string& typeName) {
    WaitUntil([] { return game::Account::IsAccountInitialized(); }, "the account");
    auto& account = game::Account::MyAccount();
    std::optional<int> type = game::GiftItem::ParseChestType(typeName);
    if (!type) throw Unmet("there is no chest type \"" + typeName + "\" (Common, Rare, Epic, Legendary)");
    // The chest goes into the inbox in its stored form, with a snapshot of the account's progress
    // as it is now, and the account is saved at once.
    game::MetaChest chest;
    chest.Type = static_cast<game::MetaChest::ChestType>(*type);
    chest.Defered = true;
    chest.Progression = game::ProgressionSnapshot::CreateFor(account);
    account.ChestInbox.push_back(chest.ToJson());
    game::Account::SaveMyAccount();
}

void Player::GiveEquipmentPoints(const std::string& kind, const std::string& itemTag, int amount) {
    WaitUntil([] { return game::Account::IsAccountInitialized(); }, "the account");
    const auto item = game::DataManager::Instance().Equipment().Get(itemTag);
    if (!item) throw Unmet("there is no equipment \"" + itemTag + "\"");
    auto& inventory = *game::Account::MyAccount().EquipmentInventory;
    // `Execute` lets through no kind but cards and mastery, so the other branch stands for
    // mastery.
    if (kind == "cards")
        inventory.AddEquipmentCards(*item, amount, false);
    else
        inventory.AddEquipmentMastery(*item, amount, false);
    game::Account::SaveMyAccount();
}

void Player::GiveMoney(const std::string& key, int amount) {
    WaitUntil([] { return game::Account::IsAccountInitialized(); }, "the account");
    // The currency is used unchecked: the key has to be a known one, which `Execute` makes sure of
    // before it calls this.
    game::Account::MyAccount().Wallet->AddAmount(*game::Currency::GetByKey(key), amount, "playtest");
    game::Account::SaveMyAccount();
}

// Opens the base as if it had been built up to this index. Two passes over the grid are needed:
// the first raises the plots from index 1 to `upTo`, the second asks which others may now go on
// sale. The maximum is raised in between, so that `CanUpgrade` is asked of the finished state.
void Player::OpenBase(int upTo) {
    WaitUntil([] { return game::Account::IsAccountInitialized(); }, "the account");
    auto& progress = *game::Account::MyAccount().HomeBaseProgress;
    using State = game::HomeBaseTile::TileState;
    constexpr int size = game::HomeBaseProgress::GridSize;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const int index = game::HomeBaseProgress::GetProgressionIndex(x, y);
            // An index below 1 marks a cell that takes no part in the progression. With `upTo` at
            // 0 no plot is raised, though the second pass still runs.
            if (index < 1 || index > upTo) continue;
            auto tile = progress.GetTile(x, y);
            // A plot already at the first level or beyond keeps its level, so this command never
            // sets one back.
            if (!tile || tile->State >= State::LEVEL_1) continue;
            tile->SetTileState(State::LEVEL_1);
        }
    // The base has come that far, also where the table skips an index.
    progress.MaxBaseProgression = std::max(progress.MaxBaseProgression, upTo);
    // The plots beside the opened ones whose turn has come go on sale, as after a purchase.
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            if (game::HomeBaseProgress::GetProgressionIndex(x, y) < 1) continue;
            auto tile = progress.GetTile(x, y);
            // Only plots still undiscovered change here, so those raised above stay raised.
            if (tile && tile->State == State::UNDISCOVERED && progress.CanUpgrade(*tile))
                tile->SetTileState(State::LOCKED);
        }
    game::Account::SaveMyAccount();
}

void Player::Equip(const std::string& itemTag) {
    WaitUntil([] { return game::Account::IsAccountInitialized(); }, "the account");
    const auto item = game::DataManager::Instance().Equipment().Get(itemTag);
    if (!item) throw Unmet("there is no equipment \"" + itemTag + "\"");
    auto& inventory = *game::Account::MyAccount().EquipmentInventory;
    // An item already owned is not added a second time, only equipped.
    if (!inventory.IsOwned(itemTag)) inventory.AddEquipment(*item, false);
    if (!inventory.EquipItem(*item, false)) throw Unmet("the account would not equip " + itemTag);
}

void Player::GivePerk(const std::string& perkTag) {
    // The tag is looked up before the wait, so a misspelt one fails at once and not after a minute
    // without a run.
    const auto perk = game::DataManager::Instance().Perks().GetPerk(perkTag);
    if (!perk) throw Unmet("there is no perk \"" + perkTag + "\"");
    WaitUntil([] { return ReadyManager() && game::GameManager::Session(); }, "a run");
    // As a level-up pick: the run claims the perk and its player reads it at once.
    if (!game::GameManager::Session()->AddPerk(*perk, ReadyManager().Get(), true, true))
        throw Unmet("the run would not take the perk " + perkTag);
}

// Puts a template into the running scene near the player. `right` is in metres, `bossEffect` is
// empty for none, and `ad` makes the object ask for an advertisement. A wrong path fails before
// the wait for a player. No frame is stepped here, so the place, the effect and the advertisement
// are all set before the new object's first step.
void Player::Place(const std::string& path, bool ad, float right, const std::string& bossEffect) {
    if (!engine::Content::Exists("templates/" + path)) throw Unmet("there is no template \"" + path + "\"");
    WaitUntil([] { return ReadyManager() && ReadyManager()->PlayerCharacter<game::Actor>(); }, "a player");
    // Three metres up the screen from the player, its front turned toward the player.
    const glm::vec3 at =
        ReadyManager()->PlayerCharacter<game::Actor>()->Owner().WorldPosition() + glm::vec3(right, 0, 3);
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/" + path));
    node->SetWorldPosition(at);
    node->SetWorldRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    if (!bossEffect.empty()) {
        auto boss = node->GetComponent<game::BossController>();
        if (!boss) throw Unmet("\"" + path + "\" is no boss");
        auto effect = game::BossEffectIndex::Instance().GetEffect(bossEffect);
        if (!effect) throw Unmet("there is no boss effect \"" + bossEffect + "\"");
        // Replaces the boss's effects with a list of this one, rather than adding to them.
        boss->SetEffects({effect});
    }
    if (!ad) return;
    auto object = node->GetComponent<game::InteractableObject>();
    if (!object) throw Unmet("\"" + path + "\" is nothing that asks for an advertisement");
    object->SetWatchAdToUse(true);
}

void Player::SetHealth(double fraction, const std::string& value) {
    if (fraction <= 0 || fraction > 1)
        throw Unmet(fmt::format("'{}' is not a share of health above 0 up to 1", value));
    WaitUntil([] { return ReadyManager() && ReadyManager()->PlayerCharacter<game::Actor>(); }, "a player");
    ReadyManager()->PlayerCharacter<game::Actor>()->SetHealthFraction(static_cast<float>(fraction));
    // `KeepImmortal` fills up to this level, so health set to 0.3 stays at 30 percent under
    // `immortal` and is not brought back to full.
    immortalHealth = static_cast<float>(fraction);
}

void Player::SetHitChance(double chance, const std::string& value) {
    // Every effect that the running player's hits may put on their target lands with that chance
    // from here: a picture of a short, rare status catches it at once.
    if (chance < 0 || chance > 1) throw Unmet(fmt::format("'{}' is not a chance from 0 to 1", value));
    WaitUntil([] { return ReadyManager() && ReadyManager()->PlayerCharacter<game::Actor>(); }, "a player");
    // Counted so that a player without any such effect makes the command fail, rather than pass
    // without doing anything. Effects gained later keep their own chance.
    int changed = 0;
    for (const auto& effect : ReadyManager()->PlayerCharacter<game::Actor>()->ActiveEffects())
        if (auto* onHit = dynamic_cast<game::InflictEffectOnHit*>(effect.get())) {
            onHit->inflictChance = static_cast<float>(chance);
            ++changed;
        }
    if (changed == 0) throw Unmet("the player carries no effect that its hits inflict");
}

void Player::PickCharacter(const std::string& characterTag) {
    WaitUntil([] { return game::Account::IsAccountInitialized(); }, "the account");
    const auto character = game::DataManager::Instance().Characters().Get(characterTag);
    if (!character) throw Unmet("there is no character \"" + characterTag + "\"");
    auto& characters = *game::Account::MyAccount().CharacterInventory;
    // A character the account has already is merely chosen, without any new shards.
    if (characters.HasCharacter(characterTag)) {
        characters.SetCharacter(characterTag);
        return;
    }
    // As one unlocked on the character screen: its shards collected, then the character taken.
    characters.AddCharacterShards(characterTag, character->GetShardsRequiredFor(0), false);
    if (!characters.AddCharacter(characterTag, 1, true))
        throw Unmet("the account would not take the character " + characterTag);
}

// The game has to be gone before the folder is emptied: a running game holds the folder's lock,
// and `EmptyDataFolder` takes that same lock. Remembered values, hashes and allowed errors are
// kept, so a script can remember a hash, restart, play the same commands again and expect the same
// hash.
void Player::Restart(std::uint32_t seed) {
    bot.reset();
    game.reset();
    if (!EmptyDataFolder(options.dataDir, true))
        throw Unmet("could not empty the data folder for a fresh start");
    // As a new play of the script: the tool's clock, its random and the game's seed start again.
    options.seed = seed;
    random.seed(seed);
    clock = 0;
    immortal = false;
    immortalHealth = 1;
    stillCamera = false;
    run = {};
    arena = 0;
    Start();
    Frames(1);
}

// Runs before every step, because the player's actor can be another one after a change of scene.
// Invulnerability is set anew each time. Health is filled up when it is below the wanted level and
// never lowered, and a dead actor is left dead.
void Player::KeepImmortal() {
    if (!immortal || !engine::Application::Exists()) return;
    auto manager = game::GameManager::GetInstance();
    if (!manager) return;
    if (auto actor = manager->PlayerCharacter<game::Actor>()) {
        actor->invulnerable = true;
        if (actor->Alive() && actor->HealthWithQueueFraction() < immortalHealth)
            actor->SetHealthFraction(immortalHealth);
    }
}

// Set again before every step, since a scene loaded later can bring a camera of its own. There are
// two sources of shake, the camera's impulses and the follower's own, and both are turned down.
void Player::KeepCameraStill() {
    if (!stillCamera || !engine::Application::Exists()) return;
    if (auto camera = engine::Camera::Main())
        if (auto brain = camera->Owner().GetComponent<engine::CameraBrain>()) brain->impulseGain = 0;
    if (auto manager = game::GameManager::GetInstance())
        if (auto follower = manager->CameraController()) follower->shakeAmp = 0;
}

// Besides the tool's flag, the mark on the actor has to go: `KeepImmortal` sets it but does not
// take it away. The level of health to hold is kept for the next `immortal`.
void Player::EndImmortal() {
    immortal = false;
    if (!engine::Application::Exists()) return;
    auto manager = game::GameManager::GetInstance();
    if (!manager) return;
    if (auto actor = manager->PlayerCharacter<game::Actor>()) actor->invulnerable = false;
}

// Copies the run's figures after each step. Outside a run, and at the home base, it leaves them
// alone, so `expect` and the summary can still read the last run after it has ended.
void Player::NoteRun() {
    const game::PlaySession* session = game::GameManager::Session();
    if (!session || session->IsHomeBase()) return;
    run = {session->Stage, session->Level, session->WorldKills};
    // One step of game time for each frame in stealth: 90 such frames add 1.5 s.
    if (auto manager = ReadyManager())
        if (auto player = manager->PlayerCharacter<game::PlayerController>(); player && player->InStealth())
            hiddenSeconds += kStep;
    if (auto manager = ReadyManager())
        if (auto director = manager->Director<game::GenericBossStageDirector>()) {
            // The steps of a boss stage: 1 once the battle has started, 2 when it has ended and
            // the director controls the game's speed, 3 when the speed is given back and the stage
            // is cleared. Step 3 needs step 2 to have been seen in an earlier frame.
            int now = director->BattleStarted() ? 1 : 0;
            if (director->BattleEnded() && director->IsControllingGameSpeed()) now = 2;
            if (director->BattleEnded() && arena >= 2 && !director->IsControllingGameSpeed() &&
                manager->IsStageCleared())
                now = 3;
            // The highest step reached is kept, so a script can check it after the moment has
            // passed.
            arena = std::max(arena, now);
        }
}

double Player::AnalyticsCount(const std::string& event) const {
    if (event.empty()) throw Unmet("analytics. wants the name of a report");
    // The quotes on both sides make the name match whole: asking for "run" does not count
    // "run_end".
    const std::string field = "\"event\":\"" + event + "\"";
    double count = 0;
    for (const char* file : {"analytics.1.log", "analytics.log"}) {
        // A log that does not exist opens as a failed stream, gives no lines and adds nothing.
        std::ifstream log(std::filesystem::path(options.dataDir) / file);
        std::string line;
        while (std::getline(log, line))
            count += line.find(field) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Turns a name from the script into a number. The run's figures come from what `NoteRun` kept,
// others from the running player or from the account; where the source is missing it throws rather
// than giving 0, so a check cannot pass by accident. A sum is split at its first plus and the rest
// is read the same way, so three terms work as well as two.
double Player::Measure(const std::string& what) const {
    // "perks+items" is the sum of the two, for a prize that may be either.
    if (const auto plus = what.find('+'); plus != std::string::npos)
        return Measure(what.substr(0, plus)) + Measure(what.substr(plus + 1));
    if (what == "stage") return run.stage;
    if (what == "level") return run.level;
    if (what == "kills") return run.kills;
    if (what == "hidden") return hiddenSeconds;
    if (what == "arena") return arena;
    if (what == "shakes") return static_cast<double>(engine::Impulses::Fired());
    if (what == "perks") {
        const game::PlaySession* session = game::GameManager::Session();
        return session ? session->PerksClaimed : 0;
    }
    if (what == "memory") return StatusMiB("VmRSS:");
    if (what == "frame-ms" || what == "fps") {
        if (drawnFrameMs.empty())
            throw Unmet(what + " reads the frames drawn in a window: play with --window");
        std::vector<double> sorted(drawnFrameMs.begin(), drawnFrameMs.end());
        // The median is read, so a few slow frames, such as those of a scene loading, hardly move
        // it. Only the middle element needs to be in its place, which `nth_element` does without
        // sorting the rest. With 600 times it is the one at index 300; a median of 20 ms gives 50
        // fps.
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                         sorted.end());
        const double median = sorted[sorted.size() / 2];
        return what == "fps" ? 1000.0 / median : median;
    }
    // `rfind` from position 0 finds the prefix at the very start or not at all, and the number
    // given to `substr` is the prefix's length. The names further down work alike.
    if (what.rfind("analytics.", 0) == 0) return AnalyticsCount(what.substr(10));
    if (what == "plot-prices") {
        auto manager = ReadyManager();
        auto tags =
            manager ? manager->GetGameComponent<game::PlotPriceTags>() : engine::Ref<game::PlotPriceTags>{};
        if (!tags) throw Unmet("plot-prices reads the home base's price tags, and the scene has none");
        return tags->ShownCount();
    }
    if (what == "health" || what == "powerups" || what == "ammo") {
        auto manager = ReadyManager();
        auto player = manager ? manager->PlayerCharacter<game::PlayerController>()
                              : engine::Ref<game::PlayerController>{};
        if (!player) throw Unmet(what + " reads the running player, and there is none");
        // In percent, while `set health` takes a share: after 0.3 this reads about 30. The maximum
        // is taken as at least 1, so that there is no division by zero.
        if (what == "health") return 100.0 * player->HealthWithQueue() / std::max(1, player->MaxHealth());
        if (what == "ammo") {
            // The rounds of the run's weapon, the one an ammunition chest fills: the first it carries
            // beside the character's default weapon, or else the default one. Its magazine and its
            // reserve count, as they are now when it is in hand; an unlimited reserve counts none.
            game::PlaySession* session = game::GameManager::Session();
            if (!session) throw Unmet("ammo reads the running run, and there is none");
            std::string tag = session->DefaultWeaponTag();
            for (const game::SessionWeapon& carried : session->SessionWeapons())
                if (carried.WeaponTag != session->DefaultWeaponTag()) {
                    tag = carried.WeaponTag;
                    break;
                }
            if (const auto inHand = player->Weapon(); inHand && inHand->UniqueTag() == tag)
                return inHand->CurrentMagazineAmmoCount() + std::max(0, inHand->CurrentTotalAmmoCount());
            // The weapon is not in hand, so the count comes from what the run's session has
            // recorded of it. A negative reserve adds nothing: 12 in the magazine and -1 in
            // reserve count 12.
            const game::SessionWeapon* weapon = session->GetSessionWeapon(tag);
            if (!weapon) throw Unmet("ammo reads the run's weapon, and the run carries none");
            return weapon->MagAmmoCount + std::max(0, weapon->TotalAmmoCount);
        }
        // The powerups lying in the stage and the one the player carries.
        double count = player->HasPowerup() ? 1 : 0;
        engine::Scene& scene = engine::Application::Current().ActiveScene();
        // Goes through the whole scene from its roots; pickups that are switched off, or sit under
        // something that is, do not count.
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (const auto root = scene.Root(i))
                for (const auto& pickup : root->GetComponentsInChildren<game::PowerupPickup>())
                    if (pickup && pickup->GetNode()->ActiveInHierarchy()) count += 1;
        return count;
    }
    // What follows reads the account, so this check stands below the figures of the run and the
    // player, which can be read without one.
    if (!game::Account::IsAccountInitialized()) throw Unmet("there is no account to read " + what + " from");
    game::UserAccount& account = game::Account::MyAccount();
    if (what.rfind("wallet.", 0) == 0) {
        const std::string key = what.substr(7);
        const game::Currency* currency = game::Currency::GetByKey(key);
        if (!currency) {
            std::string known;
            for (const auto& each : game::Currency::AllCurrencies())
                known += (known.empty() ? "" : ", ") + each.Key;
            throw Unmet("no currency '" + key + "' (known: " + known + ")");
        }
        return (*account.Wallet)[*currency];
    }
    if (what == "items") {
        // Units of all belt items together: three of one kind and two of another give 5.
        double units = 0;
        if (account.ItemInventory)
            for (const auto& item : game::DataManager::Instance().Items().AllItems(false))
                if (item) units += account.ItemInventory->ItemAmount(*item);
        return units;
    }
    if (what == "cards") {
        double cards = 0;
        if (account.EquipmentInventory)
            for (const auto& [tag, count] : account.EquipmentInventory->EquipmentCards())
                cards += count;
        return cards;
    }
    if (what.rfind("counter.", 0) == 0) return account.Counters().EvaluateSum(what.substr(8));
    if (what.rfind("event.", 0) == 0) {
        const game::SpecialEventInstance* instance = account.UserEvents[what.substr(6)];
        // An event the account has no record of counts as completed 0 times.
        return instance ? instance->CompletionsCount : 0;
    }
    throw Unmet(
        "expect reads stage, level, kills, hidden, arena, perks, memory, frame-ms, fps, plot-prices, health, "
        "powerups, ammo, "
        "items, "
        "cards, wallet.KEY, counter.TAG, event.TAG or analytics.NAME (or a sum of them, as perks+items), not "
        "'" +
        what + "'");
}

// Compares one figure, or the state's hash, and throws when the comparison does not hold. The
// message gives the value that was found, to show how far off it was.
void Player::Expect(const Command& command) {
    if (Word(command, 1) == "hash") {
        const std::string& op = Word(command, 2);
        const std::string& name = Word(command, 3);
        const auto found = hashes.find(name);
        if (found == hashes.end()) throw Unmet("no hash was remembered as '" + name + "'");
        if (op != "==" && op != "!=") throw Unmet("expect hash compares with == or !=, not '" + op + "'");
        const std::uint64_t now = StateHash();
        // Fails when the hashes being equal and equality being asked for do not agree: equal
        // hashes under "!=" give true against false, and so throw.
        if ((now == found->second) != (op == "=="))
            throw Unmet(fmt::format("expected hash {} {} ({:016x}), but it is {:016x}", op, name,
                                    found->second, now));
        return;
    }
    // "expect gained WHAT OP NUMBER" compares the change since "remember WHAT".
    const bool gained = Word(command, 1) == "gained";
    // The word "gained" moves the others along by one: in "expect gained kills >= 10" the figure
    // is word 2, the comparison word 3 and the number word 4.
    const std::size_t first = gained ? 2 : 1;
    const std::string& what = Word(command, first);
    const std::string& op = Word(command, first + 1);
    const double number = Number(command, first + 2);
    double value = Measure(what);
    if (gained) {
        // Looked up by the same words that were remembered, so a sum has to be remembered as that
        // very sum.
        const auto found = remembered.find(what);
        if (found == remembered.end())
            throw Unmet("expect gained " + what + " wants a 'remember " + what + "' first");
        value -= found->second;
    }
    if (!Compare(value, op, number))
        throw Unmet(fmt::format("expected {}{} {} {}, but it is {}", gained ? "gained " : "", what, op,
                                number, value));
}

// Lets a bot play until the goal is reached. The words are all checked before the bot is made, so
// a mistake costs no play. Each round lets the bot act, steps one frame and compares a mark of
// progress with the last one; from the changes it tells a stage cleared, a run lost and a stall. A
// goal that can no longer be reached throws, and normal ends leave the loop by `break`.
void Player::Autoplay(const Command& command) {
    const std::string& goal = Word(command, 1);
    int stagesWanted = 0;
    double secondsWanted = 0;
    if (goal == "stages") {
        stagesWanted = static_cast<int>(Whole(command, 2, 1, kMostInt, "a count of stages"));
    } else if (goal == "seconds") {
        secondsWanted = FrameCount(command, 2) * kStep;
        // A time that rounds to no frame at all is refused here, since 0 frames means "no limit"
        // in the loop below.
        if (!(secondsWanted > 0)) throw Unmet("autoplay seconds wants a time above 0");
    } else if (goal == "until") {
        // Called for its check alone: it throws when the text is missing.
        Word(command, 2);
    } else if (goal != "world" && goal != "death") {
        throw Unmet("autoplay plays 'stages N', 'seconds N', 'until TEXT', 'world' or 'death', not '" + goal +
                    "'");
    }
    if (goal == "death" && immortal) throw Unmet("autoplay death cannot end while immortal holds");
    // "autoplay world revive" (or "stages N revive"): a death that offers the run's one revive is
    // answered by taking it, as a player out to clear the stages does.
    // "autoplay until TEXT at KIND": on the way, the bot walks up to the first thing of that kind
    // it sees (a booth: `PerkShop`, `PerkOrHealShop`, a wheel's `WorldDialogService`).
    const engine::TypeRecord* visit = nullptr;
    const bool visits = goal == "until" && command.words.size() > 3 && command.words[3] == "at";
    if (visits) {
        visit = engine::Types::Find(Word(command, 4));
        if (!visit)
            throw Unmet("autoplay until ... at wants a kind of thing, not '" + command.words[4] + "'");
        if (command.words.size() > 5) throw Unmet("autoplay until TEXT at KIND takes nothing more");
    }
    // Where `revive` may stand: word 3 after a goal that takes an argument, as in "stages 3
    // revive", and word 2 after "world". With "at KIND" it is the end of the words, so nothing is
    // looked for.
    const std::size_t reviveWord = visits ? command.words.size()
                                   : goal == "stages" || goal == "seconds" || goal == "until" ? 3
                                                                                              : 2;
    const bool takesRevive = command.words.size() > reviveWord && command.words[reviveWord] == "revive";
    if (command.words.size() > reviveWord && !takesRevive)
        throw Unmet("autoplay takes only 'revive' after its goal, not '" + command.words[reviveWord] + "'");
    if (takesRevive && goal != "world" && goal != "stages")
        throw Unmet("only autoplay world and autoplay stages take a revive");
    bot = std::make_unique<Bot>(random);
    // A player out to lose walks into the crowd.
    bot->SetReckless(goal == "death");
    bot->SetVisit(visit);
    // What counts as progress: a kill, experience, money picked up, a new stage, the bot reaching
    // a place it had not been, or harm done to the zombie it shoots at (a boss takes long).
    struct Mark {
        // The session is compared by its address, so a new run counts as a change even at the same
        // stage with the same figures. Without a session the stage stays -1.
        const game::PlaySession* session = nullptr;
        int stage = -1, kills = 0, xp = 0, money = 0, places = 0;
        long long harm = 0;
        bool operator==(const Mark&) const = default;
    };
    const auto mark = [this] {
        Mark now;
        if (const game::PlaySession* session = game::GameManager::Session())
            now = {session,
                   session->Stage,
                   session->WorldKills,
                   session->XP,
                   session->StageDukats + session->StageGems,
                   0};
        now.places = bot->PlacesReached();
        now.harm = bot->HarmDone();
        return now;
    };
    Mark last = mark();
    const double started = clock;
    double lastProgress = clock;
    bool cleared = false;  // the stage being played was cleared
    // Lets a death be handled once, in the frame in which it is first seen.
    bool wasDead = false;
    // The run whose revive the bot may still take: the one it started in, if that has it left.
    const game::PlaySession* revivable = game::GameManager::Session();
    int stagesCleared = 0;
    // PLAYTEST_FILM=N draws every Nth frame of the bot's play into the --out folder, to watch it.
    static const char* film = std::getenv("PLAYTEST_FILM");
    int filmFrame = 0;
    const int framesWanted = static_cast<int>(std::lround(secondsWanted / kStep));
    for (int played = 0;; ++played) {
        // Zero for every goal but `seconds`, and then without effect; "seconds 5" ends the play
        // after 300 frames.
        if (framesWanted > 0 && played >= framesWanted) break;
        // The text it plays for is left to the script: the bot would answer the dialog showing it.
        if (goal == "until" && FindVisible(command.words[2]) != nullptr) break;
        bot->Act();
        Frames(1);
        if (film && ++filmFrame % std::atoi(film) == 0)
            game->SaveFrame(
                (std::filesystem::path(outFolder) / fmt::format("film_{:05d}.png", filmFrame)).string());
        const Mark now = mark();
        if (now != last) {
            lastProgress = clock;
            // A stage counts when it is left, not when it is cleared. `last` still holds the frame
            // before, so the messages below name the stage that was left. Passing from no session
            // to a first one is a change too, but not a run lost, which is why the loss further
            // down also asks for a session in `last`.
            const bool left = now.session != last.session || now.stage != last.stage;
            if (left && cleared) {
                ++stagesCleared;
                std::fprintf(stderr, "playtest: cleared stage %d at %.0f s of play, %d kills, level %d\n",
                             last.stage, clock - started, last.kills, run.level);
                const bool runOver = now.session != last.session;
                if (goal == "stages" && stagesCleared >= stagesWanted) break;
                // A world finished is caught before its run is left; a run left after a cleared
                // stage of an unfinished world went home by a checkpoint's way-home pad.
                if (goal == "world" && runOver)
                    throw Unmet(fmt::format(
                        "the run went home after clearing {} stages, its world unfinished", stagesCleared));
            }
            // A run left without clearing its stage was lost: the stages will not come.
            if ((goal == "world" || goal == "stages") && left && !cleared && now.session != last.session &&
                last.session)
                throw Unmet(
                    fmt::format("the run ended at stage {} after clearing {}", last.stage, stagesCleared));
            if (left) cleared = false;
            last = now;
        }
        auto manager = game::GameManager::GetInstance();
        // Set after the change of stage was dealt with, so it speaks of the stage now being
        // played, and kept until that stage is left.
        if (manager && manager->IsStageCleared()) cleared = true;
        // The world is done once its last stage is left: the bot stops in front of the results.
        if (goal == "world" && cleared && WorldCompleted()) {
            ++stagesCleared;
            std::fprintf(stderr,
                         "playtest: cleared the world at stage %d at %.0f s of play, %d kills, level %d\n",
                         run.stage, clock - started, run.kills, run.level);
            break;
        }
        const bool dead = bot->PlayerDied();
        if (dead && goal == "death") break;
        // The bot taps the revive as it taps any dialog; a death with no revive to take ends the play.
        if (dead && !wasDead) {
            // A death is forgiven once, in the run that was going on when the autoplay began, and
            // only if that run has its revive left. `revivable` is cleared after that, so any
            // later death fails the play. The time without progress starts afresh, as the dialog
            // takes a while to answer.
            const game::PlaySession* session = game::GameManager::Session();
            if (!takesRevive || !session || session->HasRevivedViaAd || session != revivable)
                throw Unmet(
                    fmt::format("the player died at stage {} after clearing {}", run.stage, stagesCleared));
            std::fprintf(
                stderr, "playtest: the player died at stage %d at %.0f s of play; the bot takes the revive\n",
                run.stage, clock - started);
            revivable = nullptr;
            lastProgress = clock;
        }
        wasDead = dead;
        // 120 s of game time, which is 7200 frames, without any change in the mark.
        if (clock - lastProgress > kStallLimit) {
            // What the screen showed when the bot gave up, to see where it stood.
            if (!outFolder.empty()) {
                std::filesystem::create_directories(outFolder);
                game->SaveFrame((std::filesystem::path(outFolder) / "stalled.png").string());
            }
            throw Unmet(fmt::format("no progress for {} s after clearing {} stages; the bot was {}",
                                    kStallLimit, stagesCleared, bot->Doing()));
        }
    }
    // The frame after the release lets the game see the finger and the keys go up; otherwise they
    // would stay down for the commands that follow.
    bot->Release();
    Frames(1);
    bot.reset();
}

// Plays the commands in order and stops at the first that fails. `current` is empty during the
// start and the last check, so the message names a script line only when a command was running.
bool Player::Run(const std::vector<Command>& commands, const std::string& scriptName) {
    const Command* current = nullptr;
    try {
        Start();
        Frames(1);
        for (const auto& command : commands) {
            current = &command;
            Execute(command);
        }
        current = nullptr;
        // Catches an error logged by a last command that stepped no frame after it, such as a
        // picture or a gift.
        ThrowOnLoggedError();
        return true;
    } catch (const std::exception& error) {
        if (current)
            std::fprintf(stderr, "playtest: %s:%d: %s\n  %s\n", scriptName.c_str(), current->line,
                         error.what(), current->text.c_str());
        else
            std::fprintf(stderr, "playtest: %s: %s\n", scriptName.c_str(), error.what());
        return false;
    }
}

// Destroys the game and reports whether doing so logged an error. Errors from before are left out
// by their count, as `Run` deals with those. The lock is let go before the game is destroyed,
// because the log listener takes the same lock and would otherwise wait for it forever.
bool Player::Finish(const std::string& scriptName) {
    std::size_t before = 0;
    {
        std::lock_guard lock(errorMutex);
        before = errors.size();
    }
    bot.reset();
    game.reset();
    std::lock_guard lock(errorMutex);
    if (errors.size() == before) return true;
    std::fprintf(stderr, "playtest: %s: an error was logged while the game shut down: %s\n",
                 scriptName.c_str(), errors[before].c_str());
    return false;
}

std::uint64_t Player::StateHash() const {
    // The game's state as the rules left it, and what the player can see of the interface: each
    // visible text, in drawing order.
    std::uint64_t hash = game::StateHash();
    // Each byte is mixed in and the result multiplied, so the order counts: the same texts drawn
    // in another order give another hash.
    const auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes)
            hash = (hash ^ c) * 1099511628211ull;
    };
    // Without a running game there is no interface to read, and the hash stands for the rules'
    // state alone.
    if (!game || !engine::Application::Exists()) return hash;
    auto& ui = engine::UiSystem::Get();
    for (const auto& entry : ui.Entries())
        if (auto text = entry.graphic.As<engine::UiText>(); text && ui.IsVisible(entry)) mix(text->text);
    return hash;
}

// One line of JSON, to be read while the game still runs, or the visible texts would be absent
// from the hash. The stage and the kills are those of the last run noted, and the errors include
// allowed ones. The hash is written as a string of 16 hex digits, since many JSON readers would
// round so large a number.
std::string Player::Summary() const {
    return fmt::format(
        R"({{"frames": {}, "stage": {}, "kills": {}, "errors": {}, "stateHash": "{:016x}", "peakRssMiB": {:.1f}}})",
        frames, run.stage, run.kills, errorCount, StateHash(), PeakRssMiB());
}

}  // namespace playtest

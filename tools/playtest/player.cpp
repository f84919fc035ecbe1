#include "player.h"

#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/gui/events.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace playtest {

namespace {

constexpr double kStep = 1.0 / 60;
constexpr double kWaitLimit = 60;  ///< game seconds that wait-for waits before it fails
constexpr glm::vec2 kReference{720, 1280};

double Number(const Command& command, std::size_t index) {
    if (command.words.size() <= index) throw Unmet("'" + command.Name() + "' needs more arguments");
    const std::string& word = command.words[index];
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        throw Unmet("'" + word + "' is not a number");
    return value;
}

const std::string& Word(const Command& command, std::size_t index) {
    if (command.words.size() <= index) throw Unmet("'" + command.Name() + "' needs more arguments");
    return command.words[index];
}

double PeakRssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

std::mutex errorMutex;

}  // namespace

Player::Player(app::Options optionsIn, std::string outFolderIn, std::uint32_t seed)
    : options(std::move(optionsIn)), outFolder(std::move(outFolderIn)), random(seed) {
    listening = engine::Log::Listen([this](engine::LogLevel level, std::string_view message) {
        if (level != engine::LogLevel::Error) return;
        std::lock_guard lock(errorMutex);
        ++errorCount;
        for (const auto& text : allowed)
            if (message.find(text) != std::string_view::npos) return;
        errors.emplace_back(message);
    });
}

Player::~Player() {
    game.reset();
}

void Player::Start() {
    game = std::make_unique<app::GameApp>(options);
    if (!game->Start()) throw Unmet("the game did not start");
    // The game's clock follows the steps, so that a script plays the same at any speed.
    game->App().SetClock([this] { return clock; });
}

void Player::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        clock += kStep;
        game->Step(kStep);
        ++frames;
        if (game->QuitRequested()) throw Unmet("the game quit");
        std::lock_guard lock(errorMutex);
        if (!errors.empty()) throw Unmet("an error was logged: " + errors.front());
    }
}

void Player::WaitUntil(const std::function<bool()>& met, const std::string& what) {
    for (int waited = 0; !met(); ++waited) {
        if (waited >= static_cast<int>(kWaitLimit / kStep)) throw Unmet("waited 60 s for " + what);
        Frames(1);
    }
}

glm::vec2 Player::ToPixels(glm::vec2 reference) const {
    return reference / kReference * glm::vec2(engine::Input::ScreenSize());
}

engine::Node* Player::FindVisible(const std::string& target) const {
    auto& ui = engine::UiSystem::Get();
    ui.LayOut();
    engine::Node* named = nullptr;
    for (const auto& entry : ui.Entries()) {
        if (!ui.IsVisible(entry) || entry.world) continue;
        engine::Node* node = entry.rect->GetNode().Get();
        if (auto text = entry.graphic.As<engine::UiText>(); text && text->text == target) return node;
        if (!named)
            for (engine::Node* at = node; at; at = at->Parent().Get())
                if (at->name == target) {
                    named = at;
                    break;
                }
    }
    return named;
}

void Player::Tap(const std::string& target) {
    engine::Node* node = FindVisible(target);
    if (!node) throw Unmet("nothing visible shows or is named \"" + target + "\"");
    auto rect = node->GetComponent<engine::RectTransform>();
    // The middle of what can be seen of it, inside any mask that hides part of it.
    auto& ui = engine::UiSystem::Get();
    engine::UiRect box{rect->WorldCenter(), {0, 0}};
    for (const auto& entry : ui.Entries())
        if (entry.rect == rect) {
            box = entry.clip ? entry.screenBounds.Intersect(*entry.clip) : entry.screenBounds;
            break;
        }
    const glm::vec2 point = box.size == glm::vec2(0) ? rect->WorldCenter() : box.Center();
    const engine::Ref<engine::Node> held(node);
    const auto control = [&] {
        auto found = engine::FindUiHandler(held, engine::kUiPointerClick);
        return found ? found : engine::FindUiHandler(held, engine::kUiPointerDown);
    }();
    const engine::Ref<engine::Node> hit = ui.Raycast(point);
    if (control) {
        const auto reached = engine::FindUiHandler(hit, engine::kUiPointerClick);
        if (reached != control && engine::FindUiHandler(hit, engine::kUiPointerDown) != control)
            throw Unmet("\"" + target + "\" is covered by " + (hit ? hit->Path() : std::string("nothing")));
    }
    engine::Input::FeedPointer(0, engine::PointerPhase::Down, point);
    Frames(1);
    engine::Input::FeedPointer(0, engine::PointerPhase::Up, point);
    Frames(1);
}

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

void Player::Key(const std::string& name, double seconds) {
    engine::Input::FeedKey(name, true);
    Frames(std::max(1, static_cast<int>(std::lround(seconds / kStep))));
    engine::Input::FeedKey(name, false);
    Frames(1);
}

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
        Frames(3);
    }
}

void Player::Shot(const std::string& name) {
    std::filesystem::create_directories(outFolder);
    const std::string path = (std::filesystem::path(outFolder) / (name + ".png")).string();
    if (!game->SaveFrame(path)) throw Unmet("could not draw the frame into " + path);
}

void Player::Set(const std::string& key, const std::string& value) {
    if (key == "time-scale") {
        engine::Time::SetScale(std::stof(value));
        return;
    }
    throw Unmet("no setting '" + key + "' (known: time-scale)");
}

void Player::Execute(const Command& command) {
    const std::string& name = command.Name();
    if (name == "wait") {
        Frames(std::max(0, static_cast<int>(std::lround(Number(command, 1) / kStep))));
    } else if (name == "wait-for") {
        const std::string& kind = Word(command, 1);
        const std::string& what = Word(command, 2);
        if (kind == "scene")
            WaitUntil([&] { return game->App().ActiveScene().Name() == what; }, "scene " + what);
        else if (kind == "text")
            WaitUntil([&] { return FindVisible(what) != nullptr; }, "text \"" + what + "\"");
        else
            throw Unmet("wait-for takes 'scene' or 'text', not '" + kind + "'");
    } else if (name == "tap") {
        Tap(Word(command, 1));
    } else if (name == "drag") {
        const glm::vec2 from(Number(command, 1), Number(command, 2));
        const glm::vec2 to(Number(command, 3), Number(command, 4));
        Drag(ToPixels(from), ToPixels(to), Number(command, 5));
    } else if (name == "key") {
        Key(Word(command, 1), Number(command, 2));
    } else if (name == "monkey") {
        Monkey(static_cast<int>(Number(command, 1)));
    } else if (name == "shot") {
        Shot(Word(command, 1));
    } else if (name == "allow-error") {
        allowed.push_back(Word(command, 1));
    } else if (name == "relaunch") {
        game.reset();
        Start();
    } else if (name == "set") {
        Set(Word(command, 1), Word(command, 2));
    } else {
        throw Unmet("unknown command '" + name + "'");
    }
}

bool Player::Run(const std::vector<Command>& commands, const std::string& scriptName) {
    const Command* current = nullptr;
    try {
        Start();
        Frames(1);
        for (const auto& command : commands) {
            current = &command;
            Execute(command);
        }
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

std::uint64_t Player::StateHash() const {
    // What the player can see of the interface: each visible text, in drawing order.
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes)
            hash = (hash ^ c) * 1099511628211ull;
    };
    if (!game || !engine::Application::Exists()) return hash;
    mix(game->App().ActiveScene().Name());
    auto& ui = engine::UiSystem::Get();
    for (const auto& entry : ui.Entries())
        if (auto text = entry.graphic.As<engine::UiText>(); text && ui.IsVisible(entry)) mix(text->text);
    return hash;
}

std::string Player::Summary() const {
    return fmt::format(
        R"({{"frames": {}, "stage": 0, "kills": 0, "errors": {}, "stateHash": "{:016x}", "peakRssMiB": {:.1f}}})",
        frames, errorCount, StateHash(), PeakRssMiB());
}

}  // namespace playtest

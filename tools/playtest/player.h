#pragma once
#include "app/options.h"
#include "engine/base/log.h"
#include "script.h"

#include <glm/glm.hpp>

#include <cstdint>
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
/// through the pointer and the keys.
class Player {
public:
    Player(app::Options options, std::string outFolder, std::uint32_t seed);
    ~Player();

    /// Runs every command; false after printing the line that failed.
    bool Run(const std::vector<Command>& commands, const std::string& scriptName);
    /// The summary line: frames, stage, kills, errors, stateHash, peakRssMiB.
    std::string Summary() const;

private:
    void Start();
    void Execute(const Command& command);
    void Frames(int count);
    void WaitUntil(const std::function<bool()>& met, const std::string& what);
    void Tap(const std::string& target);
    void Drag(glm::vec2 from, glm::vec2 to, double seconds);
    void Key(const std::string& name, double seconds);
    void Monkey(int count);
    void Shot(const std::string& name);
    void Set(const std::string& key, const std::string& value);

    /// The visible node that shows this text or has this name, or none.
    engine::Node* FindVisible(const std::string& target) const;
    glm::vec2 ToPixels(glm::vec2 reference) const;
    std::uint64_t StateHash() const;

    app::Options options;
    std::string outFolder;
    std::mt19937 random;
    std::unique_ptr<app::GameApp> game;
    double clock = 0;
    std::int64_t frames = 0;
    std::vector<std::string> allowed;
    std::vector<std::string> errors;  ///< logged and not allowed
    int errorCount = 0;
    engine::Log::Listening listening;
};

}  // namespace playtest

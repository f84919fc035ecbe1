#pragma once

namespace game {

/// The one root of the game's statics that live in plain statics rather than the application's
/// slots (the account, the settings, the user data, the outside services, remote configuration,
/// the game data): each folder adds the reset of what it holds, and the application's teardown
/// and the tests' fixtures reset them all at once.
class GameStatics {
public:
    /// The folder that holds the statics, lowest first: higher folders are reset before lower
    /// ones, since their statics may reach down while they go.
    enum class Layer { Core, Services, Account, Meta };
    using Reset = void (*)();

    /// Adds a reset, usually from a namespace-scope constant beside the statics it resets:
    /// `[[maybe_unused]] const bool kReset = GameStatics::Add(GameStatics::Layer::Core,
    /// &DataManager::Reset);`
    static bool Add(Layer layer, Reset reset);
    /// Runs every reset, the highest folder first and in the order they were added within one.
    static void ResetAll();
};

}  // namespace game

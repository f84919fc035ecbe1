#pragma once

namespace game {

/// Anything that may hold or slow the game: dialogs, animated interface elements (pickers and
/// overlays), shop pickers, boss stage directors, the advertisement manager and the game manager
/// itself. Register one with `GameManager::StartGameSpeedControl`; each frame the game
/// speed is the lowest target among the controllers that are controlling, 1 when none is, and
/// controllers that stopped controlling are dropped.
class IGameSpeedControl {
public:
    virtual ~IGameSpeedControl() = default;
    virtual bool IsControllingGameSpeed() const = 0;
    virtual float TargetedGameSpeed() const = 0;
};

/// What the game flow asks of an animated interface element (`DynamicUI`): the pickers,
/// panels and overlays are shown and hidden through it, and the flow waits on its state. The
/// element that `GameComponent::UI` finds implements this.
class IUIElement {
public:
    virtual ~IUIElement() = default;
    virtual void Show(bool instant) = 0;
    virtual void Hide(bool instant) = 0;
    /// Shown, or on its way in.
    virtual bool IsShowingOrShown() const = 0;
    /// On screen at all (also while it animates out).
    virtual bool IsVisible() const = 0;
    /// On its way out.
    virtual bool IsHiding() const = 0;
};

/// A component that rereads stored settings when `GameManager::ReloadSettings` runs.
class ISettingsListener {
public:
    virtual ~ISettingsListener() = default;
    virtual void ReloadSettings() = 0;
};

/// A stage objective registered with the game manager; the stage clears only when all are met.
class IStageObjective {
public:
    virtual ~IStageObjective() = default;
    virtual bool IsCompleted() const = 0;
};

}  // namespace game

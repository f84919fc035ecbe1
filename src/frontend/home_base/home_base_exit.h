#pragma once
#include "core/json.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Template;
}

namespace game {

class DynamicUI;
class UserAccount;
class WorldDescriptor;
class WorldPickerDialog;
class WayOut;

/// The way out of the home base: when the player's character walks into its trigger, or into one
/// of the gates in the base's fence, it opens the world picker and holds the base behind it. The
/// picker's start comes back here for the lift-off, which hides the base's interface and starts
/// the run.
class HomeBaseExit : public GameComponent, public engine::TriggerListener {
public:
    static constexpr float LiftOffSeconds = 1.5f;
    static void Describe(engine::TypeInfo<HomeBaseExit>& type);
    bool SingleInstance() const override { return true; }

    std::shared_ptr<engine::Template> worldPickerDialog;
    /// Fades the base to the loading curtain's night over the lift-off.
    engine::Ref<DynamicUI> departure;

    /// Opens the picker (the trigger calls this; so does the home base's play button).
    void OpenPicker();
    void StartHelicoLiftOff(const WorldDescriptor& world, std::optional<Json> savedRun, bool legendary);
    bool LiftingOff() const { return liftingOff; }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void InternalUpdate() override;

private:
    engine::Routine LiftOff(const WorldDescriptor* world, std::optional<Json> savedRun, bool legendary);
    bool liftingOff = false;
    /// The gates, looked for again once a second: they come and go with the fences as plots open.
    std::vector<engine::Ref<WayOut>> gates;
    float gatesAge = 0;
    /// Set while the character stands in a gate: it opens the picker once each time they step in.
    bool inGate = false;
};

/// The home base's button that opens the world picker; it wiggles after a while of idling.
class PlayButton : public GameComponent {
public:
    static constexpr float WIGGLE_WAIT = 90;
    static void Describe(engine::TypeInfo<PlayButton>& type);
    bool SingleInstance() const override { return true; }

    std::shared_ptr<engine::Template> worldPickerDialog;
    /// Fades the base to the loading curtain's night over the lift-off.
    engine::Ref<DynamicUI> departure;
    engine::Ref<engine::Component> wiggle;
    /// Points at the button when the player should go and play.
    engine::Ref<engine::Node> pointerObj;
    float phase = 0;

    void OnPlay();
    void StartWiggle();
    /// Whether the button shows on the base: with a free character still to be had, once both
    /// character tutorials are done; otherwise once the second is.
    static bool ShowsForNewcomer(const UserAccount& account);

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
};

}  // namespace game

#pragma once
#include "flow/manager/world_component.h"
#include "flow/session/current_run.h"

#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class MeshRenderer;
class Node;
}  // namespace engine

namespace game {

class PlayerController;
class PositionSlider;
class QuestItem;

/// A level object used by standing at it: each frame the player's controller stands in front of
/// it, it adds to a confirmation fill, and a full fill activates it. An unattended use falls back
/// after two update ticks.
class InteractableObject : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<InteractableObject>& type);
    bool SingleInstance() const override { return false; }

    /// One frame's contribution of the player standing at the object.
    void ContributeConfirm(PlayerController& player);
    /// Runs the kind's activation and counts the use.
    void OnActivate(PlayerController& player);

    virtual bool CanCurrentlyBeUsed(PlayerController& player, bool attempted) { return true; }
    virtual void SetWatchAdToUse(bool active) { watchAdToUse = active; }
    virtual void OnInteractionStart(PlayerController& player);
    virtual void OnInteractionStop(PlayerController* player, bool completed);
    virtual void InternalActivate(PlayerController& player) {}
    virtual void ResetInteractability(bool resetFill);
    /// What the pop-up says the use does.
    virtual std::string UseText() const;

    bool CanBeUsed() const { return !HasBeenActivated || reusable; }
    /// Whether a question of the object to the player (an advertisement it asks for) is still
    /// open: while it is, the object keeps the player's reach though it is spent.
    virtual bool KeepsReach() const { return false; }
    bool IsBeingUsed() const;
    float ConfirmFill() const { return IsBeingUsed() ? confirmFill : 0; }
    glm::vec3 WorldSpaceForward() const;
    bool WatchAdToUse() const { return watchAdToUse; }

    std::string uniqueTag = "unknown";
    std::string uiName = "Object";
    std::string useVerb = "Use";
    std::string useIcon, adsIcon, vipIcon;
    float useConfirmTime = 1;
    bool reusable = false;
    bool omnidirectional = false;
    bool attackPriority = false;
    engine::Ref<engine::Node> popupMarker;
    /// The renderers whose outline shows while the fill runs.
    std::vector<engine::Ref<engine::MeshRenderer>> mainOutline;
    engine::Ref<engine::Node> forwardMarker;
    bool HasBeenActivated = false;

protected:
    void InternalUpdate() override;
    void SetOutline(bool on);
    /// Where a player stands.
    static glm::vec3 PositionOf(const PlayerController& player);
    /// Where the pop-up and the object's sounds are placed.
    glm::vec3 MarkerPosition() const;
    void PlayAt(const std::shared_ptr<engine::AudioClip>& clip) const;

    bool watchAdToUse = false;
    float confirmFill = 0;
    engine::Ref<PlayerController> currentUser;
    int32_t userCooldown = 0;
    bool outlineOn = false;
};

/// Heals the player by a share of the maximum health, after a rewarded advertisement when the
/// stage asks for one.
class HealingTerminal : public InteractableObject {
public:
    static void Describe(engine::TypeInfo<HealingTerminal>& type);

    void SetWatchAdToUse(bool active) override;
    void OnInteractionStart(PlayerController& player) override;
    void OnInteractionStop(PlayerController* player, bool completed) override;
    /// A cabinet that heals for an advertisement asks the player through the game manager's
    /// overlay, and without one asks for the advertisement at once.
    void InternalActivate(PlayerController& player) override;
    /// Asks for the advertisement the cabinet waits for; heals when it was watched, else closes
    /// and can be used again. Nothing while one is on, nor when the cabinet waits for none.
    void OnWatchAd();
    /// The player turned the advertisement down: the cabinet closes and can be used again.
    void DeclineAd();
    void HealPlayer();
    /// Opened for an advertisement that has not been asked for yet.
    bool WaitsForAd() const { return adOffered; }
    bool AdPending() const { return adPending; }
    bool KeepsReach() const override { return adOffered || adPending; }

    float healingPercentage = 30;
    engine::Ref<engine::Node> objDefault, objAds;
    std::vector<engine::Ref<PositionSlider>> interactableSliders;
    std::vector<engine::Ref<engine::Node>> spendableProps;
    bool leaveOpenWhenSpent = true;
    std::vector<engine::Ref<PositionSlider>> approachIndicators;
    std::shared_ptr<engine::AudioClip> openSound, closeSound, healingSound, spendSound;

private:
    void CloseUnused();

    engine::Ref<PlayerController> currentPlayer;
    engine::Ref<engine::AudioSource> healingSource;
    bool adOffered = false, adPending = false;
    /// The run the cabinet was opened in: a heal is given to no other.
    RunHandle offerRun;
};

/// A gate that opens when the player carries the key items it asks for.
class InteractiveGate : public InteractableObject {
public:
    static void Describe(engine::TypeInfo<InteractiveGate>& type);

    bool CanCurrentlyBeUsed(PlayerController& player, bool attempted) override;
    void InternalActivate(PlayerController& player) override;

    std::vector<engine::Ref<PositionSlider>> slidersToOpen;
    std::vector<engine::Ref<engine::Collider>> collidersToDisable;
    /// Called once the gate opened (the scene's own reaction).
    std::function<void()> gateOpenedEvent;
    std::string requiredItem;
    int32_t requiredCount = 1;
    /// The text key of the refusal: "You need a key!".
    std::string failMessage = "GATE_LOCKED";

private:
    float lastAttempt = std::numeric_limits<float>::lowest();
};

}  // namespace game

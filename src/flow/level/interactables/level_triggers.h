#pragma once
#include "engine/physics/collider.h"
#include "flow/feedback/sound_effect.h"
#include "flow/manager/world_component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Model;
class Node;
}  // namespace engine

namespace game {

class LevelTile;
class PositionSlider;

/// A door between tiles that lets the player's side through: it opens when one of them walks in
/// and shuts again half a second later, unless it was told to stay open meanwhile.
class TileDoorController : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<TileDoorController>& type);

    void Open(bool playSound);
    void Close(bool playSound);
    /// The door's logical state; what it shows differs only while the player's side passes.
    bool IsOpen() const { return isOpen; }
    bool IsShownOpen() const { return internalOpen; }

    /// The lamps tinted by the door's state, and the models shown only while it is shut: a model
    /// is how content draws a renderer.
    std::vector<engine::Ref<engine::Model>> glowRenderers, blockRenderers;
    std::vector<engine::Ref<PositionSlider>> sliders;
    SoundGroup openSounds, closeSounds;
    glm::vec4 goodColor{0, 1, 0, 1};
    glm::vec4 badColor{1, 0, 0, 1};
    std::vector<engine::Ref<engine::Collider>> actorBlockers;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnUpdate() override;

private:
    void CheckInit();
    void InternalOpen(bool playSound);
    void InternalClose(bool playSound);
    void Tint(const glm::vec4& color);
    void Play(const SoundGroup& sounds) const;

    bool initialized = false;
    bool internalLock = false;
    bool internalOpen = false;
    bool isOpen = false;
    float transportCooldown = 1;
};

/// Shows a hint dialog the first time the player walks in, holding the game while it is up.
class HintTrigger : public WorldComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<HintTrigger>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    bool Shown() const { return shown; }

    std::string Text = "This is a hint.";
    bool Localize = true;
    std::string Sprite1, Sprite2;
    float SpriteScale = 1;
    bool UseMasking = false;

private:
    bool shown = false;
};

/// Opens its sliders while the player's character stands inside, and clears the spawn blockers
/// the first time.
class GateTrigger : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<GateTrigger>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool IsOpen() const { return open; }

    std::vector<engine::Ref<PositionSlider>> sliders;
    std::vector<engine::Ref<engine::Node>> onOpenContent, spawnBlockers;

private:
    bool blockersDisabled = false;
    bool open = false;
};

/// A named object (and components) that stage directors and boss actions look up through the
/// game manager, globally or through its tile.
class SpecialWorldObject : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SpecialWorldObject>& type);
    /// `CustomName`, or the object's own name when it is empty.
    std::string Name() const;
    /// Unregisters the object.
    void Destroy();

    bool IsGlobal = false;
    bool RegisterObject = true;
    std::string CustomName;
    std::vector<engine::Ref<engine::Component>> Components;
    LevelTile* CurrentTile = nullptr;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool registered = false;
};

}  // namespace game

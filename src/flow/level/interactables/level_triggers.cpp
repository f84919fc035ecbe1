/*
 * Reacts to colliders crossing trigger volumes: doors open for the player's team, hints pop up
 * once, gates follow the player's character, and named world objects sign on and off with the game
 * manager. The door keeps two states apart, the one it was told to hold and the one it shows, and
 * a short lock lets them differ while someone passes. The gate and the hint remember in plain
 * flags what already happened, so a repeated entry doesn't repeat a one-time effect.
 */
#include "flow/level/interactables/level_triggers.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/run_screens.h"

#include "actors/core/actor.h"
#include "core/localization/loc_man.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/level/level_ender.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_manager.h"
#include "player/player_controller.h"

namespace game {

ENGINE_REGISTER(TileDoorController, engine::Component);
ENGINE_REGISTER(HintTrigger, WorldComponent);
ENGINE_REGISTER(GateTrigger, GameComponent);
ENGINE_REGISTER(SpecialWorldObject, engine::Component);

namespace {

/// Whether the collider belongs to the scene's player character.
bool IsPlayerCharacter(const engine::Collider& collider) {
    auto manager = GameManager::GetInstance();
    return manager && IsPlayerCharacterCollider(*manager, collider);
}

}  // namespace

// The door.

void TileDoorController::Describe(engine::TypeInfo<TileDoorController>& type) {
    using T = TileDoorController;
    type.Field("glowRenderers", &T::glowRenderers);
    type.Field("blockRenderers", &T::blockRenderers);
    type.Field("sliders", &T::sliders);
    type.Field("openSounds", &T::openSounds);
    type.Field("closeSounds", &T::closeSounds);
    type.Field("goodColor", &T::goodColor);
    type.Field("badColor", &T::badColor);
    type.Field("actorBlockers", &T::actorBlockers);
}

void TileDoorController::CheckInit() {
    initialized = true;
}

void TileDoorController::Open(bool playSound) {
    CheckInit();
    // While internalLock is set the door is already shown open for someone passing, so only isOpen
    // changes here and OnUpdate acts on it when the lock ends.
    if (!internalLock) InternalOpen(playSound);
    isOpen = true;
}

void TileDoorController::Close(bool playSound) {
    CheckInit();
    // A close ordered during a pass is postponed: the door stays shown open until OnUpdate ends
    // the lock and finds isOpen false.
    if (!internalLock) InternalClose(playSound);
    isOpen = false;
}

void TileDoorController::Tint(const glm::vec4& color) {
    for (auto& renderer : glowRenderers)
        if (renderer) renderer->MaterialInstance().SetColor("emission", color);
}

void TileDoorController::Play(const SoundGroup& sounds) const {
    auto manager = GameManager::GetInstance();
    if (!manager) return;
    manager->View().Play(&sounds, Owner().WorldPosition(), 1);
}

void TileDoorController::InternalOpen(bool playSound) {
    // Asking for the state already shown does nothing, so repeated calls neither restart the
    // sliders nor replay the sound.
    if (internalOpen) return;
    internalOpen = true;
    Tint(goodColor);
    for (auto& renderer : blockRenderers)
        if (renderer) renderer->Owner().SetActive(false);
    for (auto& blocker : actorBlockers)
        if (blocker) blocker->SetEnabled(false);
    for (auto& slider : sliders)
        if (slider) slider->TransitionTo("Open");
    if (playSound) Play(openSounds);
}

void TileDoorController::InternalClose(bool playSound) {
    if (!internalOpen) return;
    internalOpen = false;
    Tint(badColor);
    for (auto& renderer : blockRenderers)
        if (renderer) renderer->Owner().SetActive(true);
    for (auto& blocker : actorBlockers)
        if (blocker) blocker->SetEnabled(true);
    for (auto& slider : sliders)
        if (slider) slider->TransitionTo("Closed");
    if (playSound) Play(closeSounds);
}

void TileDoorController::OnTriggerEnter(engine::Collider& other) {
    auto actor = other.Owner().GetComponentInParent<Actor>();
    // The Actor may sit on a parent of the collider's node. Team::Good is the whole test, so
    // allies of the player work the door too.
    if (!actor || actor->GetTeam() != Team::Good) return;
    internalLock = true;
    // A new entry restarts the half second, so a group walking through keeps the door open. isOpen
    // is left alone, which is how OnUpdate later knows whether to shut.
    transportCooldown = 0.5f;
    InternalOpen(true);
}

void TileDoorController::OnUpdate() {
    if (!internalLock || transportCooldown <= 0) return;
    transportCooldown -= engine::Time::Delta();
    // With frames of 0.2 s the cooldown goes 0.5, 0.3, 0.1, -0.1, and the lock falls on the third
    // frame. An Open call made meanwhile leaves isOpen true, and the door stays open.
    if (transportCooldown > 0) return;
    internalLock = false;
    if (!isOpen) InternalClose(true);
}

// The hint.

void HintTrigger::Describe(engine::TypeInfo<HintTrigger>& type) {
    using T = HintTrigger;
    type.Field("Text", &T::Text);
    type.Field("Localize", &T::Localize);
    type.Field("Sprite1", &T::Sprite1);
    type.Field("Sprite2", &T::Sprite2);
    type.Field("SpriteScale", &T::SpriteScale);
    type.Field("UseMasking", &T::UseMasking);
}

void HintTrigger::OnTriggerEnter(engine::Collider& other) {
    if (shown || !other.Owner().GetComponentInParent<PlayerController>()) return;
    // Set before the dialog is requested, so later entries return early even if no dialog comes
    // back.
    shown = true;
    std::string text = Text;
    if (Localize) {
        text = LocMan::Format(Text);
    } else {
        // Unlocalized text carries a line break as two characters, a backslash and an n. Each pair
        // shrinks to one newline, so the search resumes at the very next index.
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
            text.replace(at, 2, "\n");
    }
    auto dialog = RunScreens::Of(GMgr).ShowPictureMessage("", text, Sprite1, Sprite2, SpriteScale, UseMasking,
                                                          false, {});
    if (Manager() && dialog) Manager()->PauseForDialog(dialog);
}

// The gate's trigger.

void GateTrigger::Describe(engine::TypeInfo<GateTrigger>& type) {
    using T = GateTrigger;
    type.Field("sliders", &T::sliders);
    type.Field("onOpenContent", &T::onOpenContent);
    type.Field("spawnBlockers", &T::spawnBlockers);
}

void GateTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayerCharacter(other)) return;
    for (auto& slider : sliders) {
        // The open flag is read inside the loop but set only after it, so one entry moves every
        // slider that has an "Open" state, not just the first.
        if (!slider || open || !slider->HasState("Open")) continue;
        slider->TransitionTo("Open");
        for (auto& content : onOpenContent)
            if (content) content->SetActive(true);
        // The blockers go once and for good: OnTriggerExit hides the content again but doesn't
        // bring them back.
        if (!blockersDisabled) {
            for (auto& blocker : spawnBlockers)
                if (blocker) blocker->SetActive(false);
            blockersDisabled = true;
        }
    }
    open = true;
}

void GateTrigger::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayerCharacter(other)) return;
    for (auto& slider : sliders) {
        if (!slider || !open || !slider->HasState("Closed")) continue;
        slider->TransitionTo("Closed");
        for (auto& content : onOpenContent)
            if (content) content->SetActive(false);
    }
    open = false;
}

// Special objects.

void SpecialWorldObject::Describe(engine::TypeInfo<SpecialWorldObject>& type) {
    using T = SpecialWorldObject;
    type.Field("IsGlobal", &T::IsGlobal);
    type.Field("RegisterObject", &T::RegisterObject);
    type.Field("CustomName", &T::CustomName);
    type.Field("Components", &T::Components);
}

std::string SpecialWorldObject::Name() const {
    return CustomName.empty() ? Owner().name : CustomName;
}

void SpecialWorldObject::OnCreate() {
    if (auto manager = GameManager::GetInstance()) {
        manager->RegisterSpecialEntity(*this);
        registered = true;
    }
}

void SpecialWorldObject::Destroy() {
    // An explicit Destroy and the engine's OnDestroy both come through here; the flag lets only
    // the first reach the manager.
    if (!registered) return;
    registered = false;
    if (auto manager = GameManager::GetInstance()) manager->UnregisterSpecialEntity(*this);
}

void SpecialWorldObject::OnDestroy() {
    Destroy();
}

}  // namespace game

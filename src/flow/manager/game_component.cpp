/*
 * Carries a component from creation to destruction under the scene's GameManager. Creation
 * disables the component, looks for its interface element and registers it; the manager then calls
 * TriggerAwake, at once or later, which runs InternalAwake and restores the enabled state. Updates
 * pass through ForceUpdate, and both destruction entries end in DestroyStep. The flags
 * nativeAwakeDone, internalAwakeDone and destroyDone make a repeated call of a step return early.
 */
#include "flow/manager/game_component.h"

#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_speed.h"

#include <algorithm>
#include <unordered_map>

namespace game {

namespace {

// A function-local static is built on first use, so GAME_REQUIRES objects in other .cpp files can
// fill the table during start-up, whatever order those files are initialised in.
std::unordered_map<std::type_index, std::vector<std::string>>& Requirements() {
    static std::unordered_map<std::type_index, std::vector<std::string>> table;
    return table;
}

/// The first component of the node whose class is, or derives from, the registered "DynamicUI".
engine::Ref<engine::Component> FindUIOn(const engine::Node& node) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto component = node.ComponentAt(i);
        if (component && dynamic_cast<IUIElement*>(component.Get())) return component;
    }
    return {};
}

}  // namespace

void GameComponent::Describe(engine::TypeInfo<GameComponent>&) {}

void GameComponent::DeclareRequirements(std::type_index type, std::initializer_list<const char*> names) {
    auto& own = Requirements()[type];
    for (const char* name : names)
        own.emplace_back(name);
}

std::vector<std::string> GameComponent::RequiredGameComponents() const {
    std::vector<std::string> found;
    auto add = [&](std::type_index type) {
        auto entry = Requirements().find(type);
        if (entry == Requirements().end()) return;
        for (const auto& name : entry->second)
            if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
    };
    if (const engine::TypeRecord* record = engine::Types::Of(*this)) {
        for (const engine::TypeRecord* at = record; at; at = at->Base())
            add(at->type);
    } else {
        // A class without a type record gives only its own requirements, since there is no base
        // chain to walk.
        add(typeid(*this));
    }
    return found;
}

IUIElement* GameComponent::UI() const {
    return dynamic_cast<IUIElement*>(UIComponent.Get());
}

engine::Ref<GameManager> GameComponent::Manager() const {
    // The registry of a component is always its scene's manager (`NativeAwake`).
    return engine::Ref<GameManager>(static_cast<GameManager*>(GMgr.Get()));
}

void GameComponent::OnCreate() {
    NativeAwake();
}

void GameComponent::NativeAwake() {
    if (nativeAwakeDone) return;
    nativeAwakeDone = true;
    // The state has to be saved before the component is disabled, because TriggerAwake puts it
    // back. Registering comes last, since the manager may run InternalAwake inside
    // RegisterComponent, and that may use UI().
    wasEnabled = Enabled();
    SetEnabled(false);
    GMgr = GameManager::GetInstance();
    if (OwnerOrNull()) {
        UIComponent = FindUIOn(Owner());
        if (!UIComponent && Owner().ChildCount() > 0) UIComponent = FindUIOn(*Owner().Child(0));
    }
    if (auto manager = Manager()) {
        manager->RegisterComponent(*this);
    } else {
        InternalAwake();
        internalAwakeDone = true;
    }
}

void GameComponent::TriggerAwake() {
    if (internalAwakeDone) return;
    if (!nativeAwakeDone) {
        NativeAwake();
        // NativeAwake may have run the set-up already, through RegisterComponent or for want of a
        // manager, and it must not run twice.
        if (internalAwakeDone) return;
    }
    try {
        InternalAwake();
    } catch (const std::exception& error) {
        engine::LogError("GameComponent.InternalAwake() crashed for {}: {}\n", ClassName(), error.what());
    }
    internalAwakeDone = true;
    SetEnabled(wasEnabled);
}

void GameComponent::ForceUpdate() {
    if (!internalAwakeDone) TriggerAwake();
    if (destroyDone) return;
    if (GameManager* manager = Manager().Get(); manager && manager->IsInPreStartPhase()) return;
    InternalUpdate();
}

void GameComponent::OnDestroy() {
    DestroyStep();
}

void GameComponent::GMgr_TriggerDestroy() {
    DestroyStep();
}

void GameComponent::DestroyStep() {
    if (destroyDone) return;
    internalAwakeDone = true;
    // The destructor of this guard also runs when InternalDestroy throws, so the component still
    // counts as destroyed and is still unregistered.
    struct Finish {
        GameComponent& self;
        ~Finish() {
            self.destroyDone = true;
            if (auto* manager = self.Manager().Get()) manager->UnregisterComponent(self);
        }
    } finish{*this};
    InternalDestroy();
}

ENGINE_REGISTER(GameComponent, engine::Component);

}  // namespace game

/*
 * Covers and uncovers the screen through one shared curtain, held in per-application state. A
 * request looks the curtain up, stops whatever routine it is running and either switches at once
 * or starts a coroutine that sets the flags, toggles the overlay, waits one frame, settles the
 * flags and then calls back. A closed, settled curtain is the state in which all four flags are
 * false. The curtain may be adopted by its first user before its own creation hook runs, and both
 * paths meet in the same initialisation.
 */
#include "flow/startup/clapperboard.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "services/analytics.h"

namespace game {

namespace {

// The reference says which curtain is in charge; the flag says that it was adopted or has awoken.
// The creation hook treats a newcomer as a duplicate or as already known only when both hold.
struct ClapperboardStatics {
    engine::Ref<Clapperboard> instance;
    bool instanceAwoken = false;
};

ClapperboardStatics& Statics() {
    return engine::AppStatic<ClapperboardStatics>();
}

std::string SceneName() {
    return engine::Application::Current().ActiveScene().Name();
}

// The flag pointers lead into the curtain itself, so they may be used only while `self` is alive.
// The callback and the functions are taken by value because the coroutine outlives the call that
// started it.
engine::Routine CloseRoutine(engine::Ref<Clapperboard> self, Clapperboard::CallbackAction andThen,
                             std::function<void(bool)> show, bool* animating, bool* closing, bool* fullyOpen,
                             bool* opening) {
    *animating = *closing = true;
    *fullyOpen = *opening = false;
    show(true);
    co_await engine::NextFrame();
    // The curtain can be destroyed during the wait, and the flag pointers would then dangle, so
    // this check must come before the next write.
    if (!self) co_return;
    *animating = *opening = *closing = false;
    // Called after the flags have settled, so code in the callback sees a curtain that is neither
    // animating nor closing.
    if (andThen) andThen();
}

engine::Routine OpenRoutine(engine::Ref<Clapperboard> self, Clapperboard::CallbackAction andThen,
                            std::function<void(bool)> show, bool* animating, bool* closing, bool* fullyOpen,
                            bool* opening) {
    *animating = *opening = true;
    *closing = false;
    show(false);
    co_await engine::NextFrame();
    // As in closing, nothing of the curtain may be touched after the wait until it is known to be
    // alive.
    if (!self) co_return;
    *animating = *closing = *opening = false;
    *fullyOpen = true;
    if (andThen) andThen();
}

}  // namespace

void Clapperboard::Describe(engine::TypeInfo<Clapperboard>& type) {
    type.Field("Blocker", &Clapperboard::Blocker);
    type.Field("LoaderUI", &Clapperboard::LoaderUI);
}

// Only looks; it does not adopt the curtain it finds. The application check comes first because
// the shared state belongs to the application.
bool Clapperboard::Exists() {
    if (!engine::Application::Exists()) return false;
    if (Statics().instance) return true;
    auto node = engine::Application::Current().FindNode("Clapperboard");
    return node && node->GetComponent<Clapperboard>();
}

Clapperboard& Clapperboard::Instance() {
    auto& statics = Statics();
    if (!statics.instance) {
        engine::LogInfo("[CLAP] Getting Clapperboard object on scene {}", SceneName());
        auto node = engine::Application::Current().FindNode("Clapperboard");
        if (!node) throw engine::Error("Clapperboard object not found in scene " + SceneName());
        auto found = node->GetComponent<Clapperboard>();
        if (!found)
            throw engine::Error("Clapperboard component not found on Clapperboard object (" + node->Path() +
                                ") in scene " + SceneName());
        // Set before the creation hook may have run: when that hook comes later for this same
        // object, it recognises itself as the main instance and does nothing.
        statics.instanceAwoken = true;
        found->Init();
    }
    return *statics.instance;
}

void Clapperboard::OnCreate() {
    auto& statics = Statics();
    std::string name = SceneName();
    engine::LogInfo("[CLAP] Clapperboard awakes on scene {}", name);
    if (statics.instanceAwoken && statics.instance) {
        if (statics.instance.Get() == this) {
            engine::LogInfo(
                "[CLAP] Clapperboard awakes on scene {}, but it's already the main instance, doing nothing",
                name);
        } else {
            engine::LogInfo("[CLAP] Duplicate on scene {}, destroying", name);
            // The whole node goes, not just this component, so the duplicate's overlay does not
            // stay behind on it.
            engine::Destroy(GetNode());
        }
        return;
    }
    engine::LogInfo("[CLAP] Clapperboard on scene {} is becoming the main instance", name);
    statics.instanceAwoken = true;
    Init();
}

void Clapperboard::Init() {
    auto& statics = Statics();
    // Makes a repeated call harmless, whether the curtain was adopted first or awoke first.
    if (statics.instance.Get() == this) return;
    statics.instance = engine::Ref<Clapperboard>(this);
    // Only a node without a parent is registered to survive scene loads; a nested curtain depends
    // on what happens to its parent.
    if (OwnerOrNull() && !Owner().Parent()) engine::Application::Current().KeepAcrossLoads(GetNode());
    engine::LogInfo("[CLAP] Init done on scene {}", SceneName());
}

void Clapperboard::OnDestroy() {
    if (!engine::Application::Exists()) return;
    auto& statics = Statics();
    // A destroyed duplicate must not clear the main instance. When the main one goes, both values
    // are reset so that the next curtain can take over.
    if (statics.instance.Get() == this) {
        statics.instance = {};
        statics.instanceAwoken = false;
    }
}

// Either object may be unset or already destroyed, and the other is still switched.
void Clapperboard::ShowCurtain(bool shown) {
    if (LoaderUI) LoaderUI->SetActive(shown);
    if (Blocker) Blocker->SetActive(shown);
}

void Clapperboard::Close(CallbackAction andThen) {
    Clapperboard& self = Instance();
    // Stopping first keeps two coroutines from writing the same flags in turn.
    self.StopAllRoutines();
    engine::Ref<Clapperboard> ref(&self);
    self.StartRoutine(CloseRoutine(
        ref, std::move(andThen),
        [ref](bool shown) {
            if (ref) ref->ShowCurtain(shown);
        },
        &self.animating, &self.closing, &self.fullyOpen, &self.opening));
    AnalyticsManager::EV_LoadingScreen("loading_screen");
}

void Clapperboard::Open(CallbackAction andThen) {
    Clapperboard& self = Instance();
    self.StopAllRoutines();
    engine::Ref<Clapperboard> ref(&self);
    self.StartRoutine(OpenRoutine(
        ref, std::move(andThen),
        [ref](bool shown) {
            if (ref) ref->ShowCurtain(shown);
        },
        &self.animating, &self.closing, &self.fullyOpen, &self.opening));
}

// Closes within the call, without a frame's wait or a callback.
void Clapperboard::FullClose() {
    Clapperboard& self = Instance();
    self.StopAllRoutines();
    self.ShowCurtain(true);
    self.animating = self.closing = self.opening = self.fullyOpen = false;
}

void Clapperboard::FullOpen() {
    Clapperboard& self = Instance();
    self.StopAllRoutines();
    self.ShowCurtain(false);
    self.animating = false;
    self.fullyOpen = true;
}

bool Clapperboard::IsAnimating() {
    return Exists() && Instance().animating;
}

bool Clapperboard::IsFullyOpen() {
    // No curtain counts as fully open, so code waiting for the view to be clear does not wait
    // forever. The existence check also keeps the lookup from throwing.
    return !Exists() || Instance().fullyOpen;
}

bool Clapperboard::IsOpening() {
    return Exists() && Instance().opening;
}

bool Clapperboard::IsClosing() {
    return Exists() && Instance().closing;
}

ENGINE_REGISTER(Clapperboard, engine::Component);
ENGINE_MADE_IN_CODE(Clapperboard, "the start-up scene adds the loading curtain");

}  // namespace game

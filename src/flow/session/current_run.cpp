/*
 * Holds the current run in a slot of the application and gives out handles that check themselves
 * against a generation counter. Replacing or clearing the run raises the counter, which makes
 * every earlier handle read null without any list of handles being kept. The handles hold weak
 * pointers, so they never prolong a run's life.
 */
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"

#include "engine/base/errors.h"
#include "engine/scene/application.h"

namespace game {

namespace {

/// The run outlives the scene; each replacement counts one generation, which handles compare.
struct RunStatics {
    std::shared_ptr<PlaySession> run;
    bool preStartNeeded = false;
    // Starts at 1 because 0 marks an empty handle or a missing application.
    std::uint64_t generation = 1;
};

RunStatics& Statics() {
    return engine::AppStatic<RunStatics>();
}

}  // namespace

PlaySession* RunHandle::Get() const {
    if (generation == 0 || generation != CurrentRun::Generation()) return nullptr;
    // `anchored` tells a handle taken without an anchor, which stays readable, from one whose
    // anchor has since gone; the reference alone is null in both cases.
    if (anchored && !anchor) return nullptr;
    // The run is held by its owner (or by whoever made it) while it reads; the pointer is for
    // this frame only.
    return run.lock().get();
}

PlaySession* RunHandle::operator->() const {
    if (PlaySession* found = Get()) return found;
    throw engine::NullReferenceError("the run is gone for this holder");
}

PlaySession* CurrentRun::Get() {
    return engine::Application::Exists() ? Statics().run.get() : nullptr;
}

std::shared_ptr<PlaySession> CurrentRun::Shared() {
    return engine::Application::Exists() ? Statics().run : nullptr;
}

bool CurrentRun::PreStartNeeded() {
    return engine::Application::Exists() && Statics().preStartNeeded;
}

void CurrentRun::ClearPreStartNeeded() {
    Statics().preStartNeeded = false;
}

void CurrentRun::Replace(std::shared_ptr<PlaySession> run, bool preStartNeeded) {
    RunStatics& statics = Statics();
    statics.run = std::move(run);
    statics.preStartNeeded = preStartNeeded;
    ++statics.generation;
}

void CurrentRun::Clear() {
    RunStatics& statics = Statics();
    statics.run.reset();
    // The pre-start flag is left as it is; the next `Replace` sets it anew.
    ++statics.generation;
}

std::uint64_t CurrentRun::Generation() {
    return engine::Application::Exists() ? Statics().generation : 0;
}

RunHandle CurrentRun::Handle(const engine::Object* anchor) {
    if (PlaySession* run = Get()) return Handle(*run, anchor);
    return {};
}

RunHandle CurrentRun::Handle(PlaySession& run, const engine::Object* anchor) {
    RunHandle handle;
    handle.run = run.weak_from_this();
    // Stamped with the present generation even for a run that is not current: taken at 4, the
    // handle reads null once a replacement makes it 5.
    handle.generation = Generation();
    if (anchor) {
        handle.anchor = engine::Ref<engine::Object>(anchor);
        handle.anchored = true;
    }
    return handle;
}

}  // namespace game

/*
 * Drives coroutines from the frame. Launch moves a coroutine into a shared RoutineState, links its
 * promise to that state and runs it to its first wait. A co_await on one of the waits here stores
 * a RoutineWait in the state, which Step tests through Ready before it resumes the coroutine.
 * Stopping only sets a flag; a later Step drops the entry, and the coroutine frame goes with the
 * last shared pointer to the state.
 */
#include "engine/scene/routine.h"

#include <utility>
#include "engine/base/errors.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"

namespace engine {

Routine Routine::promise_type::get_return_object() {
    return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
}

// Staying suspended at the end keeps the handle valid, so that RoutineState can destroy the frame
// exactly once.
std::suspend_always Routine::promise_type::final_suspend() noexcept {
    if (state) state->done = true;
    return {};
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing lets the handlers sort the exception by type. It goes no further than the
        // log, and a routine waiting on this one goes on.
        throw;
    } catch (const std::exception& error) {
        LogException(error, "a routine");
    } catch (...) {
        LogException(Error("an unknown exception"), "a routine");
    }
    if (state) state->done = true;
}

Routine::promise_type::RoutineAwaiter Routine::promise_type::await_transform(Routine routine) {
    // The inner routine runs beside this one, at once up to its first wait, with the same owner.
    auto& runner = Application::Current().Routines();
    return RoutineAwaiter{runner.Launch(std::move(routine), state->owner, state->owned)};
}

bool RoutineHandle::IsRunning() const {
    auto held = state.lock();
    return held && !held->done && !held->stopped;
}

void RoutineHandle::Stop() {
    // The coroutine is not destroyed here, so a routine may stop itself: it runs on to its next
    // suspension and is not resumed again.
    if (auto held = state.lock()) held->stopped = true;
}

WaitAwaiter NextFrame() {
    return WaitAwaiter{RoutineWait{}};
}

WaitAwaiter Seconds(double seconds) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::GameSeconds;
    // The deadline counts from this call, not from the co_await: Seconds(2) called at 10 is due in
    // the first step at 12 or later.
    wait.until = Application::Current().now + seconds;
    return WaitAwaiter{std::move(wait)};
}

WaitAwaiter RealSeconds(double seconds) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::RealSeconds;
    wait.until = Application::Current().unscaledNow + seconds;
    return WaitAwaiter{std::move(wait)};
}

WaitAwaiter Until(std::function<bool()> condition) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    wait.ready = std::move(condition);
    return WaitAwaiter{std::move(wait)};
}

WaitAwaiter While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

RoutineHandle RoutineRunner::Start(Routine routine, Ref<Component> owner) {
    // Kept apart from the reference, because a dead owner's reference looks just like none.
    bool owned = static_cast<bool>(owner);
    return RoutineHandle(Launch(std::move(routine), std::move(owner), owned));
}

std::shared_ptr<RoutineState> RoutineRunner::Launch(Routine routine, Ref<Component> owner, bool owned) {
    if (!routine.handle) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->handle = std::exchange(routine.handle, {});
    // The link must stand before the first resume, as the awaiters store their wait through it.
    state->handle.promise().state = state.get();
    state->owner = std::move(owner);
    state->owned = owned;
    running.push_back(state);
    Resume(*state);
    return state;
}

void RoutineRunner::Resume(RoutineState& state) {
    // Resuming a coroutine that is not suspended is undefined, so a nested call for a running one
    // does nothing.
    if (state.done || state.stopped || state.running) return;
    state.running = true;
    state.handle.resume();
    state.running = false;
}

bool RoutineRunner::Ready(RoutineState& state, double game, double real) const {
    switch (state.wait.kind) {
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return game >= state.wait.until;
        case RoutineWait::Kind::RealSeconds:
            return real >= state.wait.until;
        case RoutineWait::Kind::Condition:
            try {
                return state.wait.ready();
            } catch (const std::exception& error) {
                LogException(error, "the condition of a routine");
                // A condition that throws would likely throw every frame, so its routine ends
                // here.
                state.stopped = true;
                return false;
            }
        case RoutineWait::Kind::Routine:
            // A stopped inner routine counts as ended, or the outer one would wait forever.
            return !state.wait.inner || state.wait.inner->done || state.wait.inner->stopped;
    }
    return true;
}

void RoutineRunner::Step(double game, double real) {
    gameNow = game;
    realNow = real;
    // Routines started during this pass wait for the next frame: they already ran up to their
    // first wait.
    std::size_t count = running.size();
    for (std::size_t i = 0; i < count && i < running.size(); ++i) {
        // A copy, because the resumed routine may start others and so reallocate the list.
        auto state = running[i];
        if (state->done || state->stopped) continue;
        if (state->owned) {
            Component* owner = state->owner.Get();
            if (!owner || owner->IsDestroying()) {
                state->stopped = true;
                continue;
            }
        }
        if (Ready(*state, game, real)) Resume(*state);
    }
    // An entry whose coroutine is still executing is kept, since its frame must not be destroyed
    // under it.
    std::erase_if(running,
                  [](const auto& state) { return (state->done || state->stopped) && !state->running; });
}

// Only flags the entries, so it may be called from a routine while Step walks the list. The owner
// must still hold its slot, or no entry matches.
void RoutineRunner::StopOwnedBy(const Component& owner) {
    for (const auto& state : running)
        if (state->owned && state->owner.Get() == &owner) state->stopped = true;
}

void RoutineRunner::StopAll() {
    for (const auto& state : running)
        state->stopped = true;
}

}  // namespace engine

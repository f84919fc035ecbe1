#pragma once
#include "engine/scene/object.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

/// What a routine waits for before it goes on.
struct RoutineWait {
    enum class Kind { Frame, GameSeconds, RealSeconds, Condition, Routine };
    Kind kind = Kind::Frame;
    double until = 0;
    std::function<bool()> ready;
    std::shared_ptr<RoutineState> inner;
};

/// A C++ coroutine that the frame resumes: `co_await NextFrame()`, `co_await Seconds(2)`,
/// `co_await RealSeconds(1)`, `co_await Until([&] { return door.IsOpen(); })`, or `co_await` another
/// routine, which then runs beside it until it ends. Take arguments by value: a routine outlives
/// the call that made it.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  ///< the runner's record, which owns this frame
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception();
        template <typename A>
        A&& await_transform(A&& awaitable) {
            return std::forward<A>(awaitable);
        }
        struct RoutineAwaiter;
        RoutineAwaiter await_transform(Routine routine);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

private:
    friend class RoutineRunner;
    void Release() {
        if (handle) handle.destroy();
        handle = {};
    }
    std::coroutine_handle<promise_type> handle;
};

/// The running state of one routine, shared by the runner, its handles and routines that wait on it.
struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    RoutineWait wait;
    Ref<Component> owner;
    bool owned = false;
    bool done = false;
    bool stopped = false;
    bool running = false;
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

/// Names a running routine: it can be stopped, also from inside itself, and asked whether it runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}
    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<RoutineState> state;
};

/// The awaitables.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) noexcept {
        handle.promise().state->wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
WaitAwaiter NextFrame();
/// Game seconds, which stop while the time scale is 0.
WaitAwaiter Seconds(double seconds);
/// Real seconds, which run on whatever the time scale.
WaitAwaiter RealSeconds(double seconds);
/// Until the condition holds; it is asked once a frame, the first time in the next frame.
WaitAwaiter Until(std::function<bool()> condition);
WaitAwaiter While(std::function<bool()> condition);

struct Routine::promise_type::RoutineAwaiter {
    std::shared_ptr<RoutineState> inner;
    bool await_ready() const noexcept { return !inner || inner->done; }
    void await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
        auto& wait = handle.promise().state->wait;
        wait = RoutineWait{};
        wait.kind = RoutineWait::Kind::Routine;
        wait.inner = inner;
    }
    void await_resume() const noexcept {}
};

/// Runs every routine of the application once a frame, in the order they started.
class RoutineRunner {
public:
    /// Runs the routine at once up to its first wait. An owned routine ends with its owner.
    RoutineHandle Start(Routine routine, Ref<Component> owner = {});
    void Step(double gameNow, double realNow);
    void StopOwnedBy(const Component& owner);
    void StopAll();
    std::size_t Count() const { return running.size(); }

private:
    friend struct Routine::promise_type;
    std::shared_ptr<RoutineState> Launch(Routine routine, Ref<Component> owner, bool owned);
    bool Ready(RoutineState& state, double gameNow, double realNow) const;
    void Resume(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> running;
    double gameNow = 0;
    double realNow = 0;
};

}  // namespace engine

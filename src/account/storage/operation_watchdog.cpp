/*
 * Counts down on its own thread and raises the alarm unless Dispose comes first. The disposed
 * flag, guarded by the mutex, ends the countdown early through the condition variable.
 */
#include "account/storage/operation_watchdog.h"

#include "engine/base/log.h"

namespace game {

OperationWatchdog::OperationWatchdog(std::string operationName, float timeAllowed,
                                     OperationTimedOutHandler callback)
    : callback(std::move(callback)), operationName(std::move(operationName)), timeAllowed(timeAllowed) {
    // Started last, because the routine reads the other members at once.
    runner = std::thread([this] { ThreadRoutine(); });
}

OperationWatchdog::~OperationWatchdog() {
    Dispose();
}

void OperationWatchdog::Dispose() {
    {
        std::lock_guard lock(mutex);
        disposed = true;
    }
    wake.notify_all();
    // The callback may itself call Dispose; a thread cannot join itself.
    if (runner.joinable() && runner.get_id() != std::this_thread::get_id()) runner.join();
}

void OperationWatchdog::ThreadRoutine() {
    float remaining = timeAllowed;
    {
        std::unique_lock lock(mutex);
        while (remaining > 0) {
            if (disposed) return;
            wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return disposed; });
            remaining = remaining - 0.1f;
        }
        if (disposed) return;
    }
    // The lock is released by now, so the callback can call Dispose without a deadlock.
    engine::LogError("[WATCHDOG] Operation '{}' timed out (>{}s)", operationName, timeAllowed);
    if (callback) callback();
}

}  // namespace game

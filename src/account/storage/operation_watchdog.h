#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace game {

/// Watches an operation on the main thread that must not hang, such as parsing the account: when
/// it is not disposed within its time, it logs the time-out and calls its callback on its own
/// thread. It never stops the operation.
class OperationWatchdog {
public:
    using OperationTimedOutHandler = std::function<void()>;

    OperationWatchdog(std::string operationName, float timeAllowed, OperationTimedOutHandler callback);
    ~OperationWatchdog();
    OperationWatchdog(const OperationWatchdog&) = delete;
    OperationWatchdog& operator=(const OperationWatchdog&) = delete;

    /// Ends the watch; waits for the thread, which wakes at once.
    void Dispose();

private:
    void ThreadRoutine();

    OperationTimedOutHandler callback;
    std::string operationName;
    float timeAllowed = 1;
    std::mutex mutex;
    std::condition_variable wake;
    bool disposed = false;
    std::thread runner;
};

}  // namespace game

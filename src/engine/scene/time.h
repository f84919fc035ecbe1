#pragma once
#include <cstdint>

namespace engine {

/// The clock of the running application: game time that follows the time scale, unscaled time
/// that does not, and real time. Reading it without an application gives zeros.
class Time {
public:
    /// Game seconds of the current frame (unscaled times the scale).
    static float Delta();
    static float UnscaledDelta();
    /// Game seconds since the application started.
    static double Now();
    static double UnscaledNow();
    /// 0 pauses the game; above 1 speeds it up. Negative values are taken as 0.
    static float Scale();
    static void SetScale(float scale);
    static std::int64_t Frame();
    /// Real seconds since start, from the application's clock (which tests can set).
    static double Realtime();
};

}  // namespace engine

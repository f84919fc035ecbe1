/*
 * Averages the last few frame durations in a ring buffer and turns the mean into a whole frame
 * rate. Each update feeds one frame in; the rate then drives the on-screen text and the count of
 * slow frames early in a stage. Showing and hiding write the stored setting as well as the label,
 * so the choice outlasts the scene.
 */
#include "flow/startup/fps_meter.h"

#include "account/storage/user_data.h"
#include "engine/content/type_info.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/startup/frame_pacing.h"

#include <cmath>
#include <numeric>

namespace game {

void FPSMeter::Describe(engine::TypeInfo<FPSMeter>& type) {
    type.Field("historyBufferLength", &FPSMeter::historyBufferLength);
}

void FPSMeter::InternalAwake() {
    // At least one slot, so that the ring index and the mean never divide by zero.
    history.assign(static_cast<std::size_t>(std::max(1, historyBufferLength)), 0.0f);
    if (OwnerOrNull()) label = Owner().GetComponent<engine::UiText>();
    ReloadSettings();
}

void FPSMeter::ReloadSettings() {
    shown = UserData::GetBool("settings.gfx.showFPS", false);
    if (label) label->SetEnabled(shown);
}

void FPSMeter::Show() {
    UserData::SetBool("settings.gfx.showFPS", true);
    shown = true;
    if (label) label->SetEnabled(true);
}

void FPSMeter::Hide() {
    UserData::SetBool("settings.gfx.showFPS", false);
    shown = false;
    if (label) label->SetEnabled(false);
}

void FPSMeter::InternalUpdate() {
    // Real frame time is used, so slowed or stopped game time does not distort the rate. Without a
    // game manager the stage time is 0, which lies outside the starting window.
    Measure(engine::Time::UnscaledDelta(), GMgr ? GMgr->StageTime() : 0);
}

void FPSMeter::Measure(float unscaledDelta, float stageTime) {
    // Lets a measurement work even when the component was not awoken first.
    if (history.empty()) history.assign(static_cast<std::size_t>(std::max(1, historyBufferLength)), 0.0f);
    lastStageTime = stageTime;
    history[static_cast<std::size_t>(robin)] = unscaledDelta;
    robin = (robin + 1) % static_cast<int>(history.size());
    counted += 1;
    // Zeroes still in the buffer would inflate the rate. Once full, five frames of 0.02 s give a
    // mean of 0.02 and a rate of 50.
    if (counted < static_cast<int>(history.size())) return;
    float mean = std::accumulate(history.begin(), history.end(), 0.0f) / static_cast<float>(history.size());
    fps = mean > 0 ? static_cast<int>(std::nearbyint(1.0f / mean)) : 0;
    // The text is rebuilt only when the number changes. The last displayed value is not updated
    // while hidden, so a changed rate appears once the meter is shown again.
    if (fps != lastDisplayed && shown && label) {
        lastDisplayed = fps;
        label->text = std::to_string(fps) + " FPS" + (IsSlow() ? "*" : "");
    }
    if (stageTime > 1 && stageTime < 3) {
        startingMeasurements += 1;
        if (IsSlow()) startingSlows += 1;
    }
}

bool FPSMeter::IsSlow() const {
    if (history.empty() || counted < static_cast<int>(history.size())) return false;
    // At a target of 60 the limit is 57: a rate of 56 is slow, 57 is not.
    return fps < static_cast<int>(std::nearbyint(static_cast<float>(TargetFrameRate()) * SlowThreshold));
}

bool FPSMeter::IsSlowTrend() const {
    // A start too short or too halting to be measured between one and three seconds says nothing.
    return lastStageTime > 3 && startingMeasurements > 0 && startingSlows >= startingMeasurements / 2;
}

ENGINE_REGISTER(FPSMeter, GameComponent);

}  // namespace game

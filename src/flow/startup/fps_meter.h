#pragma once
#include "flow/manager/game_component.h"
#include "flow/manager/game_speed.h"

#include <vector>

namespace engine {
class UiText;
}

namespace game {

/// Measures the frame rate, shows it when "settings.gfx.showFPS" is on, and tells the frame loop
/// whether the stage started slowly.
class FPSMeter : public GameComponent, public ISettingsListener {
public:
    static void Describe(engine::TypeInfo<FPSMeter>& type);
    static constexpr float SlowThreshold = 0.95f;

    bool SingleInstance() const override { return true; }
    void ReloadSettings() override;
    void Show();
    void Hide();
    /// None until a whole buffer of frames has been measured.
    int FPS() const { return fps; }
    bool IsSlow() const;
    /// Whether most frames measured between one and three seconds of stage time were slow; never
    /// without such a measurement.
    bool IsSlowTrend() const;
    /// One frame's measurement: its unscaled duration at that stage time.
    void Measure(float unscaledDelta, float stageTime);

    int historyBufferLength = 5;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    std::vector<float> history;
    int robin = 0;
    int counted = 0;
    int fps = 0;
    int lastDisplayed = -1;
    int startingMeasurements = 0;
    int startingSlows = 0;
    float lastStageTime = 0;
    bool shown = false;
    engine::Ref<engine::UiText> label;
};

}  // namespace game

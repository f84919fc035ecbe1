#pragma once
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Graphic;
class RectTransform;
class UiText;
}  // namespace engine

namespace game {

/// A bar of a value between two ends, with a label "value/range": the main bar jumps to the new
/// value, a shadow bar trails it for a few frames, and a rise flashes both for half a second.
class FillBar : public engine::Component {
public:
    static void Describe(engine::TypeInfo<FillBar>& type);

    engine::Ref<engine::RectTransform> mainBar, shadowBar;
    engine::Ref<engine::UiText> label;
    float min = 0;
    float max = 1;
    float value = 0;
    std::string suffix;
    bool useUnscaledTime = false;
    glm::vec4 increaseMainFlashColor{0};
    glm::vec4 increaseShadowFlashColor{0};

    /// (value - min) / (max - min).
    float Percentage() const { return (value - min) / (max - min); }
    void ForceUpdate();
    void SetMainColor(glm::vec4 color);
    void SetShadowColor(glm::vec4 color);
    float ShadowValue() const { return shadowValue; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void SizeBar(const engine::Ref<engine::RectTransform>& bar, float shown);
    void WriteLabel();
    void Refresh();

    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Graphic> mainGraphic, shadowGraphic;
    glm::vec4 currentMainColor{1}, currentShadowColor{1}, initialMainColor{1}, initialShadowColor{1};
    bool dirty = false;
    float increaseFlashPhase = 0;
    float lastMax = 0, lastMin = 0, lastValue = 0, lastWidth = 0;
    int shadowCooldown = 0;
    float shadowValue = 0;
};

}  // namespace game

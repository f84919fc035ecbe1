/*
 * Shows a value as a main bar, a trailing shadow bar and a rounded label. Outside code simply
 * writes the public fields: each frame Refresh compares value, min and max with the copies from
 * the last pass and reacts to a difference. A change resizes the main bar at once and sets the
 * shadow bar's countdown, and a rise also starts a colour flash. ForceUpdate runs the same pass
 * immediately, with dirty standing in for a change.
 */
#include "ui/widgets/fill_bar.h"

#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(FillBar, engine::Component);

void FillBar::Describe(engine::TypeInfo<FillBar>& type) {
    type.Requires<engine::RectTransform>();
    type.Field("mainBar", &FillBar::mainBar);
    type.Field("shadowBar", &FillBar::shadowBar);
    type.Field("label", &FillBar::label);
    type.Field("min", &FillBar::min);
    type.Field("max", &FillBar::max);
    type.Field("value", &FillBar::value);
    type.Field("suffix", &FillBar::suffix);
    type.Field("useUnscaledTime", &FillBar::useUnscaledTime);
    type.Field("increaseMainFlashColor", &FillBar::increaseMainFlashColor);
    type.Field("increaseShadowFlashColor", &FillBar::increaseShadowFlashColor);
}

void FillBar::OnCreate() {
    // The ends are sorted first because std::clamp needs its low bound not above its high one. A
    // bar set up backwards, min 10 and max 0, still clamps to 0..10.
    value = std::clamp(value, std::min(min, max), std::max(min, max));
    lastMin = min;
    lastMax = max;
    lastValue = value;
    shadowValue = value;
    // The container must be known before the first SizeBar, which reads its width.
    container = Owner().GetComponent<engine::RectTransform>();
    SizeBar(mainBar, value);
    SizeBar(shadowBar, shadowValue);
    if (mainBar) mainGraphic = mainBar->Owner().GetComponent<engine::Graphic>();
    if (shadowBar) shadowGraphic = shadowBar->Owner().GetComponent<engine::Graphic>();
    if (mainGraphic) initialMainColor = currentMainColor = mainGraphic->color;
    if (shadowGraphic) initialShadowColor = currentShadowColor = shadowGraphic->color;
    WriteLabel();
}

void FillBar::SizeBar(const engine::Ref<engine::RectTransform>& bar, float shown) {
    if (!bar) return;
    // An empty range shows both bars empty instead of dividing by zero.
    const float fraction = max == min ? 0.0f : (shown - min) / (max - min);
    // With min 20, max 120, shown 70 and a container 300 wide, the fraction is 0.5 and the bar
    // becomes 150 wide.
    bar->SetSizeWithCurrentAnchors(0, container->Size().x * fraction);
}

void FillBar::WriteLabel() {
    if (!label) return;
    // Both numbers count from min: min 20, max 120 and value 70 read "50/100" before the suffix.
    label->text = fmt::format("{}/{}{}", static_cast<long>(std::nearbyint(value - min)),
                              static_cast<long>(std::nearbyint(max - min)), suffix);
}

void FillBar::ForceUpdate() {
    dirty = true;
    Refresh();
}

void FillBar::SetMainColor(glm::vec4 color) {
    initialMainColor = color;
    // During a flash only the resting colour is stored; the fade in Refresh ends on it, so writing
    // the graphic here would just be overwritten.
    if (increaseFlashPhase <= 0 && mainGraphic) mainGraphic->color = currentMainColor = color;
}

void FillBar::SetShadowColor(glm::vec4 color) {
    initialShadowColor = color;
    if (increaseFlashPhase <= 0 && shadowGraphic) shadowGraphic->color = currentShadowColor = color;
}

void FillBar::OnUpdate() {
    Refresh();
    // Cleared after the pass, so a ForceUpdate made between frames also takes effect in the next
    // OnUpdate.
    dirty = false;
}

void FillBar::Refresh() {
    // A bar whose box was laid out after it woke sizes its bars again.
    if (container->Size().x != lastWidth) {
        lastWidth = container->Size().x;
        SizeBar(mainBar, value);
        SizeBar(shadowBar, shadowValue);
    }
    if (value != lastValue || min != lastMin || max != lastMax || dirty) {
        SizeBar(mainBar, value);
        WriteLabel();
        // A new range makes the old shadow position meaningless, so the shadow jumps to the value
        // instead of trailing.
        if (min != lastMin || max != lastMax) {
            shadowCooldown = 0;
            shadowValue = value;
            SizeBar(shadowBar, shadowValue);
        } else {
            // Counted in passes, not seconds: the countdown below starts in this same pass and
            // snaps the shadow on the fifteenth.
            shadowCooldown = 15;
        }
        if (value > lastValue) {
            // The colours to flash from are the bars' own as they stand now: a theme or a
            // colouring after the bar woke has set them since.
            if (increaseFlashPhase <= 0) {
                if (mainGraphic) initialMainColor = mainGraphic->color;
                if (shadowGraphic) initialShadowColor = shadowGraphic->color;
            }
            // A second rise during a flash restarts it but keeps the resting colours already
            // stored, because the graphics hold mixed colours at that moment.
            increaseFlashPhase = 1;
        }
        lastValue = value;
        lastMin = min;
        lastMax = max;
    }
    if (increaseFlashPhase > 0) {
        increaseFlashPhase = std::clamp(increaseFlashPhase - 2 * engine::Time::UnscaledDelta(), 0.0f, 1.0f);
        const auto flash = [&](glm::vec4 initial, glm::vec4 toward) {
            // The flash colour's w is its strength, not an opacity: phase 0.8 with w 0.5 mixes in
            // 40 percent. The bar keeps its own alpha.
            const float t = std::clamp(increaseFlashPhase * toward.w, 0.0f, 1.0f);
            return glm::vec4(glm::mix(glm::vec3(initial), glm::vec3(toward), t), initial.w);
        };
        currentMainColor = flash(initialMainColor, increaseMainFlashColor);
        currentShadowColor = flash(initialShadowColor, increaseShadowFlashColor);
        if (mainGraphic) mainGraphic->color = currentMainColor;
        if (shadowGraphic) shadowGraphic->color = currentShadowColor;
    }
    if (value != shadowValue || dirty) {
        const float dt = useUnscaledTime ? engine::Time::UnscaledDelta() : engine::Time::Delta();
        // Closes a share of the gap each pass, a fifth at a dt of 0.02. This alone would only
        // creep towards the value, so the countdown ends it.
        shadowValue += (value - shadowValue) * 10 * dt;
        if (--shadowCooldown <= 0) shadowValue = value;
        SizeBar(shadowBar, shadowValue);
    }
}

}  // namespace game

#pragma once
#include "engine/gui/events.h"
#include "engine/gui/graphic.h"
#include "engine/scene/routine.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class Node;
class RectTransform;
}  // namespace engine

namespace game {

class CustomTooltip;
class DynamicUI;
class TutorialCutout;

/// The darkened screen of a tutorial step with a hole over the control that the step is about:
/// eight dark quads around the hole, a light rim along it, and the pointer and tooltip anchor
/// placed beside it. The hole is tested against taps in screen pixels, grown by the step's margins.
class CutoutIndicator : public engine::Graphic {
public:
    static void Describe(engine::TypeInfo<CutoutIndicator>& type);

    engine::Ref<engine::RectTransform> pointerObject, tooltipAnchorObject;
    glm::vec4 rimColor{1, 0.85f, 0.35f, 0.9f};
    bool oval = false;

    /// Places the hole on the target as it stands now, grown by the margins (screen pixels) on each
    /// side; a target that moves later is not followed.
    void SetTargetTransform(const engine::RectTransform& target, float expandWidth, float expandHeight);
    /// Sets the hole directly, in screen pixels.
    void SetInnerRect(const engine::UiRect& screenRect);
    /// The pointer stands outside the hole and points at it: a distance above 0 puts it that far
    /// below the hole's lower edge, pointing up; otherwise it stands that far above the upper
    /// edge, pointing down, or below when the screen has no room for it above.
    void ShowPointer(float distance);
    void HidePointer();
    /// The step's text beside the hole, outside it and beyond the pointer: above the hole for a
    /// distance above 0, else below it, that far from its edge, or on the other side when the
    /// screen has no room for it there.
    void ShowTooltip(const std::string& message, float distance);
    /// The pointer's box in the indicator's own units, empty while it is hidden.
    engine::UiRect PointerRect() const;
    void HideTooltip();
    /// Whether a screen point falls in the hole with its margins.
    bool Contains(glm::vec2 screen) const { return unscaledInnerRect.Contains(screen); }
    const engine::UiRect& InnerRect() const { return innerRect; }
    const engine::UiRect& UnscaledInnerRect() const { return unscaledInnerRect; }

    void Populate(engine::UiMeshBuilder& builder, const engine::UiRect& rect) override;

private:
    glm::vec2 HoleCenter() const;
    engine::UiRect innerRect;
    bool pointerBelow = false;
    engine::UiRect unscaledInnerRect;
    engine::Ref<CustomTooltip> tooltip;
};

/// What a tap outside a tutorial step's hole does.
enum class CutoutMode { AcceptOnlyInside = 0, AnywhereIsInside = 1, ReportInsideOrOutside = 2 };
BOOST_DESCRIBE_ENUM(CutoutMode, AcceptOnlyInside, AnywhereIsInside, ReportInsideOrOutside)

/// How one tutorial step looks and listens. Distances and margins are screen pixels.
struct CutoutStep {
    CutoutMode mode = CutoutMode::AcceptOnlyInside;
    float widthExpand = 0, heightExpand = 0;
    bool showPointer = true;
    float pointerDistance = 0;
    std::string tooltipMessage;
    float tooltipDistance = 0;
    /// Kept for callers; a missed tap never makes a sound.
    bool playErrorIfMissed = false;
    bool ovalShape = false;
    float blackoutAlpha = 0.6f;
};

/// The tutorial overlay of a scene: one step at a time darkens everything but one control and
/// waits for the player's tap. The game stands still while it shows. Steps are shown through the
/// static operations, which do nothing in a scene without an overlay.
class TutorialCutout : public engine::UiBehaviour {
public:
    using Mode = CutoutMode;
    using Step = CutoutStep;
    using ClickCallback = std::function<void(bool inside)>;

    static void Describe(engine::TypeInfo<TutorialCutout>& type);

    engine::Ref<DynamicUI> myFader;
    engine::Ref<CutoutIndicator> myIndicator;

    /// The overlay of the current scene, or nullptr.
    static TutorialCutout* Instance();
    /// Shows a step around a piece of the interface; nothing receives the accepted tap.
    static void ShowFor(const engine::RectTransform& target, ClickCallback callback, const Step& step = {});
    /// Shows a step around a button, which receives the accepted tap as if the player had tapped it.
    static void ShowFor(const engine::Button& target, ClickCallback callback, const Step& step = {});
    /// Shows the step and ends once the overlay's step is over: at once without an overlay, and,
    /// when another showing replaces this one, once the replacing step is over.
    static engine::Routine ShowAndWait(engine::Ref<engine::RectTransform> target, Step step = {});
    static engine::Routine ShowAndWait(engine::Ref<engine::Button> target, Step step = {});
    /// Ends a step that shows as if the player tapped inside, without passing the tap on.
    static void ForceStop();
    static bool WasClickedInside();
    /// Whether a step waits for its tap.
    bool StepPending() const { return stepPending; }
    /// Whether a tap at a screen point reaches the node: the button of the step that waits, tapped
    /// inside the hole, or anywhere where the step takes any tap as inside.
    bool PassesTapTo(const engine::Node& node, glm::vec2 screen) const;

    std::uint32_t HandledEvents() const override;
    void OnPointerClick(engine::PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    /// A target that moves while its step shows (the health bar over the character, as the camera
    /// settles) keeps the hole and the pointer round it.
    void OnLateUpdate() override;

private:
    void Show(const engine::RectTransform& target, engine::Ref<engine::Button> button, ClickCallback callback,
              const Step& step);
    void OnClickInside();
    void OnClickOutside();
    void Finish(bool inside, bool passTap);
    /// Puts the overlay's canvas over the one that draws the target; none gives it back its own
    /// place.
    void DrawAbove(const engine::RectTransform* target);

    ClickCallback callback;
    bool clickedInside = false;
    bool stepPending = false;
    engine::Ref<engine::Button> clickthrough;
    engine::Ref<engine::RectTransform> followed;
    glm::vec2 followedExpand{0};
    std::optional<float> pointerDistance;
    Mode mode = Mode::AcceptOnlyInside;
    engine::PointerEventData lastClick;
    std::optional<int> restingOrder;
};

}  // namespace game

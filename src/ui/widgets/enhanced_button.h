#pragma once
#include "engine/gui/selectable.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Graphic;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class GlowPulse;

/// How a button's own image follows its state besides the tint of its target graphic.
enum class SecondTransition { None, ColorTint, SpriteSwap, Animation };
BOOST_DESCRIBE_ENUM(SecondTransition, None, ColorTint, SpriteSwap, Animation)

/// The icons of the looks of a button that swaps its picture by state.
struct SpriteState {
    static void Describe(engine::TypeInfo<SpriteState>& type);
    std::string highlighted, pressed, selected, disabled;
};

/// The game's button: its content sinks while it is pressed, a press clicks, ticks the phone and
/// reports "tag:name" to analytics, and texts and images inside follow its enabled look. A sticky
/// button stays pressed until it is released by code.
class EnhancedButton : public engine::Button {
public:
    static void Describe(engine::TypeInfo<EnhancedButton>& type);

    SecondTransition secondTransition = SecondTransition::None;
    engine::ColorBlock secondColorTransitions{
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    SpriteState secondSpriteTransitions;
    engine::Ref<engine::RectTransform> contentTransform;
    engine::Ref<engine::RectTransform> contentToEnableOnPressedTransform;
    std::vector<engine::Ref<engine::UiText>> inButtonTexts;
    std::vector<engine::Ref<engine::UiImage>> inButtonImages;
    engine::Ref<GlowPulse> glow;
    std::string AnalyticsTag;
    bool UseSound = true;
    bool doOffsetChange = true;
    glm::vec2 pressedContentOffset{0, -6.6f};
    bool useCustomSpriteStates = false;
    SpriteState customStates;
    bool sticky = false;
    bool stuck = false;

    bool IsPressed() const { return pressed; }
    glm::vec2 StartingOffset() const { return startingOffset; }

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void DoStateTransition(engine::SelectionState state, bool instant) override;

    void SetSticky(bool isSticky, bool updateState = false);
    void Stick();
    void Unstick();
    void ChangeColorTo(glm::vec4 color);
    glm::vec4 Color() const;
    bool ShouldUpdateSprites() const;
    /// Shows the content pressed or at rest, as the state says.
    void UpdateVisuals();

    /// The click's analytics text: the tag, a colon and the node's name.
    std::string ClickEventText() const;

protected:
    void OnCreate() override;

private:
    bool pressed = false;
    glm::vec2 startingOffset{0};
    bool contentMoved = false;
};

/// Switches its node off when a button bound to it is clicked.
class DisableOnClick : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DisableOnClick>& type);
    void OnClick();
};

}  // namespace game

/*
 * A button that adds looks, sound and reporting to the engine's own. Pointer events and the stick
 * calls set two flags, pressed and stuck, and UpdateVisuals turns them into the content's offset,
 * the part shown only while down, and the custom icon. Separately, the base class reports
 * selection states to DoStateTransition, which sets the alpha of inner texts and images and
 * restyles the button's own image. Code that changes the flags must call UpdateVisuals afterwards
 * for the change to show.
 */
#include "ui/widgets/enhanced_button.h"

#include "engine/audio/haptics.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "services/analytics.h"
#include "ui/widgets/glow.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(EnhancedButton, engine::Button);
ENGINE_REGISTER(DisableOnClick, engine::Component);

void SpriteState::Describe(engine::TypeInfo<SpriteState>& type) {
    type.Field("highlighted", &SpriteState::highlighted);
    type.Field("pressed", &SpriteState::pressed);
    type.Field("selected", &SpriteState::selected);
    type.Field("disabled", &SpriteState::disabled);
}

void EnhancedButton::Describe(engine::TypeInfo<EnhancedButton>& type) {
    type.Field("secondTransition", &EnhancedButton::secondTransition);
    type.Field("secondColorTransitions", &EnhancedButton::secondColorTransitions);
    type.Field("secondSpriteTransitions", &EnhancedButton::secondSpriteTransitions);
    type.Field("contentTransform", &EnhancedButton::contentTransform);
    type.Field("contentToEnableOnPressedTransform", &EnhancedButton::contentToEnableOnPressedTransform);
    type.Field("inButtonTexts", &EnhancedButton::inButtonTexts);
    type.Field("inButtonImages", &EnhancedButton::inButtonImages);
    type.Field("glow", &EnhancedButton::glow);
    type.Field("AnalyticsTag", &EnhancedButton::AnalyticsTag);
    type.Field("UseSound", &EnhancedButton::UseSound);
    type.Field("doOffsetChange", &EnhancedButton::doOffsetChange);
    type.Field("pressedContentOffset", &EnhancedButton::pressedContentOffset);
    type.Field("useCustomSpriteStates", &EnhancedButton::useCustomSpriteStates);
    type.Field("customStates", &EnhancedButton::customStates);
    type.Field("sticky", &EnhancedButton::sticky);
    type.Field("stuck", &EnhancedButton::stuck);
    type.Handler("Stick", &EnhancedButton::Stick);
    type.Handler("Unstick", &EnhancedButton::Unstick);
}

void DisableOnClick::Describe(engine::TypeInfo<DisableOnClick>& type) {
    type.Handler("OnClick", &DisableOnClick::OnClick);
}

void DisableOnClick::OnClick() {
    Owner().SetActive(false);
}

void EnhancedButton::OnCreate() {
    // With no content set, the third child is taken if there is one; it may lack a RectTransform,
    // hence the second test.
    if (!contentTransform && Owner().ChildCount() >= 3)
        contentTransform = Owner().Child(2)->GetComponent<engine::RectTransform>();
    if (contentTransform) startingOffset = contentTransform->anchoredPosition;
}

std::string EnhancedButton::ClickEventText() const {
    return AnalyticsTag + ":" + Owner().name;
}

void EnhancedButton::OnPointerClick(engine::PointerEventData& data) {
    const engine::Ref<EnhancedButton> self(this);
    // Both values are read before the base class handles the click, since a click handler may
    // disable or rename the button. A click that was valid when it came still gets its sound, tick
    // and report, and one on a disabled button gets none.
    const bool wasInteractable = IsInteractable();
    const std::string eventText = ClickEventText();
    engine::Button::OnPointerClick(data);
    if (!wasInteractable) return;
    if (UseSound) UISounds::PlayClick();
    engine::Haptics::Play(engine::HapticPreset::Selection);
    AnalyticsManager::EV_EnhancedButtonClick(eventText);
}

void EnhancedButton::OnPointerDown(engine::PointerEventData& data) {
    engine::Button::OnPointerDown(data);
    if (IsInteractable()) {
        pressed = true;
        // OnPointerUp clears only pressed, so a sticky button stays down until Unstick.
        if (sticky) stuck = true;
    }
    UpdateVisuals();
}

void EnhancedButton::OnPointerUp(engine::PointerEventData& data) {
    engine::Button::OnPointerUp(data);
    pressed = false;
    UpdateVisuals();
}

// Turning sticky off does not release a button that is already stuck; that takes Unstick.
void EnhancedButton::SetSticky(bool isSticky, bool updateState) {
    sticky = isSticky;
    if (updateState) UpdateVisuals();
}

void EnhancedButton::Stick() {
    stuck = true;
    UpdateVisuals();
}

// Clears both flags, so the button rises even while a finger still holds it.
void EnhancedButton::Unstick() {
    stuck = false;
    pressed = false;
    UpdateVisuals();
}

void EnhancedButton::ChangeColorTo(glm::vec4 color) {
    if (targetGraphic) targetGraphic->color = color;
    // The first child's image gets a tint halfway to white, alpha included: a channel of 0.2
    // becomes 0.6.
    if (Owner().ChildCount() > 0)
        if (auto image = Owner().Child(0)->GetComponent<engine::UiImage>())
            image->color = color + (1.0f - color) * 0.5f;
}

glm::vec4 EnhancedButton::Color() const {
    return targetGraphic ? targetGraphic->color : glm::vec4(1);
}

// Only an image has an icon to swap, so any other kind of target graphic rules it out.
bool EnhancedButton::ShouldUpdateSprites() const {
    return useCustomSpriteStates && targetGraphic && targetGraphic.As<engine::UiImage>();
}

void EnhancedButton::UpdateVisuals() {
    const bool down = pressed || stuck;
    if (contentTransform && doOffsetChange) {
        // The rest place is taken only while the content is at rest, so that refreshes while it
        // is pressed do not let it creep further each time.
        if (!contentMoved) startingOffset = contentTransform->anchoredPosition;
        contentTransform->anchoredPosition = down ? startingOffset + pressedContentOffset : startingOffset;
        // Set last: on release the flag is still true above, so content that sank from y 10 to 3.4
        // returns to the saved 10 and does not take 3.4 as its rest place.
        contentMoved = down;
    }
    if (contentToEnableOnPressedTransform) contentToEnableOnPressedTransform->Owner().SetActive(down);
    if (ShouldUpdateSprites()) {
        auto image = targetGraphic.As<engine::UiImage>();
        // Disabled wins over down, and the highlighted icon also serves as the look at rest.
        image->icon = !IsInteractable() ? customStates.disabled
                      : down            ? customStates.pressed
                                        : customStates.highlighted;
    }
}

// Only the alpha of the inner texts and images changes, so they keep their own colours. The
// instant flag matters to the base class alone; what is set here applies at once.
void EnhancedButton::DoStateTransition(engine::SelectionState state, bool instant) {
    engine::Button::DoStateTransition(state, instant);
    const float alpha = state == engine::SelectionState::Disabled ? colors.disabled.w : colors.normal.w;
    for (const auto& text : inButtonTexts)
        if (text) text->color.w = alpha;
    for (const auto& image : inButtonImages)
        if (image) image->color.w = alpha;
    auto own = Owner().GetComponent<engine::UiImage>();
    if (!own) return;
    // None and Animation leave the own image as it is.
    if (secondTransition == SecondTransition::SpriteSwap) {
        const auto& sprites = secondSpriteTransitions;
        // The selected icon is the fallback for every state not named here, the normal one
        // included.
        own->icon = state == engine::SelectionState::Highlighted ? sprites.highlighted
                    : state == engine::SelectionState::Pressed   ? sprites.pressed
                    : state == engine::SelectionState::Disabled  ? sprites.disabled
                                                                 : sprites.selected;
    } else if (secondTransition == SecondTransition::ColorTint) {
        own->color = secondColorTransitions.For(state);
    }
}

}  // namespace game

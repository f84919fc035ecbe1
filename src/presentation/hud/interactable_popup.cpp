/*
 * Shows one shared prompt over the interactable in use, with its verb, icon and a ring that fills
 * as the use is confirmed. ShowFor and Hide reach the popup through the game registry, and Show
 * fills it in and remembers the interactable. From then on InternalUpdate polls that interactable,
 * shows or hides the prompt to match and keeps it over its world position.
 */
#include "presentation/hud/interactable_popup.h"

#include "account/account.h"
#include "account/monetisation/ad_rules.h"
#include "account/user_account.h"
#include "core/localization/loc_man.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cctype>

namespace game {

ENGINE_REGISTER(InteractablePopup, GameComponent);

void InteractablePopup::Describe(engine::TypeInfo<InteractablePopup>& type) {
    using T = InteractablePopup;
    type.Field("spinner", &T::spinner);
    type.Field("actionLabel", &T::actionLabel);
    type.Field("actionIcon", &T::actionIcon);
    type.Field("defaultIcon", &T::defaultIcon);
    type.Field("dynamicUI", &T::dynamicUI);
    type.Field("showSound", &T::showSound);
    type.Field("activateSound", &T::activateSound);
}

// Does nothing when there is no registry or no popup in it, so callers need not check first.
void InteractablePopup::ShowFor(InteractableObject& interactable) {
    if (auto manager = GameRegistry::GetInstance())
        if (auto popup = manager->GetGameComponent<InteractablePopup>()) popup->Show(interactable);
}

void InteractablePopup::Hide(bool activated) {
    if (auto manager = GameRegistry::GetInstance())
        if (auto popup = manager->GetGameComponent<InteractablePopup>()) popup->HidePopup(activated);
}

void InteractablePopup::Show(InteractableObject& interactable) {
    currentInteractable = engine::Ref<InteractableObject>(&interactable);
    if (spinner) spinner->fillAmount = 0;
    if (actionLabel) {
        std::string verb = interactable.UseText();
        std::ranges::transform(verb, verb.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        actionLabel->text = verb;
    }
    if (actionIcon) {
        // An interactable without an icon of its own gets the default.
        actionIcon->icon = interactable.useIcon.empty() ? defaultIcon : interactable.useIcon;
        if (interactable.WatchAdToUse()) {
            // The account test comes first so that MyAccount is not asked for before the account
            // is initialized; until then the VIP icon is the choice.
            bool rewarded = Account::IsAccountInitialized() && AdRules::ShowRewarded(Account::MyAccount());
            const std::string& icon = rewarded ? interactable.adsIcon : interactable.vipIcon;
            // An empty icon leaves the one chosen above in place.
            if (!icon.empty()) actionIcon->icon = icon;
        }
    }
    currentProjectionPosition = interactable.popupMarker ? interactable.popupMarker->WorldPosition()
                                                         : interactable.Owner().WorldPosition();
    // Placed before it is shown, so that it does not appear at the last interactable's spot.
    Place();
    if (dynamicUI) dynamicUI->Show();
    if (showSound) UISounds::Play(showSound);
}

// currentInteractable stays set, so InternalUpdate shows the popup again if that object is still
// being used.
void InteractablePopup::HidePopup(bool activated) {
    if (activated && activateSound) UISounds::Play(activateSound);
    if (dynamicUI) dynamicUI->Hide();
}

void InteractablePopup::Place() {
    auto camera = engine::Camera::Main();
    auto rect = Owner().GetComponent<engine::RectTransform>();
    if (!camera || !rect) return;
    glm::vec3 screen = camera->WorldToScreenPoint(currentProjectionPosition);
    auto canvas = Owner().GetComponentInParent<engine::Canvas>();
    float factor = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    rect->anchorMin = rect->anchorMax = glm::vec2(0);
    // The scale turns screen pixels into canvas units, which the position is measured in from the
    // corner the anchors were just set to.
    rect->anchoredPosition = glm::vec2(screen) / factor;
}

void InteractablePopup::InternalUpdate() {
    bool visible = dynamicUI && dynamicUI->IsVisible();
    if (currentInteractable) {
        float x = std::clamp(currentInteractable->ConfirmFill(), 0.0f, 1.0f);
        // Smoothstep eases both ends of the fill: 0.25 gives 0.0625 * 2.5, about 0.16, while 0,
        // 0.5 and 1 stay as they are. It needs the clamp above, as it turns back outside 0 to 1.
        if (spinner) spinner->fillAmount = x * x * (3 - 2 * x);
        if (currentInteractable->IsBeingUsed()) {
            if (dynamicUI && !visible) dynamicUI->Show();
            const auto& marker = currentInteractable->popupMarker;
            // Read anew while in use, so the popup follows a moving object; after that it keeps
            // the last position while it hides.
            currentProjectionPosition =
                marker ? marker->WorldPosition() : currentInteractable->Owner().WorldPosition();
        } else if (dynamicUI && visible && !dynamicUI->IsHiding()) {
            dynamicUI->Hide();
        }
    } else if (dynamicUI && visible && !dynamicUI->IsHiding()) {
        dynamicUI->Hide();
    }
    // Visibility is asked for again because Show or Hide above may have changed it. Placing in
    // each update keeps the popup over its spot as the camera moves.
    if (dynamicUI && dynamicUI->IsVisible()) Place();
}

}  // namespace game

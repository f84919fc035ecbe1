#pragma once
#include "flow/manager/game_component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class InteractableObject;

/// The hold-to-use pop-up over the object the player stands at: its action, its icon and a
/// spinner that fills as the use goes on. One in each playing scene.
class InteractablePopup : public GameComponent {
public:
    static void Describe(engine::TypeInfo<InteractablePopup>& type);
    bool SingleInstance() const override { return true; }

    /// The scene's pop-up shows for the object, or hides; nothing without a pop-up in the scene.
    static void ShowFor(InteractableObject& interactable);
    static void Hide(bool activated);

    void Show(InteractableObject& interactable);
    void HidePopup(bool activated);
    engine::Ref<InteractableObject> CurrentInteractable() const { return currentInteractable; }

    engine::Ref<engine::UiImage> spinner;
    engine::Ref<engine::UiText> actionLabel;
    engine::Ref<engine::UiImage> actionIcon;
    std::string defaultIcon;
    engine::Ref<DynamicUI> dynamicUI;
    std::shared_ptr<engine::AudioClip> showSound, activateSound;

protected:
    void InternalUpdate() override;

private:
    void Place();

    engine::Ref<InteractableObject> currentInteractable;
    glm::vec3 currentProjectionPosition{0};
};

}  // namespace game

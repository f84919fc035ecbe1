#pragma once
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Node;
class RectTransform;
class UiText;
}  // namespace engine

namespace game {

class Achievement;
class IWeaponView;
struct WeaponEntry;

/// Keeps a dialog's box above the safe area's lower edge.
void KeepAboveSafeArea(const engine::Ref<engine::RectTransform>& containerRect);

/// Tells the player that an achievement waits for its reward: the golden figure beside the
/// achievement, with the panel that leads to the achievements. The custom data is the
/// achievement.
class OnboardingAchievementDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<OnboardingAchievementDialog>& type);

    engine::Ref<engine::RectTransform> containerRect, goldenMartinRect;
    /// Where the figure stands while the dialog shows, before it leaves for its resting place.
    glm::vec3 position2{0};
    engine::Ref<DynamicUI> panelUI;
    Achievement* achievement = nullptr;
    /// The figure's resting place.
    glm::vec3 position1{0};

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnFullyShown();
    void OnFullyHidden() {}
    void OnGetReward() { Close(true); }
    /// The figure shrinks back to its resting place in the upper left corner, and the dialog
    /// closes.
    engine::Routine Leave();

private:
    engine::Routine ShowPanel();
};

/// Points at the shotgun of the shop's weapons with a copy of its card laid over the cell. The
/// custom data is the cell.
class OnboardingBuyWeaponDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<OnboardingBuyWeaponDialog>& type);

    engine::Ref<IWeaponView> weaponView;
    engine::Ref<engine::RectTransform> weaponViewRect;
    engine::Ref<engine::Node> prevParent;
    engine::Ref<engine::RectTransform> shotgunRectTransform;
    std::shared_ptr<WeaponEntry> weapon;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnWeapon() { Close(true); }

protected:
    void OnLateUpdate() override;

private:
    void FollowCell();
};

/// Leads to the belt screen, whose own guide then fills the belt.
class OnboardingEquipmentDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<OnboardingEquipmentDialog>& type);

    engine::Ref<engine::RectTransform> containerRect;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnCharacter();
};

/// Leads to the talents.
class OnboardingTalentDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<OnboardingTalentDialog>& type);

    engine::Ref<engine::RectTransform> containerRect;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnTalentClick() { Close(true); }
};

/// Leads to the character screen, to put on a first piece of equipment (custom data true) or to
/// upgrade the first weapon (false).
class OnboardingWeaponPanelDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<OnboardingWeaponPanelDialog>& type);

    engine::Ref<engine::RectTransform> containerRect;
    engine::Ref<engine::UiText> descriptionLabel;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnWeaponsClick();
};

/// The two-page explanation of a screen's equipment: first the slots, then every item. Its
/// screen's controls start it and turn its pages; the second turn hides it.
class EquipmentOnboarding : public engine::Component {
public:
    static void Describe(engine::TypeInfo<EquipmentOnboarding>& type);

    engine::Ref<DynamicUI> UI;
    engine::Ref<engine::Node> slotsOnboardingObj, allItemsOnboardingObj;
    /// The pages turned since the start.
    int step = 0;

    void StartOnboaring();
    void OnContinue();
    /// While the explanation shows or is still fading away.
    bool IsVisible() const;
};

}  // namespace game

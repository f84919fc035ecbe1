#pragma once
#include "flow/level/interactables/ad_offer_panels.h"
#include "flow/level/stage_event.h"

#include <vector>

namespace engine {
class Button;
}  // namespace engine

namespace game {

class DynamicUI;

/// The question a medical cabinet that heals for an advertisement asks: watch one and be healed,
/// or close and walk on. The heal button is live only while the cabinet waits for its
/// advertisement; the overlay stays until its close button is pressed.
class MedicCabinetOverlay : public MedicCabinetPanel {
public:
    static void Describe(engine::TypeInfo<MedicCabinetOverlay>& type);
    void Show(bool active) override;
    void OnClickClose();
    void OnClickHealAds();

    engine::Ref<DynamicUI> MainUI;
    engine::Ref<engine::Button> healButton;

protected:
    void InternalUpdate() override;
};

/// The question a powerup chest that opens for an advertisement asks, as the cabinet's does.
class PowerUpChestOverlay : public PowerUpChestPanel {
public:
    static void Describe(engine::TypeInfo<PowerUpChestOverlay>& type);
    void Show(bool active) override;
    void OnClickClose();
    void OnClickOpen();

    engine::Ref<DynamicUI> MainUI;
    engine::Ref<engine::Button> openButton;

protected:
    void InternalUpdate() override;
};

/// The HUD's offer of a free weapon of high rarity for an advertisement, once a run, with a
/// reminder at most every third stage.
class FreeWeaponPanel : public GameComponent {
public:
    static void Describe(engine::TypeInfo<FreeWeaponPanel>& type);
    bool SingleInstance() const override { return true; }
    void OnClick();

    /// The stage at which the reminder last showed; it outlives the scene, and a new run starts it
    /// again.
    static int& lastTooltipDismiss();

    engine::Ref<DynamicUI> mainUI, adTooltip;
    std::vector<RarityRate> weaponRates;
    bool TooltipChecked() const { return tooltipChecked; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    /// A lesson's bubble over the game shows.
    static bool LessonBubbleShows();
    bool tooltipChecked = false;
    /// The reminder is to show this stage, until 8 s into it.
    bool reminderDue = false;
    bool adPending = false;
};

}  // namespace game

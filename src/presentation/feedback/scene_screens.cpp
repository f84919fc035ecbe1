#include "flow/feedback/run_screens.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "frontend/dialogs/world_service_dialog.h"
#include "frontend/rate_us_panel.h"
#include "levelgen/shops/world_service.h"
#include "player/player_controller.h"
#include "presentation/game_over_overlay.h"
#include "presentation/hud/achievement_popup.h"
#include "presentation/hud/announcer.h"
#include "presentation/hud/banner_announcers.h"
#include "presentation/overlays/pre_start_panel.h"
#include "presentation/perk_picker.h"
#include "presentation/weapon_picker.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/items/item_panel.h"
#include "ui/widgets/ui_sounds.h"

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace game {

namespace {

/// The screens of a playing scene: each is the scene's own component for it, found as the run
/// asks, so a screen that the scene lacks opens nothing.
class SceneScreens final : public RunScreens {
public:
    explicit SceneScreens(GameRegistry* manager) : manager(manager) {}

    OpenScreen ShowPerkPicker(PlaySession& session, bool nextStage) override {
        auto picker = (manager ? manager->GetGameComponent<PerkPicker>() : nullptr);
        if (!picker) return {};
        const bool shown = picker->Show(session, nextStage);
        return {picker, [picker] { return !picker || picker->IsPicked(); }, shown};
    }
    OpenScreen OfferWeapon(const std::vector<std::pair<int, int>>& drops) override {
        auto picker = (manager ? manager->GetGameComponent<WeaponPicker>() : nullptr);
        if (!picker) return {};
        picker->WeaponOffer(drops);
        return {picker, [picker] { return !picker || picker->IsPicked(); }, true};
    }
    OpenScreen OfferWeaponSwap(const EquipmentItem* current, const EquipmentItem* choice,
                               std::optional<SessionWeapon> choiceState) override {
        auto picker = (manager ? manager->GetGameComponent<WeaponPicker>() : nullptr);
        if (!picker) return {};
        picker->ShowUI(current, choice, std::move(choiceState));
        return {picker, [picker] { return !picker || picker->IsPicked(); }, true};
    }
    const EquipmentItem* PickedWeapon() override {
        auto picker = (manager ? manager->GetGameComponent<WeaponPicker>() : nullptr);
        return picker ? picker->PickedItem : nullptr;
    }
    bool WeaponPickerVisible() override {
        auto picker = (manager ? manager->GetGameComponent<WeaponPicker>() : nullptr);
        IUIElement* ui = picker ? picker->UI() : nullptr;
        return ui && ui->IsVisible();
    }

    OpenScreen ShowPreStart() override {
        auto panel = (manager ? manager->PreStart() : nullptr);
        if (!panel) return {};
        panel->Show();
        return {panel, {}, true};
    }
    OpenScreen AskForRating() override {
        auto panel = (manager ? manager->GetGameComponent<RateUsPanel>() : nullptr);
        if (!panel) return {};
        panel->Show();
        return {panel, [panel] { return !panel || panel->Answered; }, true};
    }
    void ShowGameOver() override {
        if (auto overlay = (manager ? manager->GetGameComponent<GameOverOverlay>() : nullptr))
            overlay->Show();
    }

    void Announce(const std::string& text, const std::string& upper, const std::string& lower,
                  float seconds) override {
        if (auto announcer = (manager ? manager->MainAnnouncer() : nullptr))
            announcer->Show(text, upper, lower, seconds);
    }
    void AnnounceStage(const std::string& text, const std::string& upper, const std::string& lower,
                       float seconds) override {
        engine::Scene& scene = engine::Application::Current().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (auto root = scene.Root(i))
                if (auto found = root->GetComponentInChildren<Announcer>(true)) {
                    found->Show(text, upper, lower, seconds);
                    return;
                }
    }
    void AnnounceEvent(int kind, const std::string& text, const std::string& lower, int dukats, int gems,
                       int64_t xp, float seconds) override {
        if (auto banner = (manager ? manager->EventAnnouncements() : nullptr))
            banner->Show(EventAnnouncer::MessageType(kind), text, lower, dukats, gems, xp, seconds);
    }
    void ShowStageBanner(const std::string& text, const PlaySession* session, float seconds) override {
        if (auto banner = (manager ? manager->Skinned() : nullptr))
            banner->Show(text, session, "", "", seconds);
    }
    void ShowWorldBanner(const std::string& text, float seconds) override {
        if (auto banner = (manager ? manager->Animated() : nullptr)) banner->Show(text, "", "", seconds);
    }
    bool AchievementPopupFree() override { return Free((manager ? manager->Achievements() : nullptr)); }
    bool QuestPopupFree() override { return Free((manager ? manager->Quests() : nullptr)); }
    void ShowAchievement(const Achievement& achievement) override {
        if (auto popup = (manager ? manager->Achievements() : nullptr)) popup->Show(achievement);
    }
    void ShowQuest(const DailyQuest& quest) override {
        if (auto popup = (manager ? manager->Quests() : nullptr)) popup->Show(quest);
    }

    engine::Ref<engine::Component> ShowPictureMessage(const std::string& title, const std::string& text,
                                                      const std::string& picture, const std::string& overlay,
                                                      float scale, bool masked, bool dismissable,
                                                      std::function<void()> closed) override {
        DialogCallback callback;
        if (closed)
            callback = [closed = std::move(closed)](DialogResult, const DialogValue&, const DialogValue&) {
                closed();
            };
        return DialogManager::ShowImageMessage(title, text, SpritePair{picture, overlay, scale, masked},
                                               dismissable, {}, std::move(callback));
    }
    engine::Ref<engine::Component> AskYesNo(const std::string& title, const std::string& text,
                                            std::function<void(DialogAnswer)> answered) override {
        return DialogManager::ShowPositiveQuestion(
            title, text, true, {}, {},
            [answered = std::move(answered)](DialogResult result, const DialogValue&, const DialogValue&) {
                if (answered) answered(static_cast<DialogAnswer>(result));
            });
    }
    engine::Routine WaitForDialog(engine::Ref<engine::Component> dialog) override {
        return game::WaitForDialog(dialog.As<GenericDialog>());
    }

    void PlayRevive() override { UISounds::PlayRevive(); }
    void PlayError() override { UISounds::PlayError(); }
    engine::Ref<engine::Component> ShowCharacterSwitch() override {
        auto carousel = engine::Content::LoadTemplate("ui/frontend/character_switch");
        if (!carousel) return {};
        auto dialog = DialogManager::ShowDialog(*carousel, "", "", false, {}, {}, {});
        if (auto* game = dynamic_cast<GameManager*>(manager); game && dialog) game->PauseForDialog(dialog);
        return dialog;
    }
    engine::Ref<engine::Component> ShowBoothDialog(const engine::Template& dialogTemplate,
                                                   const std::string& title, const std::string& text,
                                                   bool dismissable, WorldService& booth,
                                                   engine::Ref<engine::Component> player,
                                                   std::function<void()> closed) override {
        std::shared_ptr<PlaySession> run = CurrentRun::Shared();
        DialogCallback answered;
        if (closed)
            answered = [closed = std::move(closed)](DialogResult, const DialogValue&, const DialogValue&) {
                closed();
            };
        return DialogManager::ShowDialog(
            dialogTemplate, title, text, dismissable,
            std::any(GameWorldServiceDialog::WorldServiceRequest(
                player.As<PlayerController>(), std::move(run), engine::Ref<WorldService>(&booth))),
            {}, std::move(answered));
    }
    void ShowNotEnoughDukats() override {
        UISounds::PlayError();
        if (auto dialog = engine::Content::LoadTemplate("ui/dialogs/not_enough_dukats"))
            DialogManager::ShowDialog(*dialog, "", "", false, {}, {}, {});
    }
    void PlayInterface(const std::shared_ptr<engine::AudioClip>& clip) override { UISounds::Play(clip); }
    std::pair<float, float> BeltOpenedAndClosed() override {
        auto belt = (manager ? manager->GetGameComponent<ItemPanel>() : nullptr);
        if (!belt) return {-1, -1};
        return {belt->LastOpenedTime, belt->LastClosedTime};
    }

private:
    /// A popup may show another when it is there and not on screen.
    template <typename Popup>
    static bool Free(const engine::Ref<Popup>& popup) {
        IUIElement* ui = popup ? popup->UI() : nullptr;
        return popup && !(ui && ui->IsVisible());
    }

    /// None for the screens of a scene without a manager, which show only what needs none.
    GameRegistry* manager;
};

// Every game manager made from here on opens its scene's screens.
[[maybe_unused]] const bool installed = [] {
    RunScreens::SetMaker([](GameRegistry* manager) { return std::make_unique<SceneScreens>(manager); });
    return true;
}();

}  // namespace

}  // namespace game

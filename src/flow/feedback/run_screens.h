#pragma once
#include "flow/manager/game_component.h"
#include "flow/session/session_weapon.h"

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
class Component;
class Template;
}  // namespace engine

namespace game {

class Achievement;
class DailyQuest;
class EquipmentItem;
class GameComponent;
class GameRegistry;
class PlaySession;

/// A screen that a run opened: the component whose interface element shows it (a speed control
/// while it is up), and whether the player is done with it. Empty when the scene has no such
/// screen.
struct OpenScreen {
    engine::Ref<GameComponent> screen;
    std::function<bool()> done = [] { return true; };
    /// False when the screen was there but had nothing to show.
    bool shown = false;

    explicit operator bool() const { return static_cast<bool>(screen); }
};

/// Where a banner advertisement shows, below the run's HUD.
class IBannerAdArea {
public:
    virtual ~IBannerAdArea() = default;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
};

/// A dialog's answer, as the run reads it.
enum class DialogAnswer { None, Yes, No, Close };

/// The screens that a run opens and waits on: the perk and weapon pickers, the pre-start panel,
/// the rating prompt, the game-over overlay, the banners and popups that say what happened, and the
/// run's dialogs. The stage flow decides when each opens and what the run does with the answer;
/// the view draws them. Each game manager has its own, made by the view like its `Feedback`; this
/// base opens nothing, and what waits on it goes on at once.
class WorldService;

class RunScreens {
public:
    virtual ~RunScreens() = default;

    /// The screens of the manager's scene, or those of a scene without one.
    static RunScreens& Of(GameRegistry* manager);
    static RunScreens& Of(const engine::Ref<GameRegistry>& manager);
    /// As for `Feedback`, the view makes them, for a manager or (given none) for a scene without one.
    /// Installing a maker hands back the one it replaces, so that whoever swaps it can put it back.
    using Maker = std::function<std::unique_ptr<RunScreens>(GameRegistry*)>;
    static Maker SetMaker(Maker maker);
    static std::unique_ptr<RunScreens> Make(GameRegistry* manager);

    // The pickers.
    virtual OpenScreen ShowPerkPicker(PlaySession& session, bool nextStage) { return {}; }
    /// A weapon drawn from the rarity table of (`GeneralRarity` number, weight) pairs.
    virtual OpenScreen OfferWeapon(const std::vector<std::pair<int, int>>& drops) { return {}; }
    /// The weapon in hand against the one found; `PickedWeapon` then tells which was taken.
    virtual OpenScreen OfferWeaponSwap(const EquipmentItem* current, const EquipmentItem* choice,
                                       std::optional<SessionWeapon> choiceState) {
        return {};
    }
    virtual const EquipmentItem* PickedWeapon() { return nullptr; }
    /// The picker of weapons, while its overlay is visible.
    virtual bool WeaponPickerVisible() { return false; }

    // The run's panels.
    virtual OpenScreen ShowPreStart() { return {}; }
    virtual OpenScreen AskForRating() { return {}; }
    virtual void ShowGameOver() {}

    // Banners and popups.
    virtual void Announce(const std::string& text, const std::string& upper, const std::string& lower,
                          float seconds) {}
    /// The same, on the first announcer of the active scene, which the stage's opening uses.
    virtual void AnnounceStage(const std::string& text, const std::string& upper, const std::string& lower,
                               float seconds) {}
    virtual void ShowStageBanner(const std::string& text, const PlaySession* session, float seconds) {}
    /// A stage event's banner: its start (kind 0), its success with what it pays (1) or its failure (2).
    virtual void AnnounceEvent(int kind, const std::string& text, const std::string& lower, int dukats,
                               int gems, int64_t xp, float seconds) {}
    virtual void ShowWorldBanner(const std::string& text, float seconds) {}
    /// Whether the popup of achievements, or of quests, may show another now.
    virtual bool AchievementPopupFree() { return false; }
    virtual bool QuestPopupFree() { return false; }
    virtual void ShowAchievement(const Achievement& achievement) {}
    virtual void ShowQuest(const DailyQuest& quest) {}

    // Dialogs. A shown dialog is returned, for the run to hold the game while it is up.
    /// A message over a picture of one or two layers; `closed` runs when it is dismissed.
    virtual engine::Ref<engine::Component> ShowPictureMessage(const std::string& title,
                                                              const std::string& text,
                                                              const std::string& picture,
                                                              const std::string& overlay, float scale,
                                                              bool masked, bool dismissable,
                                                              std::function<void()> closed) {
        return {};
    }
    /// A yes-or-no question; `answered` gets the answer.
    virtual engine::Ref<engine::Component> AskYesNo(const std::string& title, const std::string& text,
                                                    std::function<void(DialogAnswer)> answered) {
        return {};
    }
    /// Lasts while the dialog is visible.
    virtual engine::Routine WaitForDialog(engine::Ref<engine::Component> dialog);

    // The interface's own sounds.
    virtual void PlayRevive() {}
    virtual void PlayError() {}
    /// The error sound and the dialog that leads to the shop's dukats.
    virtual void ShowNotEnoughDukats() {}
    /// The home base's character carousel; the game waits behind it.
    virtual engine::Ref<engine::Component> ShowCharacterSwitch() { return {}; }
    virtual void PlayInterface(const std::shared_ptr<engine::AudioClip>& clip) {}
    /// The stage times at which the run's item belt was last opened and closed, -1 for never or
    /// without a belt.
    virtual std::pair<float, float> BeltOpenedAndClosed() { return {-1, -1}; }
    /// A booth's dialog, made from its template, with the booth's request for the player who
    /// walked in; `closed` hears when it closes. None where no view is linked.
    virtual engine::Ref<engine::Component> ShowBoothDialog(const engine::Template& dialogTemplate,
                                                           const std::string& title, const std::string& text,
                                                           bool dismissable, WorldService& booth,
                                                           engine::Ref<engine::Component> player,
                                                           std::function<void()> closed) {
        return {};
    }
    /// Whether the booth dialog noted last is still on screen: one booth at a time opens its
    /// dialog, and a booth beside it opens none while that one shows.
    bool BoothDialogOpen() const;
    void NoteBoothDialog(engine::Ref<engine::Component> dialog) { boothDialog = std::move(dialog); }

private:
    engine::Ref<engine::Component> boothDialog;
};

}  // namespace game

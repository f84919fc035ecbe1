#pragma once
#include "engine/base/event.h"
#include "engine/gui/ui_types.h"
#include "ui/dialogs/dialog_value.h"
#include "ui/tooltips/pointy_panel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class GameItem;
class WeaponController;

/// A speech-bubble panel that points at a thing on screen, shows a text and hides on the next
/// tap outside it (or anywhere, unless it takes taps itself). One panel serves every show of its
/// kind.
class CustomTooltip : public PointyPanel {
public:
    static void Describe(engine::TypeInfo<CustomTooltip>& type);

    engine::Ref<engine::UiText> mainText;
    engine::Ref<engine::UiImage> background;
    engine::Ref<DynamicUI> UI;
    bool interactable = false;
    /// Seconds after showing, of real time, in which taps do not dismiss it (the game may stand still).
    float showImmunity = 0.2f;
    std::function<void()> HideCallback;
    /// Parts of the screen that a bubble following a thing of the world turns aside from, to
    /// another side of the thing where it covers none of them (a speaker's words off the HUD's
    /// panels). A show clears the list.
    std::vector<engine::Ref<engine::RectTransform>> keepClearOf;
    /// A bubble following a thing of the world that waits unseen while the thing is out of view
    /// (a speaker's words), rather than pointing at it from the screen's edge (a guide's call).
    /// A show clears it.
    bool waitWhileOutOfView = false;
    /// A bubble following a thing of the world that points at it only while the thing is in the
    /// play area: out of view or under one of `keepClearOf`, its words stand without an arrow under
    /// this other thing (a lesson's tip under the character, whose way the arrow on the ground
    /// shows). A show clears it.
    engine::Ref<engine::Node> standInForHidden;

    /// Points at the rect's pivot (or its middle when forced).
    virtual engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect,
                                            const DialogValue& customData, const std::string& text,
                                            Orientation alignment, std::function<void()> onHideCallback,
                                            bool autoDismiss = true, bool forceCenter = false);
    /// Points at a screen point.
    virtual engine::Ref<CustomTooltip> Show(glm::vec2 position, const DialogValue& customData,
                                            const std::string& text, Orientation alignment,
                                            std::function<void()> onHideCallback);
    /// Follows a thing of the world: points at its position plus the offset every frame.
    virtual engine::Ref<CustomTooltip> Show(const engine::Node& targetObject, glm::vec3 offset,
                                            const DialogValue& customData, const std::string& text,
                                            Orientation alignment, std::function<void()> onHideCallback,
                                            bool autoDismiss = true);
    virtual void Hide();
    /// Points the shown panel again, the way it was last shown.
    void SetPositionFrom(const engine::RectTransform& parentRect);
    void SetPosition3D(glm::vec3 position);
    /// The thing of the world it follows, none when it points elsewhere.
    const engine::Ref<engine::Node>& LastTargetObject() const { return lastTargetObject; }
    void SetBackgroundColor(glm::vec4 color);
    void Reset();
    bool AutoDismiss() const { return autoDismiss; }
    /// Makes the shown panel a hint (a tip of a tutorial or of the first stages): it lets taps
    /// through to what it covers and steps aside while a dialog, panel or picker is open. The next
    /// show makes it a plain tooltip again.
    void MarkAsHint();
    bool IsHint() const { return hint; }
    /// Hides a hint's panel for now, or shows it again, without ending it.
    void SetCovered(bool covered);

protected:
    void OnUpdate() override;
    void BeginShow(const std::string& text, Orientation alignment, std::function<void()> onHideCallback);
    /// Points at the followed thing from the first side, the preferred one first, where the
    /// panel covers none of `keepClearOf`; from the side where it covers least when none is clear.
    void FollowTarget();
    /// The placing of `FollowTarget`, arrow and all.
    void PlaceAtTarget();
    /// How much of the shown parts of `keepClearOf` the panel covers where its last pointing put
    /// it, in square pixels.
    float CoveredArea() const;
    /// The panel's box on the screen where its last pointing put it, before layout moves it there;
    /// none without a parent to stand in.
    std::optional<engine::UiRect> PendingScreenBox() const;
    /// The boxes on the screen of the parts of `keepClearOf` that show.
    std::vector<engine::UiRect> ShownPartsToKeepClearOf() const;
    /// Whether a shown part of `keepClearOf` lies over that point of the screen.
    bool Hides(glm::vec2 screen) const;
    /// Moves the panel, pointed from the screen's edge, off the shown parts of `keepClearOf` that
    /// it covers along that edge: down off those above it, or up off those below.
    void StepIntoPlayArea(bool down);
    /// Shows or hides what the panel draws, leaving it shown and following.
    void ShowContent(bool now);

private:
    bool autoDismiss = true;
    float timeFromShowing = 0;
    glm::vec4 originalBackgroundColor{0};
    engine::Ref<engine::RectTransform> targetRect;
    glm::vec2 lastExactPosition{0};
    glm::vec3 lastOffset{0};
    engine::Ref<engine::Node> lastTargetObject;
    engine::UiRect lastSafeArea;
    Orientation preferedOrientation = Orientation::Top;
    engine::Subscription resetOnHide;
    bool hint = false;
    bool covered = false;
    bool contentShown = true;
    std::vector<engine::Ref<engine::Node>> contentHidden;
};

/// A tooltip with a title line above its text; the title comes as the custom data.
class TitleTooltip : public CustomTooltip {
public:
    static void Describe(engine::TypeInfo<TitleTooltip>& type);
    engine::Ref<engine::UiText> labelTitle;
    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback, bool autoDismiss = true,
                                    bool forceCenter = false) override;
    engine::Ref<CustomTooltip> Show(glm::vec2 position, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback) override;
};

/// The scene's tooltips, on the node named "TooltipManager": a fixed set of panels, each a kind
/// found by its node's name, and a dark shade that a show may ask for.
class TooltipManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo<TooltipManager>& type);

    std::vector<engine::Ref<CustomTooltip>> tooltips;
    engine::Ref<engine::Node> darkBackgroundObj;

    static TooltipManager& Instance();
    /// The scene's manager, or nullptr when the scene has none.
    static TooltipManager* Find();
    /// The kind whose node has this name, compared without case; none when no panel has it.
    engine::Ref<CustomTooltip> GetTooltip(const std::string& name) const;
    void HideDarkBackground();
    /// Hides the in-world bubble when it still follows that thing.
    static void HideIngameTooltipOn(const engine::Node& targetObject);
    /// Hides every tooltip that shows, for a screen that covers what they point at; nothing
    /// when the scene has no manager.
    static void HideAll();
    /// Whether a dialog, panel or picker is open in front of the game: the game stands still for
    /// each of them, and hints wait behind them.
    static bool GameCovered();
    /// Whether a screen stands over the world: what `GameCovered` names, a screen of the tab
    /// switcher other than its first (the one that leaves the world in view), or a holder. A
    /// bubble over a thing of the world waits behind it.
    static bool WorldCovered();
    /// Holds the hints and the bubbles over the world back while the holder shows (a run's stage
    /// banner, a screen over the world), or lets them show again; a holder that is gone holds
    /// nothing.
    static void HoldBubbles(const engine::Object& holder, bool hold);
    static bool BubblesHeld();

    static engine::Ref<CustomTooltip> ShowTextTooltip(
        const engine::RectTransform& parentRect, const std::string& text,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool forceCenter = false);
    static engine::Ref<CustomTooltip> ShowTextTooltip(
        glm::vec2 position, const std::string& text,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false);
    static engine::Ref<CustomTooltip> ShowTitleTooltip(
        const engine::RectTransform& parentRect, const std::string& title, const std::string& text,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool forceCenter = false);
    static engine::Ref<CustomTooltip> ShowTitleTooltip(
        const engine::RectTransform& parentRect, const std::string& title, const std::string& text,
        glm::vec4 color, PointyPanel::Orientation alignment = PointyPanel::Orientation::Top,
        bool darkBackground = false, bool forceCenter = false);
    static engine::Ref<CustomTooltip> ShowIngameTooltip(
        const engine::RectTransform& parentRect, const std::string& text,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool autoDismiss = true);
    /// A bubble that follows a thing of the world, at an offset from its position.
    static engine::Ref<CustomTooltip> ShowIngameTooltip(
        const engine::Node& targetObject, glm::vec3 offset, const std::string& text,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool autoDismiss = true);
    /// A weapon of the shop with its buy and equip buttons.
    static engine::Ref<CustomTooltip> ShowWeaponDialog(
        const engine::RectTransform& parentRect, const engine::Ref<WeaponController>& weapon,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false);
    /// An item with a use and a discard button.
    static engine::Ref<CustomTooltip> ShowEquipmentTooltip(
        const engine::RectTransform& parentRect, GameItem& item, std::function<void()> useAction,
        std::function<void()> discardAction,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        std::function<void()> onHideCallback = {}, bool forceCenter = false);
    /// The offer of a locked belt slot; `index` is the slot's position, counted from 1.
    static engine::Ref<CustomTooltip> ShowBuySlotTooltip(
        const engine::RectTransform& parentRect, int index,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool forceCenter = false);

    /// A belt item's tooltips, of the kinds "EquipedItemDialog" and "UnequipedItemDialog"; the
    /// item goes as the custom data. None when it does not open (no units of the item there).
    static engine::Ref<CustomTooltip> ShowEquipedItemDialog(
        const engine::RectTransform& parentRect, const std::shared_ptr<GameItem>& item,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool forceCenter = false);
    static engine::Ref<CustomTooltip> ShowUnequipedItemDialog(
        const engine::RectTransform& parentRect, const std::shared_ptr<GameItem>& item,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool forceCenter = false);
    /// Explains the player's ability, with a hand that points at its control when asked.
    static engine::Ref<CustomTooltip> ShowAbilityTooltip(
        const engine::RectTransform& parentRect, const std::string& text, bool showHand,
        PointyPanel::Orientation alignment = PointyPanel::Orientation::Top, bool darkBackground = false,
        bool autoDismiss = true, bool forceCenter = false);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<CustomTooltip> Kind(const char* name, bool darkBackground);
};

/// A button that explains itself: its tap shows a text tooltip, or a titled one, over its icon.
class TooltipButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<TooltipButton>& type);
    std::string tooltipTitle = "Title";
    std::string tooltipText = "Hello world!";
    bool localizeStrings = false;
    engine::Ref<engine::RectTransform> icon;
    void OnClick();
};

}  // namespace game

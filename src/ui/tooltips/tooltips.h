#pragma once
#include "engine/base/event.h"
#include "engine/gui/ui_types.h"
#include "ui/dialogs/dialog_value.h"
#include "ui/tooltips/pointy_panel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class GameItem;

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
    /// Seconds of game time after showing in which taps do not dismiss it.
    float showImmunity = 0.2f;
    std::function<void()> HideCallback;

    /// Points at the rect's pivot (or its middle when forced).
    virtual engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect,
                                            const DialogValue& customData, const std::string& text,
                                            Orientation alignment, std::function<void()> onHideCallback,
                                            bool autoDismiss = true, bool forceCenter = false);
    /// Points at a screen point.
    virtual engine::Ref<CustomTooltip> Show(glm::vec2 position, const DialogValue& customData,
                                            const std::string& text, Orientation alignment,
                                            std::function<void()> onHideCallback);
    virtual void Hide();
    void SetBackgroundColor(glm::vec4 color);
    void Reset();
    bool AutoDismiss() const { return autoDismiss; }

protected:
    void OnUpdate() override;
    void BeginShow(const std::string& text, Orientation alignment, std::function<void()> onHideCallback);

private:
    bool autoDismiss = true;
    float timeFromShowing = 0;
    glm::vec4 originalBackgroundColor{0};
    engine::Ref<engine::RectTransform> targetRect;
    glm::vec2 lastExactPosition{0};
    engine::UiRect lastSafeArea;
    Orientation preferedOrientation = Orientation::Top;
    engine::Subscription resetOnHide;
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
    /// The kind whose node has this name, compared without case; none when no panel has it.
    engine::Ref<CustomTooltip> GetTooltip(const std::string& name) const;
    void HideDarkBackground();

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

#pragma once
#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "ui/panels/panel_switcher.h"
#include "ui/widgets/enhanced_button.h"

#include <fmt/format.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class GlowBlink;

/// A button of the main menu's tab row: its highlight and caption show while its tab is chosen,
/// and a badge tells that its panel has news. It makes no click of its own; the tab change does.
class MainMenuButton : public EnhancedButton {
public:
    static void Describe(engine::TypeInfo<MainMenuButton>& type);
    std::string Pressed, Released;
    engine::Ref<engine::UiImage> BackgroundTemplate;
    engine::Ref<engine::RectTransform> PressedTransform;
    engine::Ref<engine::Node> MenuText;
    engine::Ref<engine::UiImage> Overlay;
    engine::Ref<DynamicUI> BadgePanel;
    engine::Ref<GlowBlink> Glow;
    /// A place in the row without a highlight.
    bool EmptyTab = false;

    void Blink();
    void OnPointerClick(engine::PointerEventData& data) override;
};

/// A row of tab buttons of which one is chosen, with its own queue of changes, each raised at its
/// start and end. T is the button type.
template <typename T>
class ATabMenu : public engine::Component {
public:
    int InitiallyActiveTab = 0;
    float TransitionDuration = 0.3f;
    engine::Event<const TransitionEvent<engine::Ref<T>>&> OnTabTransition;

    virtual const std::vector<engine::Ref<T>>& Tabs() const = 0;
    virtual std::shared_ptr<ITransition<engine::Ref<T>>> TransitionExecutor() = 0;

    int ActiveTabId() const { return activeTabId; }
    /// Queues the change; an index outside the row is refused with an error.
    bool SwitchTab(int tabIndex) {
        if (tabIndex < 0 || tabIndex >= static_cast<int>(Tabs().size()))
            throw engine::IndexError(fmt::format("Tab with index {} does not exist.", tabIndex));
        transitionQueue.push_back(tabIndex);
        return true;
    }

protected:
    void OnStart() override {
        const auto& tabs = Tabs();
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            const int index = static_cast<int>(i);
            const engine::Ref<ATabMenu<T>> self(this);
            clicks += tabs[i]->onClick.AddListener([self, index] {
                if (self) self->SwitchTab(index);
            });
        }
        if (InitiallyActiveTab >= 0 && InitiallyActiveTab < static_cast<int>(tabs.size()))
            SwitchTab(InitiallyActiveTab);
    }
    void OnUpdate() override {
        if (transitionQueue.empty() || activeTransitionId != -1) return;
        const int index = transitionQueue.front();
        transitionQueue.pop_front();
        const auto& tabs = Tabs();
        if (index < 0 || index >= static_cast<int>(tabs.size()) || index == activeTabId) return;
        activeTransitionId = index;
        TransitionContext<engine::Ref<T>> context;
        context.OldObj = activeTabId == -1 ? engine::Ref<T>() : tabs[static_cast<std::size_t>(activeTabId)];
        context.OldId = activeTabId;
        context.NewObj = tabs[static_cast<std::size_t>(index)];
        context.NewId = index;
        context.TransitionDuration = activeTabId == -1 ? 0.0f : TransitionDuration;
        OnTabTransition({context, TransitionState::TransitionStarted});
        const engine::Ref<ATabMenu<T>> self(this);
        TransitionExecutor()->Transition(context, [self, context] {
            if (!self) return;
            self->activeTabId = context.NewId;
            self->activeTransitionId = -1;
            self->OnTabTransition({context, TransitionState::TransitionEnd});
        });
    }

private:
    std::deque<int> transitionQueue;
    int activeTransitionId = -1;
    int activeTabId = -1;
    engine::Subscriptions clicks;
};

/// Fades the chosen tab's highlight in and the old one's out, and lifts or lowers their faces.
class FadeTabTransition : public ITransition<engine::Ref<MainMenuButton>> {
public:
    static constexpr float PressedDrop = 4;
    void Transition(const TransitionContext<engine::Ref<MainMenuButton>>& context,
                    std::function<void()> onComplete) override;
};

/// The main menu's tab row.
class MainMenu : public ATabMenu<MainMenuButton> {
public:
    static void Describe(engine::TypeInfo<MainMenu>& type);
    std::vector<engine::Ref<MainMenuButton>> tabs;
    const std::vector<engine::Ref<MainMenuButton>>& Tabs() const override { return tabs; }
    std::shared_ptr<ITransition<engine::Ref<MainMenuButton>>> TransitionExecutor() override {
        return std::make_shared<FadeTabTransition>();
    }
};

/// A tab: its panel and its button (none for a panel without one).
struct Tab {
    static void Describe(engine::TypeInfo<Tab>& type);
    engine::Ref<engine::Node> Panel;
    engine::Ref<MainMenuButton> TabButton;
};

/// Ties the main menu's tab row to its panels: a pressed tab slides its panel in, badges follow
/// the panels, the whole footer shows or hides at the panels' wish, and onboarding may block the
/// tabs. Other screens open a panel through it by class. The tab panels come first under
/// `TabContent`, in tab order; panels that no tab reaches follow them.
class TabSwitcher : public engine::Component {
public:
    static void Describe(engine::TypeInfo<TabSwitcher>& type);

    engine::Ref<engine::RectTransform> TabContent;
    engine::Ref<MainMenu> TabMenu;
    engine::Ref<engine::Node> Blocker;
    std::shared_ptr<engine::AudioClip> TransitionSound;
    std::vector<Tab> Tabs;
    int InitiallyActiveTab = 0;
    float TransitionDuration = 0.3f;
    engine::Ref<DynamicUI> dynUI;

    /// The switcher in use, or nullptr.
    static TabSwitcher* Instance();
    template <typename T>
    static bool Switch(float duration = -1) {
        TabSwitcher* tabs = Instance();
        if (!tabs) return false;
        return tabs->TransitionToPanel(tabs->panelSwitcher->GetPanel<T>(), duration);
    }
    template <typename T>
    static engine::Ref<T> GetPanel() {
        TabSwitcher* tabs = Instance();
        return tabs ? tabs->GetLocalPanel<T>() : engine::Ref<T>();
    }
    template <typename T>
    engine::Ref<T> GetLocalPanel() const {
        for (const auto& panel : Panels)
            if (const APanel* held = panel.Get(); held && typeid(*held) == typeid(T))
                return panel.template As<T>();
        return {};
    }

    engine::Ref<PanelSwitcher> Switcher() const { return panelSwitcher; }
    int ActivePanelIndex() const;
    bool IsInTransition() const;
    bool TransitionToPanel(const engine::Ref<APanel>& panel, float duration = -1);
    bool TransitionToPanel(int panelIndex, float duration = -1);
    int GetLocalPanelIndex(const engine::Ref<APanel>& panel) const;
    void ApplyDisplayState(UIDisplayState state);
    void Show();
    void Hide();
    void InstantShow();
    void InstantHide();
    void TurnOnOnboardingBlocker();
    void TurnOffOnboardingBlocker();

    std::vector<engine::Ref<APanel>> Panels;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void CheckInit();
    bool IsTabWithButton(int index) const;
    void OnTabChange(const TransitionEvent<engine::Ref<MainMenuButton>>& change);

    engine::Ref<PanelSwitcher> panelSwitcher;
    engine::Subscription tabChanges;
    bool initDone = false;
    bool onboardingInProcess = false;
};

}  // namespace game

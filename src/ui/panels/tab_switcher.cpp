/*
 * Moves the main menu between its panels and keeps the tab buttons in step with them. A press or
 * SwitchTab queues an index in the tab row, whose update raises a start event; OnTabChange answers
 * it by moving the panels, while FadeTabTransition restyles the two buttons. TransitionToPanel
 * decides whether a request goes through that queue or straight to the PanelSwitcher. Both ways
 * need OnCreate to have run, and one index must mean the same place in the row, in Tabs and in
 * Panels.
 */
#include "ui/panels/tab_switcher.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/glow.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(MainMenuButton, EnhancedButton);
ENGINE_REGISTER(MainMenu, engine::Component);
ENGINE_REGISTER(TabSwitcher, engine::Component);

namespace {

struct TabSwitcherSlot {
    engine::Ref<TabSwitcher> instance;
};

void FadeOverlay(const engine::Ref<engine::UiImage>& overlay, float to, float duration) {
    engine::Tweens::To<float>([overlay] { return overlay->color.w; },
                              [overlay](const float& a) { overlay->color.w = a; }, to, duration, overlay)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUnscaled();
}

}  // namespace

void MainMenuButton::Describe(engine::TypeInfo<MainMenuButton>& type) {
    type.Field("Pressed", &MainMenuButton::Pressed);
    type.Field("Released", &MainMenuButton::Released);
    type.Field("BackgroundTemplate", &MainMenuButton::BackgroundTemplate);
    // FadeTabTransition uses these three without a null check; Glow and BadgePanel are tested
    // before use.
    type.Field("PressedTransform", &MainMenuButton::PressedTransform).Required();
    type.Field("MenuText", &MainMenuButton::MenuText).Required();
    type.Field("Overlay", &MainMenuButton::Overlay).Required();
    type.Field("BadgePanel", &MainMenuButton::BadgePanel);
    type.Field("Glow", &MainMenuButton::Glow);
    type.Field("EmptyTab", &MainMenuButton::EmptyTab);
}

void MainMenuButton::Blink() {
    if (Glow) Glow->Blink();
}

void MainMenuButton::OnPointerClick(engine::PointerEventData& data) {
    // Cleared before the base class handles the click, since OnTabChange plays the sound of a
    // change. A press on the tab already chosen is dropped by the row and brings no transition
    // sound.
    UseSound = false;
    EnhancedButton::OnPointerClick(data);
}

void FadeTabTransition::Transition(const TransitionContext<engine::Ref<MainMenuButton>>& context,
                                   std::function<void()> onComplete) {
    if (context.OldId == context.NewId) return;
    // The first change has OldId -1 and no button to put back. The y shifts are relative and must
    // pair up: with PressedDrop 4, a face at 10 goes to 6 when chosen and returns to 10 when left.
    if (context.OldId != -1 && context.OldObj && !context.OldObj->EmptyTab) {
        auto& old = *context.OldObj;
        old.PressedTransform->anchoredPosition.y += PressedDrop;
        old.MenuText->SetActive(false);
        FadeOverlay(old.Overlay, 0, context.TransitionDuration);
    }
    if (context.NewObj && !context.NewObj->EmptyTab) {
        auto& chosen = *context.NewObj;
        chosen.Overlay->Owner().SetActive(true);
        chosen.Overlay->SetEnabled(true);
        FadeOverlay(chosen.Overlay, 1, context.TransitionDuration);
        chosen.PressedTransform->anchoredPosition.y -= PressedDrop;
        chosen.MenuText->SetActive(true);
    }
    // Called once the fades have begun, not when they end, so the row can start its next queued
    // change while the overlays are still fading.
    onComplete();
}

void MainMenu::Describe(engine::TypeInfo<MainMenu>& type) {
    type.Field("tabs", &MainMenu::tabs);
    type.Field("InitiallyActiveTab", static_cast<int MainMenu::*>(&MainMenu::InitiallyActiveTab));
    type.Field("TransitionDuration", static_cast<float MainMenu::*>(&MainMenu::TransitionDuration));
}

void Tab::Describe(engine::TypeInfo<Tab>& type) {
    type.Field("Panel", &Tab::Panel).Required();
    type.Field("TabButton", &Tab::TabButton);
}

void TabSwitcher::Describe(engine::TypeInfo<TabSwitcher>& type) {
    type.Field("TabContent", &TabSwitcher::TabContent).Required();
    type.Field("TabMenu", &TabSwitcher::TabMenu).Required();
    type.Field("Blocker", &TabSwitcher::Blocker);
    type.Field("TransitionSound", &TabSwitcher::TransitionSound);
    type.Field("Tabs", &TabSwitcher::Tabs);
    type.Field("InitiallyActiveTab", &TabSwitcher::InitiallyActiveTab);
    type.Field("TransitionDuration", &TabSwitcher::TransitionDuration);
    type.Field("dynUI", &TabSwitcher::dynUI).Required();
}

TabSwitcher* TabSwitcher::Instance() {
    if (!engine::Application::Exists()) return nullptr;
    return engine::AppStatic<TabSwitcherSlot>().instance.Get();
}

void TabSwitcher::CheckInit() {
    auto& slot = engine::AppStatic<TabSwitcherSlot>().instance;
    if (slot && initDone) return;
    slot = engine::Ref<TabSwitcher>(this);
    // Each tab adds one entry, an empty one if it has no panel node, so that index i fits both
    // Tabs and Panels.
    Panels.clear();
    for (const auto& tab : Tabs)
        Panels.push_back(tab.Panel ? tab.Panel->GetComponent<APanel>() : engine::Ref<APanel>());
    initDone = true;
}

void TabSwitcher::OnCreate() {
    CheckInit();
    tabChanges = TabMenu->OnTabTransition.Subscribe(
        [this](const TransitionEvent<engine::Ref<MainMenuButton>>& change) { OnTabChange(change); });
    panelSwitcher = TabContent->Owner().GetComponent<PanelSwitcher>();
    if (!panelSwitcher) panelSwitcher = TabContent->Owner().AddComponent<PanelSwitcher>();
    panelSwitcher->Initialize(Panels, InitiallyActiveTab, TransitionDuration);
}

void TabSwitcher::OnTabChange(const TransitionEvent<engine::Ref<MainMenuButton>>& change) {
    // A change is raised at its start and its end; answering both would play the sound and move
    // the panels twice.
    if (change.State != TransitionState::TransitionStarted) return;
    UISounds::Play(TransitionSound);
    panelSwitcher->TransitionToPanel(change.Transition.NewId, -1);
}

void TabSwitcher::OnUpdate() {
    for (std::size_t i = 0; i < Tabs.size() && i < Panels.size(); ++i) {
        const auto& button = Tabs[i].TabButton;
        if (!button || !button->BadgePanel || !Panels[i]) continue;
        const bool badge = Panels[i]->ShowBadge();
        // A badge wanted again while it is still hiding waits until it is no longer visible. The
        // IsHiding test below keeps Hide from being repeated every frame.
        if (badge && !button->BadgePanel->IsVisible())
            button->BadgePanel->Show();
        else if (!badge && button->BadgePanel->IsVisible() && !button->BadgePanel->IsHiding())
            button->BadgePanel->Hide();
    }
}

int TabSwitcher::ActivePanelIndex() const {
    return panelSwitcher->ActivePanelIndex();
}

bool TabSwitcher::IsInTransition() const {
    return panelSwitcher->HasActiveTransitions();
}

bool TabSwitcher::IsTabWithButton(int index) const {
    return index >= 0 && index < static_cast<int>(Tabs.size()) &&
           Tabs[static_cast<std::size_t>(index)].TabButton;
}

bool TabSwitcher::TransitionToPanel(const engine::Ref<APanel>& panel, float duration) {
    const auto found = std::find(Panels.begin(), Panels.end(), panel);
    // A panel without a button in the tab row (the shop reached from the header) changes alone.
    if (panel && found != Panels.end() && IsTabWithButton(static_cast<int>(found - Panels.begin()))) {
        // Example: tab 2 is chosen and panel 5, without a button, stands in front. Asking for
        // panel 2 finds index 2 equal to the active tab but not to the active panel, so the row is
        // bypassed.
        const int index = static_cast<int>(found - Panels.begin());
        // The tab row drops a change to the tab it already shows, although another panel may
        // stand in front of it: then the panels change alone.
        if (index == TabMenu->ActiveTabId() && index != panelSwitcher->ActivePanelIndex())
            return panelSwitcher->TransitionToPanel(panel, duration);
        // True means queued, not yet moved: the row raises the change in a later update. The
        // caller's duration is not used on this path.
        return TabMenu->SwitchTab(index);
    }
    return panelSwitcher->TransitionToPanel(panel, duration);
}

bool TabSwitcher::TransitionToPanel(int panelIndex, float duration) {
    // The row is used only if both the wanted and the active panel have buttons and the tab
    // differs. An active index of -1 fails the range check and leads to the direct change below.
    if (IsTabWithButton(panelIndex) && IsTabWithButton(panelSwitcher->ActivePanelIndex()) &&
        panelIndex != TabMenu->ActiveTabId())
        return TabMenu->SwitchTab(panelIndex);
    return panelSwitcher->TransitionToPanel(panelIndex, duration);
}

int TabSwitcher::GetLocalPanelIndex(const engine::Ref<APanel>& panel) const {
    // Panels are matched by exact class, not identity, so another instance of the same class finds
    // the held one. A null panel or an unknown class gives -1.
    const APanel* wanted = panel.Get();
    if (!wanted) return -1;
    for (std::size_t i = 0; i < Panels.size(); ++i)
        if (const APanel* held = Panels[i].Get(); held && typeid(*held) == typeid(*wanted))
            return static_cast<int>(i);
    return -1;
}

void TabSwitcher::ApplyDisplayState(UIDisplayState state) {
    if (state == UIDisplayState::Hidden)
        dynUI->Hide();
    else
        dynUI->Show();
    // Disabled is shown but takes no input; both other states set the group interactable again.
    if (auto group = dynUI->Owner().GetComponent<engine::CanvasGroup>())
        group->interactable = state != UIDisplayState::Disabled;
}

// Unlike ApplyDisplayState, these four leave the group's interactable flag as it was.
void TabSwitcher::Show() {
    dynUI->Show();
}
void TabSwitcher::Hide() {
    dynUI->Hide();
}
void TabSwitcher::InstantShow() {
    dynUI->InstantShow();
}
void TabSwitcher::InstantHide() {
    dynUI->InstantHide();
}

void TabSwitcher::TurnOnOnboardingBlocker() {
    if (Blocker) Blocker->SetActive(true);
    onboardingInProcess = true;
}

void TabSwitcher::TurnOffOnboardingBlocker() {
    if (Blocker) Blocker->SetActive(false);
    onboardingInProcess = false;
}

}  // namespace game

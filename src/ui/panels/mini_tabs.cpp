/*
 * Swaps the content of one screen between tabs, and the pictures of two kinds of button. On start
 * a switcher listens to its tabs' buttons; a press arrives in `OnTab`, which hands the switcher
 * itself to the tab being left and the tab being chosen, and these read their layer, sprite and
 * colour from it. The look is thus set in one place and the tabs keep no record of being chosen.
 * The chooser and shop buttons stand apart from this and act through their registered handlers.
 */
#include "ui/panels/mini_tabs.h"

#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(MiniTab, engine::Component);
ENGINE_REGISTER(MiniTabSwitcher, engine::Component);
ENGINE_REGISTER(ChooserButton, engine::Component);
ENGINE_REGISTER(ShopSwitchButton, engine::Component);

void MiniTab::Describe(engine::TypeInfo<MiniTab>& type) {
    type.Field("tabContent", &MiniTab::tabContent).Required();
    type.Field("tabImage", &MiniTab::tabImage).Required();
    type.Field("blockCover", &MiniTab::blockCover);
}

void MiniTab::ActivateTab(const MiniTabSwitcher& switcher) {
    tabContent->SetActive(true);
    // With no layer set, the tab stays under the parent it has.
    if (switcher.activeTabParent) Owner().SetParent(switcher.activeTabParent, false);
    Owner().SetLocalScale(switcher.activeTabScale);
    tabImage->icon = switcher.activeTabSprite;
    tabImage->color = switcher.activeColor;
    if (blockCover) blockCover->SetActive(true);
}

void MiniTab::DeactivateTab(const MiniTabSwitcher& switcher) {
    tabContent->SetActive(false);
    if (switcher.unactiveTabParent) Owner().SetParent(switcher.unactiveTabParent, false);
    // The idle scale is fixed at 1, not remembered, so a tab authored at another size loses it
    // when it is first left.
    Owner().SetLocalScale({1, 1, 1});
    tabImage->icon = switcher.unactiveTabSprite;
    tabImage->color = switcher.unactiveColor;
    if (blockCover) blockCover->SetActive(false);
}

void MiniTabSwitcher::Describe(engine::TypeInfo<MiniTabSwitcher>& type) {
    type.Field("tabs", &MiniTabSwitcher::tabs).Required();
    type.Field("defaultActiveTab", &MiniTabSwitcher::defaultActiveTab).Required();
    type.Field("activeTabSprite", &MiniTabSwitcher::activeTabSprite);
    type.Field("unactiveTabSprite", &MiniTabSwitcher::unactiveTabSprite);
    type.Field("activeTabParent", &MiniTabSwitcher::activeTabParent);
    type.Field("unactiveTabParent", &MiniTabSwitcher::unactiveTabParent);
    type.Field("activeTabScale", &MiniTabSwitcher::activeTabScale);
    type.Field("activeColor", &MiniTabSwitcher::activeColor);
    type.Field("unactiveColor", &MiniTabSwitcher::unactiveColor);
}

// Only the default tab is given its look here; the idle ones are not deactivated, so the scene
// must already hold them hidden and in their idle look.
void MiniTabSwitcher::OnStart() {
    const engine::Ref<MiniTabSwitcher> self(this);
    for (const auto& tab : tabs)
        if (auto button = tab ? tab->Owner().GetComponent<engine::Button>() : engine::Ref<engine::Button>())
            presses += button->onClick.AddListener([self, tab] {
                if (self) self->OnTab(tab);
            });
    // The default tab must also be in `tabs`, because `OnTab` deactivates only what it finds in
    // that list.
    activeTab = defaultActiveTab;
    if (activeTab) activeTab->ActivateTab(*this);
}

void MiniTabSwitcher::OnTab(const engine::Ref<MiniTab>& tab) {
    if (!tab || tab == activeTab) return;
    // Only a tab of this switcher is chosen; the others are left as they are.
    if (std::find(tabs.begin(), tabs.end(), tab) == tabs.end()) return;
    // `activeTab` must still name the old tab during this pass. Tabs change in list order: going
    // from the third to the first, the first is shown before the third is hidden, so two tabs must
    // not share one content node.
    for (const auto& each : tabs) {
        if (!each) continue;
        if (each == activeTab) each->DeactivateTab(*this);
        if (each == tab) each->ActivateTab(*this);
    }
    activeTab = tab;
}

void ChooserButton::Describe(engine::TypeInfo<ChooserButton>& type) {
    type.Field("image", &ChooserButton::image).Required();
    type.Field("activeChoice", &ChooserButton::activeChoice);
    type.Field("inactiveChoice", &ChooserButton::inactiveChoice);
    type.Handler("ActivateChoice", &ChooserButton::ActivateChoice);
    type.Handler("DeactivateChoice", &ChooserButton::DeactivateChoice);
}

// The other buttons of the choice are not touched; the caller has to deactivate them itself.
void ChooserButton::ActivateChoice() {
    image->icon = activeChoice;
}

void ChooserButton::DeactivateChoice() {
    image->icon = inactiveChoice;
}

void ShopSwitchButton::Describe(engine::TypeInfo<ShopSwitchButton>& type) {
    type.Field("equipmentImage", &ShopSwitchButton::equipmentImage).Required();
    type.Field("iapImage", &ShopSwitchButton::iapImage).Required();
    type.Field("text", &ShopSwitchButton::text).Required();
    type.Handler("OnSwitch", &ShopSwitchButton::OnSwitch);
}

void ShopSwitchButton::OnSwitch() {
    // Each node is flipped on its own, so exactly one of the two must start active. The text is
    // chosen after the flip: if `iapImage` was hidden, the press shows it and the text becomes
    // `ToGems`.
    iapImage->SetActive(!iapImage->ActiveSelf());
    equipmentImage->SetActive(!equipmentImage->ActiveSelf());
    text->text = iapImage->ActiveSelf() ? ToGems : ToEquipment;
}

}  // namespace game

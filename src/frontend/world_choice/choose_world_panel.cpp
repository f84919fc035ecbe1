/*
 * Runs the screen where a world is picked from a row of cards that scrolls sideways.
 * BeforeActivation builds the cards on the first visit, refills them on later ones and scrolls to
 * the chosen world; AfterActivation then plays a pending unlock. While the panel is up, OnUpdate
 * draws the row to a card, and a change of world reaches the main panel through
 * OnWorldChangeTransition. The scrolling sums rest on cardWidth and scrollViewSize, which
 * BuildCards sets first.
 */
#include "frontend/world_choice/choose_world_panel.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/session/difficulty_scaling.h"
#include "frontend/main_panel.h"
#include "frontend/world_choice/difficulty_selector.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(ChooseWorldPanel, WorldChoicePanel);

void ChooseWorldPanel::Describe(engine::TypeInfo<ChooseWorldPanel>& type) {
    type.Field("worldTemplate", &ChooseWorldPanel::worldTemplate).Required();
    type.Field("scrollRect", &ChooseWorldPanel::scrollRect).Required();
    type.Field("horizontalLayout", &ChooseWorldPanel::horizontalLayout).Required();
    type.Field("difficultySelector", &ChooseWorldPanel::difficultySelector);
    type.Handler("OnBackToMain", &ChooseWorldPanel::OnBackToMain);
    type.Handler("OnDifficultyChanged", &ChooseWorldPanel::OnDifficultyChanged);
}

void ChooseWorldPanel::OnDifficultyChanged() {
    for (auto& card : worldChoices)
        if (card && card->MyItem()) card->RefreshData();
}

void ChooseWorldPanel::OnCreate() {
    WorldChoicePanel::OnCreate();
    // Coming back to the game, each card reads its world again.
    if (engine::Application::Exists())
        resumed = engine::Application::Current().onPause.Subscribe([this](bool paused) {
            // The event reports pausing as well as resuming, and only the latter refills the
            // cards. The callback holds a bare this, so it must not outlive the panel.
            if (paused) return;
            for (auto& card : worldChoices)
                if (card) card->Set(engine::Ref<WorldChoicePanel>(this), *card->MyItem(), card->IsLocked);
        });
}

float ChooseWorldPanel::SlotWidth() const {
    return horizontalLayout->spacing + cardWidth;
}

float ChooseWorldPanel::ViewWidth() const {
    const engine::RectTransform* view =
        scrollRect->viewport ? scrollRect->viewport.Get()
                             : scrollRect->GetNode()->GetComponent<engine::RectTransform>().Get();
    return view ? view->Rect().size.x : 0;
}

float ChooseWorldPanel::ContentWidth() const {
    // The row is stretched over the view and widened by a slot for every card after the first.
    return ViewWidth() + scrollRect->content->sizeDelta.x;
}

// Each card after the first adds one slot of scroll room, so the index maps evenly onto 0 to 1.
// Five cards with a slot of 480 give 1920 of room if the content starts as wide as the view, and
// index 2 gives 960 / 1920 = 0.5. Without room the result is 0 instead of a division by zero.
float ChooseWorldPanel::WorldScrollNormalizedPosition(int index) const {
    const float room = ContentWidth() - scrollViewSize;
    return room > 0 ? SlotWidth() * static_cast<float>(index) / room : 0;
}

// Before the cards exist the index is only remembered, one at a time, and BuildCards shows it.
// Afterwards an index outside the row is ignored.
void ChooseWorldPanel::HighlightNewWorld(int index) {
    if (!worldsCreated) {
        newHighlight = index;
        return;
    }
    if (index >= 0 && index < static_cast<int>(worldChoices.size()) &&
        worldChoices[index]->newWorldNotification)
        worldChoices[index]->newWorldNotification->Show();
}

void ChooseWorldPanel::CentreCards() {
    // The first and the last card stand in the middle of the view at either end of the row.
    scrollViewSize = ViewWidth();
    horizontalLayout->padding.left = horizontalLayout->padding.right =
        std::max(0.0f, (scrollViewSize - cardWidth) / 2);
}

// Must run once only: it appends to worldChoices and adds to the content's width, so a second run
// would lengthen both again. BeforeActivation tests worldsCreated for that.
void ChooseWorldPanel::BuildCards() {
    auto& worlds = DataManager::Instance().ProgressionWorlds();
    horizontalLayout->spacing = 80;
    auto& content = *scrollRect->content;
    scrollViewSize = ViewWidth();
    for (int i = 0; i < worlds.Count(); ++i) {
        auto node = engine::Instantiate(*worldTemplate, content.GetNode());
        auto card = node->GetComponent<WorldChoiceController>();
        if (i == 0) cardWidth = node->GetComponent<engine::RectTransform>()->sizeDelta.x;
        card->Set(engine::Ref<WorldChoicePanel>(this), *worlds[i], false);
        node->SetActive(true);
        if (i == newHighlight) {
            if (card->newWorldNotification) card->newWorldNotification->Show();
            newHighlight = -1;
        }
        worldChoices.push_back(card);
    }
    content.sizeDelta.x += SlotWidth() * static_cast<float>(std::max(0, worlds.Count() - 1));
    horizontalLayout->padding.left = horizontalLayout->padding.right =
        std::max(0.0f, (scrollViewSize - cardWidth) / 2);
    worldsCreated = true;
}

void ChooseWorldPanel::BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode) {
    mainPanel = oldPanel.As<MainPanel>();
    // The panel may be opened from somewhere other than the main panel, which is then looked up.
    // If neither way finds it, ChosenWorld stays as it was.
    if (!mainPanel) mainPanel = TabSwitcher::GetPanel<MainPanel>();
    if (mainPanel) ChosenWorld = mainPanel->ChosenWorld();
    auto& worlds = DataManager::Instance().ProgressionWorlds();
    if (!worldsCreated) {
        BuildCards();
    } else {
        for (std::size_t i = 0; i < worldChoices.size() && static_cast<int>(i) < worlds.Count(); ++i)
            worldChoices[i]->Set(engine::Ref<WorldChoicePanel>(this), *worlds[static_cast<int>(i)], false);
    }
    // This card is set once more with the last argument true, ready for AfterActivation to play
    // its unlock. The index is cleared there, not here.
    if (unlockOnShow >= 0 && unlockOnShow < static_cast<int>(worldChoices.size()))
        worldChoices[unlockOnShow]->Set(engine::Ref<WorldChoicePanel>(this), *worlds[unlockOnShow], true);
    // Without a match the row opens at the first card. Worlds are compared by Tag, not by address.
    int chosen = 0;
    for (std::size_t i = 0; i < worldChoices.size(); ++i)
        if (ChosenWorld && worldChoices[i]->MyItem() && worldChoices[i]->MyItem()->Tag == ChosenWorld->Tag)
            chosen = static_cast<int>(i);
    scrollRect->StopMovement();
    scrollRect->SetNormalizedPosition({WorldScrollNormalizedPosition(chosen), 0});
    if (difficultySelector) difficultySelector->Refresh();
    CentreCards();
}

void ChooseWorldPanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // Comes before the first-visit check, whose early return would otherwise skip the unlock on
    // later visits.
    if (unlockOnShow >= 0 && unlockOnShow < static_cast<int>(worldChoices.size())) {
        worldChoices[unlockOnShow]->AnimateUnlock();
        unlockOnShow = -1;
    }
    auto& history = *Account::MyAccount().UserHistory;
    if (history.ChooseWorldVisitedForTheFirstTime) return;
    history.ChooseWorldVisitedForTheFirstTime = true;
    for (auto& card : worldChoices)
        if (card->MyItem() && ChosenWorld && card->MyItem()->Tag == ChosenWorld->Tag)
            if (auto rect = card->worldImage->GetNode()->GetComponent<engine::RectTransform>())
                TooltipManager::ShowTextTooltip(*rect, LocMan::Get("CHOOSE_WORLD_TAP_TO_SELECT_TOOLTIP_TEXT"),
                                                PointyPanel::Orientation::Top);
}

void ChooseWorldPanel::OnWorldChangeTransition(const WorldDescriptor& world) {
    WorldChoicePanel::OnWorldChangeTransition(world);
    if (mainPanel) {
        const int difficulty = difficultySelector ? difficultySelector->Selected().ID : 0;
        mainPanel->SetWorld(DifficultyScaling::LevelClamped(difficulty), world);
    }
    OnBackToMain();
}

void ChooseWorldPanel::OnBackToMain() {
    UISounds::PlayClick();
    if (TabSwitcher* tabs = TabSwitcher::Instance()) tabs->TransitionToPanel(0);
}

void ChooseWorldPanel::OnUpdate() {
    // A fling that ends between two cards is drawn to the nearer one; nothing pulls while held.
    draging = engine::Input::GetMouseButton() || engine::Input::TouchCount() > 0;
    if (!worldsCreated || worldChoices.empty()) return;
    if (ViewWidth() != scrollViewSize) CentreCards();
    if (draging) return;
    const float p = scrollRect->NormalizedPosition().x;
    if (p <= 0 || p >= 1) return;
    const float rate = scrollRect->decelerationRate;
    if (rate <= 0) return;
    const float slot = SlotWidth();
    // Estimates where the row is heading, in the same units as the slots. velocity is negative
    // while moving towards later cards, so the subtraction adds travel. With 1920 of room, p at
    // 0.4, velocity -200 and rate 0.5 this is 768 + 50 = 818.
    const float centre = p * (ContentWidth() - scrollViewSize) - 0.5f * scrollRect->velocity.x * rate;
    float previous = 0, next = 0;
    // Finds the cards on either side: for 818 and a slot of 480 it stops at i = 2 with 480 and
    // 960. Past the last card the loop runs out, toNext turns negative, and the pull below leads
    // back.
    for (std::size_t i = 0; i < worldChoices.size(); ++i) {
        previous = i == 0 ? 0 : slot * static_cast<float>(i - 1);
        next = slot * static_cast<float>(i);
        if (next > centre) break;
    }
    const float toNext = next - centre, toPrevious = centre - previous;
    // The pull grows with the distance, like a spring. In the example toNext is 142 against 338
    // and k is 20, so a frame of 0.02 changes the velocity by -56.8.
    const float k = 5 / rate / rate;
    if (toNext < toPrevious)
        scrollRect->velocity.x -= k * toNext * engine::Time::Delta();
    else
        scrollRect->velocity.x += k * toPrevious * engine::Time::Delta();
}

}  // namespace game

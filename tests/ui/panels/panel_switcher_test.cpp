// Panels slide in and out one request at a time, and the tab row drives them.
#include "ui/panels/panel_switcher.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/ui_fixture.h"
#include "engine/scene/time.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {

/// Records its hooks; a lazy one counts when it was built.
class RecordingPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<RecordingPanel>&) {}
    // Borrowed from the fixture, not owned. Panels points it at its own log; Tabs leaves it null
    // and its panels record nothing.
    std::vector<std::string>* log = nullptr;
    // The base builds the panel first, so the note means that building is over.
    void Instantiate() override {
        APanel::Instantiate();
        Note("Instantiate");
    }
    // The one hook that records its mode, as a number: a test compares the text "BeforeActivation
    // 0", so changing the order of the enum's values would change the log.
    void BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode mode) override {
        Note("BeforeActivation " + std::to_string(static_cast<int>(mode)));
    }
    void AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) override { Note("AfterActivation"); }
    void BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {
        Note("BeforeDeactivation");
    }
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {
        Note("AfterDeactivation");
    }

private:
    // An entry is the node's name, a space and the hook, as in "panel1 AfterActivation". Tests
    // compare these strings whole.
    void Note(const std::string& what) {
        if (log) log->push_back(Owner().name + " " + what);
    }
};
ENGINE_REGISTER(RecordingPanel, APanel);

// Adds no behaviour, only a type of its own under RecordingPanel, so that lookup by class has a
// derived and a base class to tell apart.
class SpecialPanel : public RecordingPanel {
public:
    static void Describe(engine::TypeInfo<SpecialPanel>&) {}
};
ENGINE_REGISTER(SpecialPanel, RecordingPanel);

}  // namespace game

namespace {

using namespace game;

struct Panels : test::UiFixture {
    engine::Ref<PanelSwitcher> switcher;
    std::vector<engine::Ref<RecordingPanel>> panels;
    std::vector<std::string> log;

    // Indices run from 0, so the default lazy of -1 matches no panel. With special set, only the
    // last panel becomes a SpecialPanel.
    explicit Panels(int count, int lazy = -1, bool special = false) {
        auto area = Box(safe, "area", {0, 0}, {600, 800});
        // The area stays off until the panels and the switcher exist; log and lazyInstantiate are
        // thus set before anything is activated, and hooks run at the start are recorded too.
        area->SetActive(false);
        for (int i = 0; i < count; ++i) {
            auto node = engine::MakeBox(area, "panel" + std::to_string(i));
            node->GetComponent<engine::RectTransform>()->Stretch();
            engine::Ref<RecordingPanel> panel;
            if (special && i == count - 1)
                panel = node->AddComponent<SpecialPanel>();
            else
                panel = node->AddComponent<RecordingPanel>();
            panel->log = &log;
            panel->lazyInstantiate = i == lazy;
            panels.push_back(panel);
        }
        switcher = area->AddComponent<PanelSwitcher>();
        area->SetActive(true);
        Step();
    }
    int Active() const { return switcher->ActivePanelIndex(); }
};

TEST(PanelSwitcher, PlaysQueuedRequestsOneAfterAnotherAndRefusesAFourth) {
    Panels ui(4);
    // Three requests are taken while none has finished, and the fourth is refused with false.
    EXPECT_TRUE(ui.switcher->TransitionToPanel(1));
    EXPECT_TRUE(ui.switcher->TransitionToPanel(2));
    EXPECT_TRUE(ui.switcher->TransitionToPanel(3));
    EXPECT_FALSE(ui.switcher->TransitionToPanel(0));
    // Two steps in, the first slide is still running, and the index keeps naming the old panel
    // until it ends.
    ui.Step(2);
    EXPECT_EQ(ui.Active(), 0);
    ui.Step(20);  // 0.3 s for a request without a length of its own
    EXPECT_EQ(ui.Active(), 1);
    // At 60 steps a second a slide of 0.3 s takes 18 steps. After 22 steps the first is over and
    // the second under way; all three need about 54, and 62 have passed by now.
    ui.Step(40);
    EXPECT_EQ(ui.Active(), 3);
    EXPECT_FALSE(ui.switcher->HasActiveTransitions());
    EXPECT_FALSE(ui.panels[0]->Owner().ActiveSelf());
}

TEST(PanelSwitcher, ALoneInstantRequestStartsAtOnceAndOneForTheShownPanelIsDropped) {
    Panels ui(3);
    std::vector<TransitionState> heard;
    auto subscription = ui.switcher->OnTransition.Subscribe(
        [&](const PanelTransitionEvent& event) { heard.push_back(event.State); });
    // The call returns true although the panel is already shown and no event follows, so true
    // means the request was accepted, not that a transition will run.
    EXPECT_TRUE(ui.switcher->TransitionToPanel(0, 0));
    ui.Step();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ui.switcher->HasActiveTransitions());
    // With nothing queued and a length of 0, the start event is sent inside the call itself. The
    // transition still counts as active until the next step completes it.
    EXPECT_TRUE(ui.switcher->TransitionToPanel(2, 0));
    EXPECT_TRUE(ui.switcher->HasActiveTransitions());
    EXPECT_EQ(heard, std::vector<TransitionState>{TransitionState::TransitionStarted});
    ui.Step();
    EXPECT_EQ(ui.Active(), 2);
}

TEST(PanelSwitcher, AFurtherPanelComesInFromTheRight) {
    Panels ui(3);
    // A full second of sliding leaves the panel clearly off its resting place after two steps. The
    // later 70 bring the total to 72, past the 60 the slide needs.
    ui.switcher->TransitionToPanel(2, 1.0f);
    ui.Step(2);
    auto incoming = ui.panels[2]->RectTransform();
    EXPECT_GT(incoming->anchoredPosition.x, 0);
    ui.Step(70);
    EXPECT_EQ(incoming->anchoredPosition, glm::vec2(0, 0));
    // Going back to a lower index reverses the side: the panel enters from the left, at a negative
    // x.
    ui.switcher->TransitionToPanel(0, 1.0f);
    ui.Step(2);
    EXPECT_LT(ui.panels[0]->RectTransform()->anchoredPosition.x, 0);
}

TEST(PanelSwitcher, ALazyPanelIsBuiltJustBeforeItFirstShowsAndHooksGetTheirModes) {
    Panels ui(2, 1);
    EXPECT_EQ(std::count(ui.log.begin(), ui.log.end(), "panel1 Instantiate"), 0);
    // Drops what panel0 logged while the fixture started, so that the next comparison holds the
    // hooks of this switch alone.
    ui.log.clear();
    ui.switcher->TransitionToPanel(1, 0);
    ui.Step();
    // The lazy build comes before any other hook. Then both Before hooks run and both After hooks,
    // with the leaving panel first in each pair.
    const std::vector<std::string> expected{"panel1 Instantiate", "panel0 BeforeDeactivation",
                                            "panel1 BeforeActivation 0", "panel0 AfterDeactivation",
                                            "panel1 AfterActivation"};
    EXPECT_EQ(ui.log, expected);
    ui.log.clear();
    ui.switcher->TransitionToPanel(0, 0);
    ui.Step();
    // Entry 0 belongs to the leaving panel1. It is already built, so no second Instantiate entry
    // may appear and push this one back.
    EXPECT_EQ(ui.log[1], "panel0 BeforeActivation 2");  // returning, no run since the start
}

TEST(PanelSwitcher, EachShownPanelDriftsItsOwnBackdropPatternOnRealTime) {
    Panels ui(2);
    std::vector<engine::Ref<engine::UiImage>> backdrops;
    for (const auto& panel : ui.panels) {
        backdrops.push_back(engine::MakeBox(panel->GetNode(), "backdrop")->AddComponent<engine::UiImage>());
        panel->background = backdrops.back();
        panel->backgroundSpeed = 0.5f;
    }
    // With game time stopped, only real time can move the pattern. The scale is shared by the
    // whole process, so it is put back at the end; the checks between are EXPECTs, which do not
    // leave the test early.
    engine::Time::SetScale(0);
    ui.Step(60);
    // 60 steps are one second, and 1 s at a speed of 0.5 gives 0.5. One step moves the pattern by
    // about 0.008, so the tolerance forgives two steps.
    EXPECT_NEAR(backdrops[0]->pattern.offset.x, 0.5f, 0.02f);
    EXPECT_EQ(backdrops[0]->pattern.offset.x, backdrops[0]->pattern.offset.y);
    // The hidden panel's backdrop rests; a full cycle starts again from nothing.
    EXPECT_EQ(backdrops[1]->pattern.offset, glm::vec2(0));
    // 122 steps in all make about 2.03 s and an offset near 1.017, which wraps to about 0.017.
    ui.Step(62);
    EXPECT_LT(backdrops[0]->pattern.offset.x, 0.05f);
    engine::Time::SetScale(1);
}

TEST(PanelSwitcher, GetPanelByClassMatchesExactlyAndByBase) {
    Panels ui(3, -1, true);
    // Panels 0 and 1 are plain RecordingPanels and panel 2 is the SpecialPanel, so the typed
    // lookup has to pass over two panels of the base class to reach it.
    EXPECT_EQ(ui.switcher->GetPanel<RecordingPanel>(), ui.panels[0]);
    EXPECT_EQ(ui.switcher->GetPanel<SpecialPanel>(), ui.panels[2]);
    // A request for the derived class finds the first panel of its base.
    EXPECT_EQ(ui.switcher->GetPanel(engine::Types::Of<SpecialPanel>()), ui.panels[0]);
}

/// A main menu with three tabs and a fourth panel that no tab reaches.
struct Tabs : test::UiFixture {
    engine::Ref<TabSwitcher> tabs;
    std::vector<engine::Ref<RecordingPanel>> panels;

    Tabs() {
        auto root = Box(safe, "menu", {0, 0}, {600, 1000});
        // As in Panels, the root is activated only when tabs, menu and content are all joined up.
        root->SetActive(false);
        auto content = engine::MakeBox(root, "content");
        content->GetComponent<engine::RectTransform>()->Stretch();
        for (int i = 0; i < 4; ++i) {
            auto node = engine::MakeBox(content, "panel" + std::to_string(i));
            panels.push_back(node->AddComponent<RecordingPanel>());
        }
        auto footer = engine::MakeBox(root, "footer");
        footer->AddComponent<engine::CanvasGroup>();
        auto footerUi = footer->AddComponent<DynamicUI>();
        auto menu = footer->AddComponent<MainMenu>();
        tabs = root->AddComponent<TabSwitcher>();
        // Three buttons for four panels: panel 3 is a child of the content but has no entry in
        // Tabs.
        for (int i = 0; i < 3; ++i) {
            auto button = engine::MakeBox(footer, "tab" + std::to_string(i));
            // The buttons sit at x 100, 300 and 500. Being 200 apart and 180 wide, they leave gaps
            // of 20, so a tap meets just one of them.
            button->GetComponent<engine::RectTransform>()->Place({0, 0}, {100.0f + 200 * i, 50}, {180, 100});
            button->AddComponent<engine::UiImage>();
            auto overlay = engine::MakeBox(button, "overlay")->AddComponent<engine::UiImage>();
            auto text = engine::MakeBox(button, "text");
            auto tab = button->AddComponent<MainMenuButton>();
            tab->targetGraphic = button->GetComponent<engine::UiImage>();
            tab->Overlay = overlay;
            tab->MenuText = text;
            tab->PressedTransform = text->GetComponent<engine::RectTransform>();
            // The button goes into the menu's list and into Tabs in the same order, so index i
            // names the same tab in both and leads to panel i.
            menu->tabs.push_back(tab);
            tabs->Tabs.push_back({panels[static_cast<std::size_t>(i)]->GetNode(), tab});
        }
        tabs->TabContent = content->GetComponent<engine::RectTransform>();
        tabs->TabMenu = menu;
        tabs->dynUI = footerUi;
        root->SetActive(true);
        Step(3);
        // The front end hides the footer until its boot shows it.
        tabs->InstantShow();
        Step();
    }
    int Active() const { return tabs->ActivePanelIndex(); }
};

TEST(TabSwitcher, ATappedTabSlidesItsPanelInAndTheChosenTabIsDropped) {
    Tabs ui;
    EXPECT_EQ(ui.tabs->TabMenu->ActiveTabId(), 0);
    ui.Tap(ui.tabs->Tabs[2].TabButton->GetNode());
    // The highlight has moved by the time Tap returns, while the panel is given 25 steps to slide
    // in.
    EXPECT_EQ(ui.tabs->TabMenu->ActiveTabId(), 2);
    ui.Step(25);
    EXPECT_EQ(ui.Active(), 2);
    ui.Tap(ui.tabs->Tabs[2].TabButton->GetNode());
    EXPECT_FALSE(ui.tabs->IsInTransition());
    // Tab ids end at 2. Index 3 is a valid panel but not a valid tab, so it must throw rather than
    // open that panel.
    EXPECT_THROW(ui.tabs->TabMenu->SwitchTab(3), engine::IndexError);
}

TEST(TabSwitcher, FromAPanelWithoutATabTheHighlightedTabStillOpens) {
    Tabs ui;
    // Asks for the panel by reference, the way to reach one that has no tab. The highlight has
    // nowhere to go and stays on tab 0.
    ui.tabs->TransitionToPanel(ui.panels[3], 0);
    ui.Step(2);
    EXPECT_EQ(ui.Active(), 3);
    EXPECT_EQ(ui.tabs->TabMenu->ActiveTabId(), 0);
    // Tab 0 is still highlighted; asking for its panel must not strand the player.
    ui.tabs->TransitionToPanel(ui.panels[0], 0);
    ui.Step(2);
    EXPECT_EQ(ui.Active(), 0);
}

}  // namespace

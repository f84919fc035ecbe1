// The objective strips of a running stage event, from the HUD's template: their texts, rewards,
// marks and fuses, and how they follow the level's event.
#include "presentation/hud/objective_panel.h"

#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "flow/level/stage_event.h"
#include "player/player_fixture.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/glow.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

/// An objective that is won when its time runs out: survive.
class SurviveObjective : public StageObjective {
public:
    // The panel picks the fuse's colour by this answer: green when running out of time wins, red
    // when it loses.
    bool SuccessOnTimeout() const override { return true; }
};

// Puts the HUD's objective column on a canvas of its own and gives it a stage event to follow. The
// event counts for the panels once a test hands it to the level generator as the active one; until
// then the column stays empty. Objectives are shared pointers, so a test can go on changing one
// that a panel is showing.
class ObjectivePanelTest : public PlayerTest {
protected:
    // Copies just the objectives' branch of the HUD template, without the rest of the display. The
    // canvas is complete before the copy goes under it, and a frame passes before the container is
    // asked whether it has woken.
    void SetUp() override {
        PlayerTest::SetUp();
        auto& scene = app->ActiveScene();
        auto canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        auto hud = engine::Content::LoadTemplate("templates/presentation/hud");
        column = engine::CopyNode(*hud->root->Find("Safe/Objectives"), canvas);
        event = scene.CreateNode("Event")->AddComponent<AStageEvent>();
        Step();
        container = column->GetComponent<ObjectiveStatusContainer>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // container without checking it again.
        ASSERT_TRUE(container && container->IsInternalAwakeDone());
    }
    // Panels are the column's children in order, so a panel's index is also the index of its
    // objective in the event.
    engine::Ref<engine::Node> Panel(int index) const {
        return column->Child(static_cast<std::size_t>(index));
    }
    std::string Text(int index, const std::string& path) const {
        return Panel(index)->Find(path)->GetComponent<engine::UiText>()->text;
    }
    // Returns the same pointer it stores, so the caller can set the message or the state while the
    // event holds the objective.
    std::shared_ptr<StageObjective> Add(std::shared_ptr<StageObjective> objective) {
        event->Objectives.push_back(objective);
        return objective;
    }

    engine::Ref<engine::Node> column;
    engine::Ref<AStageEvent> event;
    engine::Ref<ObjectiveStatusContainer> container;
};

TEST_F(ObjectivePanelTest, EachObjectiveShowsItsCountAndRewardTheWayItIsWorded) {
    struct Case {
        std::string message;
        int quantity, quantityMax;
        std::optional<GiftItem> reward;
        std::string text, rewardText;
    };
    // A maximum of 0 leaves the brackets out, while a count of 0 of 5 is still written. The
    // reward's number follows its kind: one item shows its picture alone, several show x3, and a
    // currency shows the bare amount.
    const std::vector<Case> cases = {
        {"Survive", 0, 0, std::nullopt, "Survive", ""},
        {"Kill the zombies", 3, 10, GiftItem(GiftItem::Type::Item, "medkit", 1), "Kill the zombies [3/10]",
         ""},
        {"Collect the skulls", 0, 5, GiftItem(GiftItem::Type::Currency, "dukat", 20),
         "Collect the skulls [0/5]", "20"},
        {"Smash the crates", 1, 2, GiftItem(GiftItem::Type::Item, "medkit", 3), "Smash the crates [1/2]",
         "x3"},
    };
    for (const Case& entry : cases) {
        auto objective = std::make_shared<StageObjective>();
        objective->Message = entry.message;
        objective->Quantity = entry.quantity;
        objective->QuantityMax = entry.quantityMax;
        objective->Reward = entry.reward;
        auto panel = Panel(0)->GetComponent<ObjectivePanel>();
        // Bind writes everything at once: no frame runs before the checks. The same panel takes
        // one case after another, so each call must replace what the last one left.
        panel->Bind(objective);
        EXPECT_EQ(Text(0, "text"), entry.text);
        const auto quantity = Panel(0)->Find("reward/quantity")->GetComponent<engine::UiText>();
        EXPECT_EQ(Panel(0)->Find("reward")->GetComponent<engine::UiImage>()->Enabled(),
                  entry.reward.has_value())
            << entry.message;
        // Without an amount to tell, the label is switched off, and its text does not matter.
        EXPECT_EQ(quantity->Enabled(), !entry.rewardText.empty()) << entry.message;
        if (!entry.rewardText.empty()) EXPECT_EQ(quantity->text, entry.rewardText);
    }
}

TEST_F(ObjectivePanelTest, AFailedTimedObjectiveBlackensItsRewardAndPutsOutItsFuse) {
    auto objective = Add(std::make_shared<StageObjective>());
    objective->Message = "Hold the barn";
    objective->Reward = GiftItem(GiftItem::Type::Currency, "dukat", 20);
    objective->TotalTime = 20;
    objective->TimeRemaining = 12.34f;
    // From here on the container finds the event through the generator and binds its objectives by
    // itself.
    generator->ActiveStageEvent = event;
    Step(2);
    auto panel = Panel(0);
    ASSERT_TRUE(panel->GetComponent<DynamicUI>()->IsShowingOrShown());
    EXPECT_EQ(Text(0, "fuse/time"), "12.3s");
    // The burnt part runs from the left: 12.34 of 20 s left puts the edge at 1 - 0.617 = 0.383.
    // The tolerance also shows that the time left does not run down here, as one frame less would
    // move the edge by 0.0008.
    EXPECT_NEAR(panel->Find("fuse/burning")->GetComponent<engine::RectTransform>()->anchorMin.x,
                1 - 12.34f / 20, 1e-5f);
    EXPECT_EQ(panel->Find("fuse")->GetComponent<engine::UiImage>()->color,
              glm::vec4(0xef, 0x4b, 0x4b, 0xff) / 255.0f)
        << "losing on time-out: a red fuse";
    // The same strip without a fuse is 56 high, as the next test checks.
    EXPECT_NEAR(panel->GetComponent<engine::RectTransform>()->Size().y, 92, 0.5f) << "room for the fuse";
    EXPECT_TRUE(panel->Find("fuse/burning/flare")->ActiveSelf());
    EXPECT_TRUE(panel->Find("reward")->GetComponent<Wiggle>()->Enabled()) << "the reward pulses";

    // Nothing is told of the change; the panel has to notice the new state while the frames run.
    objective->CurrentState = StageObjective::State::Fail;
    Step(30);
    // Black but opaque: the reward stays readable as a silhouette.
    EXPECT_EQ(panel->Find("reward")->GetComponent<engine::UiImage>()->color, glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(panel->Find("fuse/burning/flare")->ActiveSelf());
    EXPECT_TRUE(panel->Find("fail")->GetComponent<DynamicUI>()->IsShowingOrShown());
    EXPECT_FALSE(panel->Find("success")->GetComponent<DynamicUI>()->IsShowingOrShown());

    auto survive = std::make_shared<SurviveObjective>();
    survive->Message = "Survive";
    survive->TotalTime = 30;
    survive->TimeRemaining = 30;
    // Bound to the panel that has just shown a failure, so the fuse's colour must come from the
    // new objective and not from the old one.
    panel->GetComponent<ObjectivePanel>()->Bind(survive);
    EXPECT_EQ(panel->Find("fuse")->GetComponent<engine::UiImage>()->color,
              glm::vec4(0x5c, 0xc8, 0x4b, 0xff) / 255.0f);
}

TEST_F(ObjectivePanelTest, ThePanelsFollowTheLevelsRunningEvent) {
    EXPECT_FALSE(Panel(0)->ActiveSelf()) << "no event: hidden";
    // These objectives have no time limit, so their strips stay at the low height without a fuse.
    Add(std::make_shared<StageObjective>())->Message = "Kill the zombies";
    Add(std::make_shared<StageObjective>())->Message = "Find the key";
    generator->ActiveStageEvent = event;
    Step(30);
    EXPECT_TRUE(Panel(0)->GetComponent<DynamicUI>()->IsShown());
    EXPECT_TRUE(Panel(1)->GetComponent<DynamicUI>()->IsShown());
    // Two objectives fill two panels; the next one stays switched off.
    EXPECT_FALSE(Panel(2)->ActiveSelf());
    EXPECT_EQ(Text(1, "text"), "Find the key");
    EXPECT_NEAR(Panel(0)->GetComponent<engine::RectTransform>()->Size().y, 56, 0.5f);

    event->Objectives[0]->Message = "Kill the brutes";
    Step();
    EXPECT_EQ(Text(0, "text"), "Kill the brutes") << "a changed message is written again";

    generator->ActiveStageEvent = {};
    // The strips need some frames to hide before their nodes are switched off.
    Step(30);
    EXPECT_FALSE(Panel(0)->ActiveSelf());
    EXPECT_FALSE(Panel(1)->ActiveSelf());
}

}  // namespace
}  // namespace game::player_test

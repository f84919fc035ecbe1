// The in-run tutorials: found by their names, started from the stage script in its order, and
// their common rules (the rerun skip, the hold of the stage clear, the analytics steps).
#include "frontend/onboarding/ingame_tutorials.h"

#include "enemies/crowd_fixture.h"
#include "presentation/hud_fixture.h"
#include "support/log_guard.h"

#include "actors/abilities/cone_attacks.h"
#include "actors/abilities/dashes.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/widgets.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/tutorial_library.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"
#include "services/analytics.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::AnalyticsManager;
using game::IngameTutorials;

class IngameTutorialsTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        AnalyticsManager::SetFolder({});
        AnalyticsManager::SetConsent(true);
        AnalyticsManager::Clear();
    }

    /// The steps reported so far, in order.
    static std::vector<std::string> Steps() {
        std::vector<std::string> steps;
        for (const auto& report : AnalyticsManager::RecentReports())
            if (report.value("event", "") == "InGameTutorial")
                steps.push_back(report["step"].get<std::string>());
        return steps;
    }

    engine::RoutineHandle Start(const std::string& name) {
        auto routine = IngameTutorials::GetByName(*manager, name);
        EXPECT_TRUE(routine) << name;
        return routine ? manager->StartRoutine(std::move(*routine)) : engine::RoutineHandle();
    }

    std::vector<std::string> infos;
    engine::Log::Listening listening =
        engine::Log::Listen([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Info) infos.emplace_back(line);
        });
};

TEST_F(IngameTutorialsTest, EveryNameOfTheTableGivesARoutineAndNoOtherNameDoes) {
    for (const char* name :
         {"intro", "move", "weapon_intro", "weapon", "ability", "powerups", "medkit", "legendary",
          "chest-open", "generic-chest-open", "items", "perk-shop", "perk-or-heal-shop", "home-base"})
        EXPECT_TRUE(IngameTutorials::GetByName(*manager, name)) << name;
    for (const char* name : {"", "Intro", "intro ", "powerup", "tutorial", "PowerupTutorial"})
        EXPECT_FALSE(IngameTutorials::GetByName(*manager, name)) << "'" << name << "'";
}

TEST_F(IngameTutorialsTest, TheStageScriptsTutorialsStartInOrderAndAnUnknownNameIsReported) {
    Run();
    auto generator = app->ActiveScene().CreateNode("Generator")->AddComponent<game::RoomGenerator>();
    manager->SetWellKnown("RoomGenerator", generator);
    generator->SetStageScriptValue("tutorials", {"generic-chest-open", "nothing-such", "perk-shop"});
    engine::Log::SetThreshold(engine::LogLevel::Info);
    {
        test::ExpectLoggedError error("Tutorial 'nothing-such' doesn't exist!");
        game::StartStageTutorials(*manager);
    }
    engine::Log::SetThreshold(engine::LogLevel::Warning);
    std::vector<std::string> started;
    for (const auto& line : infos)
        if (line.starts_with("Tutorial '")) started.push_back(line);
    EXPECT_EQ(started, (std::vector<std::string>{"Tutorial 'generic-chest-open' starting",
                                                 "Tutorial 'perk-shop' starting"}));
    // The chest hint holds the clear from its first step.
    EXPECT_TRUE(manager->regularStageClearBlocked);
}

TEST_F(IngameTutorialsTest, TheRoutinesThatSkipReplaysEndAtOnceOnARerun) {
    Run().IsRerun = true;
    for (const char* name : {"intro", "weapon_intro", "chest-open", "generic-chest-open", "items",
                             "perk-shop", "perk-or-heal-shop"}) {
        auto handle = Start(name);
        Step();
        EXPECT_FALSE(handle.IsRunning()) << name;
    }
    EXPECT_FALSE(manager->regularStageClearBlocked);
    // The lessons of the later stages run on replays too.
    auto move = Start("move");
    Step();
    EXPECT_TRUE(move.IsRunning());
}

TEST_F(IngameTutorialsTest, MoveShowsTheJoystickAndClearsTheStageWithoutHoldingIt) {
    Run(/*world*/ "realistic-warped", 1);
    auto handle = Start("move");
    EXPECT_FALSE(manager->regularStageClearBlocked);
    Step(28);  // 0.1 s, then 0.4 s after the pre-start: not yet
    EXPECT_TRUE(Steps().empty());
    Step(6);
    EXPECT_EQ(Steps(), std::vector<std::string>{"joystick"});
    const auto reports = AnalyticsManager::RecentReports();
    EXPECT_EQ(reports.back()["stage"], 1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(manager->regularStageClearBlocked);
}

// A relaunched game resumes its run on the pre-start panel, which is not yet up as the lessons
// start: their first step waits for it to come and go.
TEST_F(IngameTutorialsTest, ALessonWaitsForTheResumedRunsPreStartPanelThatIsStillToCome) {
    Run(/*world*/ "realistic-warped", 1);
    game::GameManager::SetSession(session, true);
    auto handle = Start("move");
    Step(60);
    EXPECT_TRUE(Steps().empty());
    game::GameManager::ClearPreStartNeeded();
    Step(30);
    EXPECT_EQ(Steps(), std::vector<std::string>{"joystick"});
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace

namespace {

// The weapon lesson ends on a weapon in hand other than the character's own, so its crate must
// offer one he lacks, whichever character plays it.
TEST_F(IngameTutorialsTest, TheWeaponLessonsCrateOffersEveryCharacterAWeaponHeLacks) {
    EXPECT_EQ(game::LessonWeaponFor({"shotgun", "smg"}, "pistol", "smg"), "shotgun");
    EXPECT_EQ(game::LessonWeaponFor({"shotgun", "smg"}, "shotgun", "pistol"), "smg");
    EXPECT_EQ(game::LessonWeaponFor({"shotgun", "smg"}, "smg", "shotgun"), "");
    EXPECT_TRUE(game::LessonWeapons(game::Json::object()).empty());
    // The introduction's own list.
    const auto script = engine::Content::ParseJson(engine::ReadContentText("stages/realistic_intro.json"),
                                                   "stages/realistic_intro.json");
    const std::vector<std::string> lessonWeapons = game::LessonWeapons(script["1"]);
    ASSERT_FALSE(lessonWeapons.empty());
    auto& data = game::DataManager::Instance();
    for (const char* tag : {"player_martin", "survivor", "ranger", "medic", "brute", "blade", "lisanga",
                            "tinker", "rook", "mason"}) {
        auto character = data.Characters().Get(tag);
        ASSERT_TRUE(character) << tag;
        const std::string offered =
            game::LessonWeaponFor(lessonWeapons, character->defaultWeapon, character->defaultSecondWeapon);
        EXPECT_NE(offered, character->defaultWeapon) << tag;
        EXPECT_NE(offered, character->defaultSecondWeapon) << tag;
        EXPECT_TRUE(data.Equipment().GetWeaponForTag(offered)) << tag << " " << offered;
    }
}

TEST_F(IngameTutorialsTest, TheLegendaryCrateDrawsOnlyLegendaryWeapons) {
    const auto weapons = game::LegendaryLessonWeapons();
    ASSERT_FALSE(weapons.empty());
    for (const auto& weapon : weapons) {
        EXPECT_EQ(weapon->targetSlot, game::EquipmentSlotType::MainWeapon) << weapon->uniqueTag;
        EXPECT_EQ(weapon->rarity, game::GeneralRarity::Legendary) << weapon->uniqueTag;
    }
    // Legendary pieces of other slots exist: a draw among every legendary item could give the
    // crate something it cannot offer.
    const auto& legendary =
        game::DataManager::Instance().Equipment().GetItemsFor(game::GeneralRarity::Legendary);
    EXPECT_GT(legendary.Count(), static_cast<int32_t>(weapons.size()));
}

// The family plot holds the character still only when his ability can put the dead down.
TEST_F(IngameTutorialsTest, OnlyThePlainDashCannotHurt) {
    game::Dash dash;
    game::OffensiveDash charge;
    game::DecoyDash decoy;
    game::Kick kick;
    EXPECT_FALSE(game::AbilityCanHurt(nullptr));
    EXPECT_FALSE(game::AbilityCanHurt(&dash));
    EXPECT_TRUE(game::AbilityCanHurt(&decoy));
    EXPECT_TRUE(game::AbilityCanHurt(&charge));
    EXPECT_TRUE(game::AbilityCanHurt(&kick));
}

}  // namespace

namespace {

// The health bar's and the reload's steps: a tip, then 0.15 s later the cut-out, which any tap
// ends. However the player's tap falls on that order of events, it ends the step.
class HudTipThenCutoutTest : public IngameTutorialsTest {
protected:
    void SetUp() override {
        IngameTutorialsTest::SetUp();
        Run();
        Copy("ui/tooltips");
        Copy("ui/tutorial_cutout");
        auto canvas = engine::MakeScreenCanvas(app->ActiveScene(), "hud");
        bar = app->ActiveScene().CreateNode("bar");
        bar->SetParent(canvas->Find("safe"), false);
        bar->AddComponent<engine::RectTransform>()->Place({0.5f, 0.4f}, {0, 0}, {160, 24});
        Step(2);
        ASSERT_NE(game::TutorialCutout::Instance(), nullptr);
    }
    engine::RoutineHandle Start() {
        game::CutoutStep step;
        step.mode = game::CutoutMode::AnywhereIsInside;
        step.heightExpand = 10;
        return manager->StartRoutine(game::IngameTutorials::HudTipThenCutout(
            *manager, bar->GetComponent<engine::RectTransform>(), "TUT_STAGE5_HEALTH", step));
    }
    engine::Ref<game::CustomTooltip> Tip() {
        return game::TooltipManager::Instance().GetTooltip("IngameTooltip");
    }
    glm::vec2 TipCenter() {
        engine::RebuildLayout();
        return Tip()->Owner().GetComponent<engine::RectTransform>()->WorldCenter();
    }
    bool CutoutShows() { return !game::TutorialCutout::Instance()->myFader->IsHidden(); }
    void Press(glm::vec2 at) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, at);
        Step();
    }
    void Lift(glm::vec2 at) {
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, at);
        Step();
    }
    engine::Ref<engine::Node> bar;
};

TEST_F(HudTipThenCutoutTest, ATapOnTheTipOnceTheCutoutIsUpEndsTheStepAndTheTipGoesWithIt) {
    auto handle = Start();
    Step(18);  // 0.3 s: the cut-out, up since 0.15 s, still fades in
    ASSERT_TRUE(CutoutShows());
    ASSERT_TRUE(Tip()->UI->IsVisible());
    // The tip stands over the shade, where a player reads it and taps it.
    const glm::vec2 at = TipCenter();
    Press(at);
    Lift(at);
    Step(30);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(CutoutShows());
    EXPECT_TRUE(Tip()->UI->IsHidden());
}

TEST_F(HudTipThenCutoutTest, ATapWhileTheTipShowsAloneEndsTheStepWhereverItLifts) {
    const struct {
        const char* when;
        int pressAt, liftAt;  // frames after the start
        bool cutoutShown;
    } cases[] = {{"pressed and lifted before the cut-out", 2, 4, false},
                 {"pressed before the cut-out, lifted under it", 3, 20, true}};
    for (const auto& [when, pressAt, liftAt, cutoutShown] : cases) {
        auto handle = Start();
        bool shown = false;
        const glm::vec2 at(20, 20);
        for (int frame = 1; frame <= 40; ++frame) {
            if (frame == pressAt)
                engine::Input::FeedPointer(0, engine::PointerPhase::Down, at);
            else if (frame == liftAt)
                engine::Input::FeedPointer(0, engine::PointerPhase::Up, at);
            Step();
            shown = shown || CutoutShows();
            if (frame == liftAt - 1) EXPECT_TRUE(handle.IsRunning()) << when;
        }
        EXPECT_FALSE(handle.IsRunning()) << when;
        EXPECT_EQ(shown, cutoutShown) << when;
        EXPECT_FALSE(game::TutorialCutout::Instance()->StepPending()) << when;
        Step(30);
        EXPECT_TRUE(Tip()->UI->IsHidden()) << when;
    }
}

// The bubbles over the game share one panel: a speaker's words may take it over while a lesson's
// tip waits, and once they are gone the tip is back; tapped away, it stays away.
TEST_F(HudTipThenCutoutTest, ALessonsTipComesBackAfterASpeakersWordsAndStaysAwayOnceTappedAway) {
    const auto on = bar->GetComponent<engine::RectTransform>();
    auto tip = game::ShowLessonTip(*manager, on, "TUT_STAGE2_SWITCH", true, false);
    Step(30);
    const std::string lesson = Tip()->mainText->text;
    ASSERT_TRUE(Tip()->UI->IsVisible());
    game::TooltipManager::ShowIngameTooltip(*on, "Over here, quick!", game::PointyPanel::Orientation::Top,
                                            false, false);
    Step(30);
    EXPECT_EQ(Tip()->mainText->text, "Over here, quick!");
    Tip()->Hide();
    Step(30);
    EXPECT_TRUE(Tip()->UI->IsVisible());
    EXPECT_EQ(Tip()->mainText->text, lesson);
    Press({20, 20});
    Lift({20, 20});
    Step(120);
    EXPECT_TRUE(Tip()->UI->IsHidden());
    game::HideLessonTip(tip);
}

// The family plot's first tip: the ability may go off the moment it shows (a finger already on the
// stick lifts), and the tip still stays 2.5 s to be read before the lesson puts it away.
TEST_F(HudTipThenCutoutTest, TheFamilyPlotsFirstTipStaysAtLeastTwoAndAHalfSeconds) {
    auto handle = manager->StartRoutine(game::IngameTutorials::FirstAbilityTip(
        *manager, bar->GetComponent<engine::RectTransform>(), [] { return true; }));
    Step(2);
    auto ability = game::TooltipManager::Instance().GetTooltip("AbilityTooltip");
    ASSERT_TRUE(ability);
    const double shown = engine::Time::UnscaledNow();
    while (engine::Time::UnscaledNow() - shown < 2.45) {
        Step();
        ASSERT_TRUE(ability->UI->IsVisible()) << engine::Time::UnscaledNow() - shown;
    }
    Step(30);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(ability->UI->IsVisible());
}

// A finger that walked the stick as the tip came is no answer: its lift leaves the step waiting
// (the player has not seen it yet), and the next tap ends it.
TEST_F(HudTipThenCutoutTest, TheLiftOfAFingerDownBeforeTheTipLeavesTheStepToTheNextTap) {
    const glm::vec2 at(20, 20);
    Press(at);
    auto handle = Start();
    Step(18);
    Lift(at);
    Step(10);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_TRUE(CutoutShows());
    Press(at);
    Lift(at);
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace

namespace {

// The item lesson hands its item to a living zombie only: the dead, and others of the team, are
// passed over, and with none alive there is nobody to hand it to (the lesson looks again a frame
// later).
class ItemLessonCarrierTest : public test::CrowdTest {};

TEST_F(ItemLessonCarrierTest, OnlyALivingZombieCarriesTheItem) {
    const glm::vec3 at = CenterOf(*Path()[1]);
    auto dead = Zombie(at);
    auto body = Spawn<test::CrowdDummy>(at + glm::vec3(1, 0, 0), game::Team::Bad);
    Step();
    dead->NeutralKill();
    Step();
    using List = std::vector<engine::Ref<game::Actor>>;
    EXPECT_FALSE(game::ItemLessonCarrier(List{}));
    EXPECT_FALSE(game::ItemLessonCarrier(
        List{engine::Ref<game::Actor>(dead.Get()), engine::Ref<game::Actor>(body.Get())}));
    auto living = Zombie(at + glm::vec3(0, 0, 1));
    Step();
    for (int draw = 0; draw < 10; ++draw)
        EXPECT_EQ(game::ItemLessonCarrier(List{engine::Ref<game::Actor>(dead.Get()),
                                               engine::Ref<game::Actor>(body.Get()),
                                               engine::Ref<game::Actor>(living.Get())})
                      .Get(),
                  living.Get());
}

}  // namespace

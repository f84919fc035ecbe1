// The home base's hens, from their template: each pecks about and struts within its yard, with its
// model's walk flag set while it walks, and nothing takes it for a target: not a zombie beside it,
// and not its own mind, though one of the living stands next to it.
#include "enemies/zombie_ai.h"
#include "enemies/zombie_kinds.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "crowd_fixture.h"

namespace game {
namespace {

class AnimalTest : public test::CrowdTest {
protected:
    engine::Ref<AnimalController> Hen(glm::vec3 at) {
        app->HoldCreation();
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/chicken"));
        node->SetWorldPosition(at);
        app->ReleaseCreation();
        auto hen = node->GetComponent<AnimalController>();
        if (hen) bodies.emplace_back(hen.Get());
        return hen;
    }
};

TEST_F(AnimalTest, AHenWandersAboutHerYardWithoutLeavingItAndStrutsWithHerWalkFlagSet) {
    LevelTile& yard = *Path()[1];
    auto hen = Hen(yard.Center + glm::vec3(2.5f, 0, -2.5f));
    ASSERT_TRUE(hen);
    auto animator = hen->Owner().Find("Model")->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    const float reach = 0.5f * yard.Size - AnimalController::YardMargin;
    // The goal is reached within a step or so of the body's own size.
    const float slack = 0.6f;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    int walkingFrames = 0, restingFrames = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Step();
        const glm::vec3 at = hen->GroundPosition() - yard.Center;
        ASSERT_LE(std::abs(at.x), reach + slack) << "frame " << frame;
        ASSERT_LE(std::abs(at.z), reach + slack) << "frame " << frame;
        minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
        minZ = std::min(minZ, at.z), maxZ = std::max(maxZ, at.z);
        const bool walking = animator->GetBool(AnimalController::WalkParameter);
        EXPECT_EQ(walking, AIMoveStateUtil::IsMoving(hen->AI()->State)) << "frame " << frame;
        (walking ? walkingFrames : restingFrames)++;
    }
    EXPECT_GT(walkingFrames, 60) << "she never struts";
    EXPECT_GT(restingFrames, 60) << "she never stops to peck";
    EXPECT_GT(std::max(maxX - minX, maxZ - minZ), 2.0f) << "she keeps to one spot";
}

TEST_F(AnimalTest, NoZombieAndNoMindOfHerOwnTakesAHenForATargetThoughTheLivingStandBeside) {
    LevelTile& yard = *Path()[1];
    auto hen = Hen(yard.Center);
    ASSERT_TRUE(hen);
    auto living = Spawn<test::CrowdDummy>(yard.Center + glm::vec3(1.5f, 0, 0), Team::Good);
    auto zombie = Zombie(yard.Center + glm::vec3(-1.5f, 0, 0));
    Run(5);
    EXPECT_EQ(hen->team, Team::Neutral);
    EXPECT_FALSE(hen->IsTargetable());
    EXPECT_FALSE(hen->HasTarget()) << "she goes after the living";
    ASSERT_TRUE(zombie->HasTarget()) << "the zombie sees no one at all";
    EXPECT_EQ(zombie->CurrentTarget.Get(), living.Get());
    EXPECT_EQ(zombie->AI()->TargetSearch(static_cast<int32_t>(Team::Neutral), 10), nullptr);
    EXPECT_TRUE(hen->Alive());
}

TEST_F(AnimalTest, HensWanderingAboutDrawNothingOfTheGamesRandom) {
    // The same stage twice, with and without hens that have woken (as every body does, drawing a
    // little): from then on the game's random runs alike, so that what a seed fixes later on (a
    // talent, a chest) does not hang on where the hens walked.
    auto drawsOf = [&](bool hens) {
        std::vector<engine::Ref<AnimalController>> yard;
        if (hens)
            for (int i = 0; i < 3; ++i)
                yard.push_back(Hen(Path()[1]->Center + glm::vec3(i - 1.0f, 0, 0)));
        Step();
        app->GetRandom().Seed(77);
        Run(10);
        const auto state = app->GetRandom().GetState();
        for (auto& hen : yard)
            engine::Destroy(engine::Ref<engine::Node>(&hen->Owner()));
        Run(0.1f);
        return state;
    };
    const auto without = drawsOf(false);
    EXPECT_EQ(drawsOf(true), without);
}

}  // namespace
}  // namespace game

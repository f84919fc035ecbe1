// Every kind of zombie, made from its template into a running stage, is killed and must fall.
#include "enemies/zombie_controller.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"

#include "crowd_fixture.h"

namespace game {
namespace {

class ZombieKindDeath : public test::CrowdTest {};

TEST_F(ZombieKindDeath, EveryKindMadeIntoARunningStageFallsWhenKilled) {
    for (const char* kind : {"zombie_walker", "zombie_brute", "zombie_runner", "zombie_spitter"}) {
        SCOPED_TRACE(kind);
        auto original = engine::Content::LoadTemplate(std::string("templates/actors/") + kind);
        app->HoldCreation();
        auto node = engine::Instantiate(*original);
        node->SetWorldPosition(CenterOf(*Path()[2]));
        app->ReleaseCreation();
        auto zombie = node->GetComponent<ZombieController>();
        ASSERT_TRUE(zombie);
        bodies.emplace_back(zombie.Get());
        Run(0.5f);
        ASSERT_TRUE(zombie->Alive());
        zombie->NeutralKill();
        auto animator = zombie->Animator();
        ASSERT_TRUE(animator);
        Run(0.5f);
        if (!zombie) continue;  // a spitter bursts
        EXPECT_TRUE(animator->GetBool("Dead"));
        EXPECT_EQ(animator->CurrentState(0).name, "Dead");
    }
}

}  // namespace
}  // namespace game

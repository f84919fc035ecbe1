// A frozen body that dies shatters and a burning one falls to cinders: each throws its burst from
// the level's pool at its feet, along the killing blow when the blow had a horizontal direction.
#include "actors/core/actor.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/feedback/pooled_particle_effect.h"

#include "enemies/crowd_fixture.h"

#include <nlohmann/json.hpp>

namespace test {
namespace {

// Gives the level's manager four pools of its own, one for each pairing of ice or fire with a
// plain or directional burst. The test can then tell from the pool that became active which burst
// was chosen.
class ActorDeparture : public CrowdTest {
protected:
    void SetUp() override {
        // Must come first, because the base sets up what the pools are created in and assigned to.
        CrowdTest::SetUp();
        manager->IceShatterEffect = Pool("ice");
        manager->DirectionalIceShatterEffect = Pool("ice-along");
        manager->FireCinderEffect = Pool("cinders");
        manager->DirectionalCinderEffect = Pool("cinders-along");
    }

    /// A pool of a burst of a few sparks.
    engine::Ref<game::ParticleEffectPool> Pool(const std::string& name) {
        auto burst = engine::Content::ReadTemplate(
            nlohmann::ordered_json::parse(R"({"PooledParticleEffect": {"systems": ["Sparks"]},
                                              "children": {"Sparks": {"ParticleSystem": {"burst": 5}}}})"),
            "tests/" + name);
        // The pool refers to a component inside the template, so the template is kept for the
        // whole test.
        templates.push_back(burst);
        // Holds back the awakening of the new pool until its template and prewarm count are set; a
        // pool that awoke earlier would find neither.
        app->HoldCreation();
        auto pool = app->ActiveScene().CreateNode(name)->AddComponent<game::ParticleEffectPool>();
        pool->templateComponent = burst->root->GetComponent<game::PooledParticleEffect>();
        pool->prewarmCount = 2;
        app->ReleaseCreation();
        return pool;
    }

    engine::Ref<CrowdDummy> Body() {
        return Spawn<CrowdDummy>(CenterOf(*Path()[2]), game::Team::Bad,
                                 [](CrowdDummy& body) { body.sizeClass = game::ActorSize::Medium; });
    }

    /// A blow from below or from the side that pushes.
    static void Hit(game::Actor& body, int32_t points, game::DamageType type, glm::vec3 direction) {
        body.Damage(body.TargetingCenter, direction, nullptr, &body, game::Team::Good, points, false, type,
                    game::DamageSource::Projectile, game::DamageOrigin::WeaponDirect, "test-gun", 1);
    }

    std::vector<std::shared_ptr<engine::Template>> templates;
};

// The state of the body picks between ice and cinders, and the direction of the killing blow picks
// between the plain and the directional pool. Straight up has no horizontal part and so gives the
// plain burst.
TEST_F(ActorDeparture, AFrozenBodyShattersAndABurningOneFallsToCindersAlongTheBlow) {
    const struct {
        const char* what;
        game::DamageType first;  ///< freezes or sets on fire
        glm::vec3 direction;
        const char* pool;
    } cases[] = {
        {"frozen, struck from below", game::DamageType::Ice, {0, 1, 0}, "ice"},
        {"frozen, struck from the side", game::DamageType::Ice, {1, 0, 0}, "ice-along"},
        {"burning, struck from below", game::DamageType::Fire, {0, 1, 0}, "cinders"},
        {"burning, struck from the side", game::DamageType::Fire, {1, 0, 0}, "cinders-along"},
    };
    // All four are checked in each case, so a burst thrown from a second pool by mistake is
    // noticed as well.
    const engine::Ref<game::ParticleEffectPool> pools[] = {
        manager->IceShatterEffect, manager->DirectionalIceShatterEffect, manager->FireCinderEffect,
        manager->DirectionalCinderEffect};
    for (const auto& [what, first, direction, pool] : cases) {
        SCOPED_TRACE(what);
        auto body = Body();
        // The first blow comes from below in all cases. A directional burst can therefore only
        // stem from the second one.
        Hit(*body, 40, first, {0, 1, 0});
        ASSERT_TRUE(first == game::DamageType::Ice ? body->IsFrozen() : body->IsOnFire());
        // Has to be read now, since the body no longer exists when the burst is measured.
        const glm::vec3 feet = body->GroundPosition();
        // Piercing rather than ice or fire, so the burst must follow from the state the body is in
        // and not from the type of the killing blow.
        Hit(*body, 1000, game::DamageType::Piercing, direction);
        Step();
        EXPECT_FALSE(body);  // the body is gone with the burst
        for (const auto& each : pools) {
            // Pool creates each pool on a node of the name it was given, which is what the table
            // refers to.
            const bool thrown = each->Owner().name == pool;
            ASSERT_EQ(each->GetActiveCount(), thrown ? 1 : 0) << each->Owner().name;
            if (!thrown) continue;
            const engine::Node& burst = each->GetFirstActive()->Owner();
            EXPECT_NEAR(glm::distance(burst.WorldPosition(), feet), 0, 1e-3f);
            // The burst is scaled to the size class of the body, which Body sets to Medium.
            EXPECT_FLOAT_EQ(burst.LocalScale().x, game::ActorSizeUtils::HeightScale(game::ActorSize::Medium));
            if (direction.x > 0) EXPECT_NEAR(burst.Forward().x, 1, 1e-4f);  // turned along the blow
            // Gives the burst back, as the next case expects a count of 0 from this pool.
            each->GetFirstActive()->PoolStop();
        }
    }
}

}  // namespace
}  // namespace test

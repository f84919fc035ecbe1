// Pooled effect copies and the emitters of small particles.
#include "flow/feedback/pooled_particle_effect.h"
#include "presentation/effects/ground_effects.h"

#include "account/storage/user_data.h"
#include "core/game_statics.h"
#include "engine/content/content.h"
#include "engine/graphics/particles.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Ref;
// Checks how effect copies are pooled, followed and taken back, and how many particles the
// emitters throw. The container tests share one small template kept in memory and step frames,
// since a copy's life is counted in game time. The emitter tests call an effect and read the
// particle counts straight away, without stepping. Where the count is random they check a range
// and clear the system before each call.
constexpr double kFrame = 1.0 / 60;

struct EffectStage {
    engine::Application app;
    Ref<EffectsContainer> container;
    // The name is also the pool's key, and the lifetime of 3 s is what the timing tests count
    // against. The particle system is given an explicit empty object because bare braces would
    // make a JSON null.
    std::shared_ptr<engine::Template> impact =
        engine::Content::ReadTemplate({{"name", "impact"},
                                       {"PooledParticleEffect", {{"systems", {"."}}, {"lifetime", 3}}},
                                       {"ParticleSystem", nlohmann::ordered_json::object()}},
                                      "test/impact");
    EffectStage() {
        auto node = app.ActiveScene().CreateNode("VFX");
        container = node->AddComponent<EffectsContainer>();
    }
    void Run(double seconds) {
        for (double run = 0; run < seconds - 1e-9; run += kFrame)
            app.Step(kFrame);
    }
};

TEST(EffectsContainer, MakesEightCopiesOnFirstUseAndTakesThemBackAfterTheirLife) {
    EffectStage stage;
    auto effect = stage.container->Spawn(stage.impact, {1, 0, 2}, false);
    ASSERT_TRUE(effect);
    const auto pool = stage.container->GetPool("impact");
    ASSERT_TRUE(pool);
    // One spawn fills the whole pool, and the copy that is out still counts towards the 8.
    EXPECT_EQ(pool->Count(), 8);
    EXPECT_EQ(effect->Owner().WorldPosition(), glm::vec3(1, 0, 2));
    engine::Time::SetScale(0);
    // Five paused seconds exceed the 3 s lifetime, yet the copy stays out. After that 2.9 s of
    // game time keep it and 3.1 s end it, which also switches its node off.
    stage.Run(5);
    EXPECT_TRUE(effect->Active()) << "a paused game keeps the effect out";
    engine::Time::SetScale(1);
    stage.Run(2.9);
    EXPECT_TRUE(effect->Active());
    stage.Run(0.2);
    EXPECT_FALSE(effect->Active());
    EXPECT_FALSE(effect->Owner().ActiveSelf());
}

TEST(EffectsContainer, AnEffectStaysWhereItsRootWasOnceTheRootIsGone) {
    EffectStage stage;
    auto zombie = stage.app.ActiveScene().CreateNode("zombie");
    zombie->SetWorldPosition({2, 0, 0});
    auto effect = stage.container->SpawnAt(stage.impact, zombie, {0, 1, 0}, false);
    zombie->SetWorldPosition({4, 0, 0});
    // The copy takes up its root's position during a step, so this frame is needed before the root
    // is destroyed. The position is the root's plus the offset: (4, 0, 0) + (0, 1, 0).
    stage.Run(kFrame);
    EXPECT_EQ(effect->Owner().WorldPosition(), glm::vec3(4, 1, 0));
    engine::Destroy(zombie);
    stage.Run(0.5);
    EXPECT_EQ(effect->Owner().WorldPosition(), glm::vec3(4, 1, 0));
    // The copy outlives its root, so its life must not be tied to the root's node. Only about 0.5
    // s of its 3 s have passed here.
    EXPECT_TRUE(effect->Active());
}

TEST(EffectsContainer, ANameWithoutAPoolIsLoggedAndGivesNothing) {
    EffectStage stage;
    test::ExpectLoggedError expected("There's no effect named 'smoke' in the pool!");
    EXPECT_FALSE(stage.container->Spawn("smoke", {0, 0, 0}, true));
    EXPECT_EQ(expected.Count(), 1);
    // Spawning by name needs a pool made beforehand, as there is no template to build one from.
    // Spawning by template makes the pool itself on first use.
    stage.container->PreparePool(stage.impact);
    EXPECT_TRUE(stage.container->Spawn("impact", {0, 0, 0}, true));
}

TEST(SparkEffect, ThrowsTwoSparksWithFewParticles) {
    const struct {
        bool low;
        int min, max;
    } cases[] = {{true, 2, 2}, {false, 3, 4}};
    for (const auto& [low, min, max] : cases) {
        EffectStage stage;
        // Written before the node is activated, so the effect finds the setting in place from its
        // start.
        UserData::SetBool("settings.gfx.lowParticles", low);
        auto node = stage.app.ActiveScene().CreateNode("sparks");
        node->SetActive(false);
        auto effect = node->AddComponent<SparkEffect>();
        effect->spark = node->AddComponent<engine::ParticleSystem>();
        node->SetActive(true);
        // The count is random in the normal case, 3 or 4, so twenty hits are tried. Clearing first
        // makes each count belong to one hit.
        for (int i = 0; i < 20; ++i) {
            effect->spark->Clear();
            effect->Hit({0, 1, 0});
            EXPECT_GE(effect->spark->ParticleCount(), min) << low;
            EXPECT_LE(effect->spark->ParticleCount(), max) << low;
        }
    }
    game::GameStatics::ResetAll();
}

TEST(HitSplatterEffect, BurstsIntoDropletsAndGibs) {
    EffectStage stage;
    auto node = stage.app.ActiveScene().CreateNode("splatter");
    auto effect = node->AddComponent<HitSplatterEffect>();
    effect->splash = node->AddChild("splash")->AddComponent<engine::ParticleSystem>();
    effect->explodeSplash = node->AddChild("burst")->AddComponent<engine::ParticleSystem>();
    effect->droplets = node->AddChild("droplets")->AddComponent<engine::ParticleSystem>();
    effect->zombieGibs = node->AddChild("gibs")->AddComponent<engine::ParticleSystem>();
    // A zero direction is a valid input and gives the same ranges as a real one: one burst, 5 to 9
    // droplets and 4 to 7 gibs. A zero vector cannot be normalised, so the effect has to cope with
    // it.
    for (const glm::vec3 direction : {glm::vec3(0), glm::vec3(1, 2, 0)}) {
        for (const auto& system : {effect->explodeSplash, effect->droplets, effect->zombieGibs})
            system->Clear();
        effect->Explosion({0, 1, 0}, true, direction, 1);
        EXPECT_EQ(effect->explodeSplash->ParticleCount(), 1);
        EXPECT_GE(effect->droplets->ParticleCount(), 5);
        EXPECT_LE(effect->droplets->ParticleCount(), 9);
        EXPECT_GE(effect->zombieGibs->ParticleCount(), 4);
        EXPECT_LE(effect->zombieGibs->ParticleCount(), 7);
    }
}

TEST(GroundEffects, TheLevelsEmittersTakeTheirEmissionValuesFromTheirTemplate) {
    engine::Application app;
    auto effects = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/effects"));
    auto scorch = effects->Find("Scorch")->GetComponent<GroundScorchEffect>();
    auto chunks = effects->Find("Chunks")->GetComponent<GroundChunkEffect>();
    ASSERT_TRUE(scorch && chunks);
    EXPECT_FALSE(scorch->splashParams.applyShape) << "a scorch lies where it is put";
    EXPECT_TRUE(chunks->chunkParam.applyShape);
    // Each blow throws its clods from a ball of its own radius, in the template's cone.
    chunks->Hit({1, 0, 1}, 1.5f, 6);
    EXPECT_FLOAT_EQ(chunks->chunks->settings.radius, 1.5f);
    EXPECT_FLOAT_EQ(chunks->chunks->settings.spread, chunks->shapeParam.spread);
    EXPECT_EQ(chunks->chunks->ParticleCount(), 6);
    // A lifetime above 0 is passed on to the emission as an override. With 0 the optional stays
    // empty, which differs from an override of 0 s.
    const engine::EmitParams lasting = EmissionParams{.applyShape = false, .lifetime = 4}.At({1, 2, 3});
    EXPECT_EQ(lasting.position, glm::vec3(1, 2, 3));
    EXPECT_FALSE(lasting.applyShape);
    EXPECT_EQ(lasting.lifetime, 4.0f);
    EXPECT_FALSE(EmissionParams{}.At({}).lifetime) << "0 keeps the system's own lifetime";
}

TEST(EmissionColor, RoundsEachChannelToEightBitsHalvesToEven) {
    // Values are first limited to 0 and 1, so 2 becomes 1 and -1 becomes 0. Then 0.5 * 255 = 127.5
    // lies halfway between two steps and goes to the even one, 128.
    EXPECT_EQ(EmissionColor({2, -1, 0.5f, 1}), glm::vec4(1, 0, 128.0f / 255, 1));
}

}  // namespace
}  // namespace game
